// Placeholder until the command front end lands.
int main() { return 0; }
