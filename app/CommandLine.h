#pragma once

#include "hosting/GameCommandLine.h"

class Translations;

// The game's command line on Linux: --help answers in the language of translations.
[[nodiscard]] CommandLine ParseCommandLine(int argc, char** argv, const Translations& translations);
