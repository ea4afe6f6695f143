#include "board/files.h"

#include <sys/stat.h>
#include <unistd.h>

std::FILE* open_input_file(const char* name)
{
    std::FILE* f = std::fopen(name, "r");
    if (!f) return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

bool can_read_file(const char* name)
{
    // A pipe is judged by its kind and mode, not opened: opening it would wait
    // for a writer, and closing it again would lose what the writer sent.
    struct stat st;
    if (stat(name, &st) != 0) return false;
    if (S_ISFIFO(st.st_mode)) return access(name, R_OK) == 0;
    std::FILE* f = open_input_file(name);
    if (f) std::fclose(f);
    return f != nullptr;
}
