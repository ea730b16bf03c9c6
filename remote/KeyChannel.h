#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/RemoteKeyMessage.h"

// The channel of this instance: opened once as player 1 or, when that name is
// held, player 2; never closed (it goes away with the process).
class KeyChannel {
 public:
  // The transport's name for a player's channel.
  [[nodiscard]] static std::string NameFor(int player);

  // Tries player 1, then player 2; PlayerNumber() stays 0 when both fail.
  void Open();
  [[nodiscard]] int PlayerNumber() const { return playerNumber_; }
  // At most one message, never waiting; a record only when exactly 12 bytes arrived.
  [[nodiscard]] std::optional<RemoteKeyMessage> Poll();

  KeyChannel();
  ~KeyChannel();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int playerNumber_ = 0;
};
