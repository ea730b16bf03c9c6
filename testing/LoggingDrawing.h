#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/GlassCell.h"
#include "game/GlassDrawing.h"

// Logs the drawing calls; the tiles each frame blits are kept per restore.
class LoggingDrawing final : public GlassDrawing {
 public:
  void PaintTiles() override {}
  void DrawField() override { log.push_back("field"); }
  void FinishFrame(WindowSurface& /*destination*/) override { log.push_back("finish"); }
  void SaveFrame() override { log.push_back("save"); }
  void RestoreFrame() override {
    log.push_back("restore");
    frames.emplace_back();
  }
  void BlitTile(int x, int y, const GlassCell&) override { frames.back().push_back({x, y}); }
  void NextBackground() override {}
  void DrawRateText(WindowSurface& /*destination*/, int rate) override {
    log.push_back("rate " + std::to_string(rate));
  }

  std::vector<std::string> log;
  std::vector<std::vector<std::pair<int, int>>> frames;  // every frame drawn, the last one unshown when all are out
};
