/*
 * Holds the single definition of the stream log.h declares extern.
 */
#include "frontend/log.h"

std::ofstream logfile;
