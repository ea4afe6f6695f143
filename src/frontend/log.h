// The engine's log, "log.txt": opened by main, written by the command loop and the search.
#pragma once

#include <fstream>

extern std::ofstream logfile;
