/*
 * Ignores the name it is given and returns null.
 */
#include "platform/GetoptProgramName.h"

char* SetGetoptProgramName(char*) { return nullptr; }
