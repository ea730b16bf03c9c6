#pragma once

#include <string>

#include "platform/FileSearch.h"

// The picture search that every glass shares: one per program, kept between
// calls and never closed at the end. Each Advance takes up to 20 steps through
// the matches of "m:\*.jpg", so with N matches the steps run in a cycle of
// N + 1 (the matches, then the step that closes the search).
class BackgroundSearch {
 public:
  static constexpr const char* kPattern = "m:\\*.jpg";
  static constexpr const char* kFallback = "706065.jpg";
  static constexpr int kStepsPerChange = 20;

  [[nodiscard]] static BackgroundSearch& Shared();

  // Steps the search and returns the bare name the find record then holds.
  [[nodiscard]] std::string Advance();
  // Back to the state at program start: no search open, an empty record.
  void Restart();

 private:
  enum class State { None, Open, Failed };

  // One step; false when the search could not start and the repeat stops.
  [[nodiscard]] bool Step();

  FileSearch search_;
  State state_ = State::None;
  std::string record_;
};
