/*
 * Supplies the layer that returns each wrapped object itself and runs each paint at once.
 */
#include "replay/GameLayer.h"

namespace {

class PassThroughLayer final : public GameLayer {
 public:
  GameHost& WrapHost(GameHost& host) override { return host; }
  GameInput& WrapInput(GameInput& game) override { return game; }
  PictureSource& WrapPictures(PictureSource& pictures) override { return pictures; }
  PlayerPrompts& WrapPrompts(PlayerPrompts& prompts) override { return prompts; }
  void Paint(const std::function<void()>& paint) override { paint(); }
};

}  // namespace

GameLayer& GameLayer::PassThrough() {
  // It has no state, so one instance can serve every caller.
  static PassThroughLayer layer;
  return layer;
}
