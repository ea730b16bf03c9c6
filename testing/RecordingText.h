/*
 * Stands in for a text painter: each call is appended to one list in drawing order and no pixel is
 * touched. The sizes returned are computed from the text length alone, so layouts do not depend on
 * installed fonts.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Surface.h"
#include "platform/TextPainter.h"

// Records the texts a frame asks for; every character is 10 pixels wide.
class RecordingText final : public TextPainter {
 public:
  struct Call {
    TextFont font;
    int x;
    int y;
    std::string text;
    uint32_t color;
    bool opaque;
    uint32_t background;
  };
  int DrawText(Surface&, TextFont font, int x, int y, std::string_view text, uint32_t color) override {
    calls.push_back({font, x, y, std::string(text), color, false, 0});
    // The x after the text: "abc" at 5 gives 35. The length counts bytes, so a two-byte UTF-8
    // letter advances 20.
    return x + 10 * static_cast<int>(text.size());
  }
  PixelRect DrawCentred(Surface&, TextFont font, PixelRect box, std::string_view text, uint32_t color) override {
    calls.push_back({font, box.x, box.y, std::string(text), color, false, 0});
    // The whole box is returned, not the text's extent.
    return box;
  }
  PixelRect DrawOpaque(Surface&, TextFont font, int x, int y, std::string_view text, uint32_t color,
                       uint32_t background) override {
    calls.push_back({font, x, y, std::string(text), color, true, background});
    return {x, y, 10 * static_cast<int>(text.size()), 16};
  }
  std::vector<Call> calls;
};
