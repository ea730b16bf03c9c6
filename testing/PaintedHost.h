#pragma once

#include "headless/HeadlessHost.h"
#include "render/PictureSource.h"

// The headless host's options for a game that draws as the window's does: the
// real painter, with the game's own search for background pictures. The rules
// alone run on RulesFixture's host, without a painter.
[[nodiscard]] inline HeadlessHost::Options PaintedOptions() {
  HeadlessHost::Options options;
  options.pictures = &PictureSource::Shared();
  return options;
}
