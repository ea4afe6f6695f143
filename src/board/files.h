// Input files opened by name. Only a file or a pipe opens: a directory opens
// for reading on Linux too, and would read as an empty file.
#pragma once

#include <cstdio>

// The file for reading, or nullptr when it cannot be opened or is neither a
// regular file nor a pipe (a named one, or a shell's process substitution).
std::FILE* open_input_file(const char* name);

// Whether open_input_file would open it; reads nothing, from a pipe above all.
bool can_read_file(const char* name);
