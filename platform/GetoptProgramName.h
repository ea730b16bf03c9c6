#pragma once

// Makes getopt's own messages name the program by name, and returns the name
// they used before, to be put back (the same call with it). glibc's getopt
// names the first word of the vector it parses, which the parser sets, so this
// does nothing there and returns null; mingw's names the C runtime's own first
// argument, the program's full path. A null name changes nothing.
char* SetGetoptProgramName(char* name);
