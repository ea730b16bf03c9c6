#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/RemoteKeyMessage.h"

// The box the view shows once when neither player's channel could be opened.
inline constexpr const char* kChannelErrorText = "ERROR - Create mail slot for two player";
inline constexpr const char* kChannelErrorCaption = "VordexMFC";

// The channel of this instance: opened once as player 1 or, when that name is
// held, player 2; never closed (it goes away with the process).
class KeyChannel {
 public:
  // The sockets in the player's channel directory (see ChannelDirectory) are
  // named this text followed by the player's digit.
  static constexpr const char* kBaseName = "ServerGame";
  // Replaces kBaseName when set (a plain name, no '/'), so tests run beside a
  // real game without meeting it.
  static constexpr const char* kBaseNameVariable = "VORDEX_CHANNEL_BASE";

  // The socket path of a player's channel; none when the channel directory
  // is refused (then NameError() says why).
  [[nodiscard]] static std::optional<std::string> NameFor(int player);
  [[nodiscard]] static std::string NameError();

  // Tries player 1, then player 2; PlayerNumber() stays 0 when both fail, and
  // a refused channel directory is told on standard error.
  void Open();
  [[nodiscard]] int PlayerNumber() const { return playerNumber_; }
  // At most one message, never waiting; a record only when exactly 12 bytes arrived.
  [[nodiscard]] std::optional<RemoteKeyMessage> Poll();
  // Readable when a message waits; -1 without a channel.
  [[nodiscard]] int FileDescriptor() const;

  KeyChannel();
  ~KeyChannel();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int playerNumber_ = 0;
};
