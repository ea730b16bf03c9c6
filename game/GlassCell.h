#pragma once

#include <cstdint>

// One cell of the glass, 12 bytes, the layout of the snapshot file's records.
// Color 0 means empty; any other value is occupied, whatever the other words say.
struct GlassCell {
  uint32_t Color = 0;   // 0x00BBGGRR
  int32_t Style = 0;    // 0..4, stored only
  int32_t OffsetY = 0;  // pixels the cell is drawn below its row

  friend bool operator==(const GlassCell&, const GlassCell&) = default;
};
static_assert(sizeof(GlassCell) == 12);
