/*
 * Returns the C library's own short name for the running program.
 */
#include "platform/ProgramName.h"

#include <cerrno>

const char* ProgramName() { return program_invocation_short_name; }
