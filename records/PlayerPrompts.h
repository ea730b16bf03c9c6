#pragma once

#include <string>

// The name box takes at most this many characters, one byte each in Windows-1251.
constexpr int kNameBoxLength = 14;

// The player's answers to the record prompts. The window asks through its
// dialogs; the headless host answers at once; a journal replay answers what
// the player once answered.
class PlayerPrompts {
 public:
  virtual ~PlayerPrompts() = default;

  // The name dialog, however it is closed: the name in Windows-1251, empty
  // when it was closed without OK.
  [[nodiscard]] virtual std::string AskName() = 0;
  // The close question " Уверены, что хотите выйти ": true on OK.
  [[nodiscard]] virtual bool AskLeave() = 0;
};
