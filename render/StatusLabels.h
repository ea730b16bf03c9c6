#pragma once

#include <string>

// The words of the status line, UTF-8, each followed by its number as the
// rules lay the line out ("ОЧКИ 000000", " ЛИНИЙ 000", " УРОВЕНЬ 01",
// "ВРЕМЯ 00:00"). The defaults are the rules' own words; a translated window
// hands in its own.
struct StatusLabels {
  std::string score = "ОЧКИ";
  std::string lines = "ЛИНИЙ";
  std::string level = "УРОВЕНЬ";
  std::string time = "ВРЕМЯ";
};
