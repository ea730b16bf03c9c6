#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Figure.h"
#include "game/Game.h"
#include "game/Glass.h"
#include "game/RowClearing.h"
#include "headless/HeadlessHost.h"
#include "platform/WindowSurface.h"
#include "testing/TempDirectory.h"

// The rules on a headless host without drawing or records, in a temporary directory.
class RulesFixture : public ::testing::Test {
 protected:
  void SetUp() override { Build({}); }

  void Build(HeadlessHost::Options options) {
    host_.reset();
    options.drawing = false;
    options.records = false;
    host_ = std::make_unique<HeadlessHost>(std::move(options));
  }

  HeadlessHost& Host() { return *host_; }
  Game& TheGame() { return host_->GetGame(); }
  GameState& State() { return host_->GetGame().State(); }
  CGlass& Glass() { return host_->Glass(); }
  CFigure& Figure() { return host_->Figure(); }

  void Fill(int x, int y, uint32_t color = 0x123456) { Glass().SetCell(x, y, GlassCell{color, 0, 0}); }
  void FillRow(int y, uint32_t color = 0x123456) {
    for (int x = 0; x < Glass().Columns; ++x) Fill(x, y, color);
  }
  [[nodiscard]] bool Occupied(int x, int y) { return Glass().GetCell(x, y).Color != 0; }

  // The row clearing of a lock, its burst timed by the host's clock.
  void ClearFullRows() { ::ClearFullRows(Glass(), host_->Drawing(), window_, Host()); }

  // Makes the falling figure a fresh copy of a table entry, standing at (x, y) out of the grid.
  void UseFigure(const CFigure& shape, int x, int y, uint32_t color = 0xABCDEF) {
    Figure().Erase(Glass(), State().FigureX, State().FigureY);
    Figure() = CFigure(shape);
    Figure().Color = color;
    State().FigureX = x;
    State().FigureY = y;
  }

  // The host's clock keeps going; the first tick of a run loads the snapshot.
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) TheGame().Tick(1);
  }

  TempDirectory dir_;
  WindowSurface window_;
  std::unique_ptr<HeadlessHost> host_;
};

// Rows of a figure's matrix as strings of 0 and 1, top to bottom.
inline std::vector<std::string> Rows(const CFigure& figure) {
  std::vector<std::string> rows;
  for (int r = 0; r < figure.Height(); ++r) {
    std::string row;
    for (int c = 0; c < figure.Width(); ++c) row += figure.At(r, c) != 0 ? '1' : '0';
    rows.push_back(row);
  }
  return rows;
}
