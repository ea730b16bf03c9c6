#pragma once

#include <string>
#include <vector>

#include "hosting/GameCommandLine.h"

// vordex.exe's command line, read before any window exists: --help and
// --version are answered on the standard output, a bad command line on the
// standard error.
// arguments: the program's name first, then its arguments, in UTF-8.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
