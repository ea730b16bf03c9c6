#pragma once

#include <optional>

#include "game/RemoteKeyMessage.h"

// The key channel from another process.
class KeySource {
 public:
  virtual ~KeySource() = default;

  // One read, never waiting: a record only when exactly 12 bytes arrived.
  [[nodiscard]] virtual std::optional<RemoteKeyMessage> ReadKeyRecord() = 0;
  // The digit of the player number: 1, 2, or 0 without a channel.
  [[nodiscard]] virtual int PlayerNumber() const = 0;
};
