#pragma once

#include <cstdint>
#include <string>

struct RecordEntry;

// One place of the ten best as the player is shown it: by the F2 dialog and
// by vordex-records.
struct RecordRow {
  int place = 0;     // 1 to 10
  std::string name;  // UTF-8, decoded from Windows-1251; control characters shown as U+FFFD
  uint32_t score = 0;
  int32_t lines = 0;
  int32_t seconds = 0;

  // The entry's name ends at its NUL, or after 15 bytes as the game reads it.
  [[nodiscard]] static RecordRow Of(int place, const RecordEntry& entry);
  // Minutes and seconds as the status line shows the playing time: "04:36".
  [[nodiscard]] std::string PlayTime() const;
};
