/*
 * Walks the matches of a file pattern as a small state machine that resumes where the last call
 * stopped.
 */
#include "render/BackgroundSearch.h"

BackgroundSearch& BackgroundSearch::Shared() {
  static BackgroundSearch search;
  return search;
}

std::string BackgroundSearch::Advance() {
  for (int i = 0; i < kStepsPerChange && Step(); ++i) {
  }
  return record_;
}

void BackgroundSearch::Restart() {
  search_.Close();
  state_ = State::None;
  record_.clear();
}

bool BackgroundSearch::Step() {
  if (state_ == State::None) {
    if (!search_.Start(kPattern)) {
      state_ = State::Failed;
      record_ = kFallback;
      return false;
    }
    state_ = State::Open;
    record_ = search_.Name();
    return true;
  }
  // A failed search answers the next step like an exhausted one: it is closed.
  if (state_ == State::Open && search_.Next()) {
    record_ = search_.Name();
    return true;
  }
  // The record keeps the last name through this step. With 3 matches the cycle is 4 steps, so 20
  // steps from None end here and Advance returns the third name.
  search_.Close();
  state_ = State::None;
  return true;
}
