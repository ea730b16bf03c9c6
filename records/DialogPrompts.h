#pragma once

#include <string>

#include "records/PlayerPrompts.h"

class QWidget;

// The record prompts as the window shows them: a fresh "Введите ваше имя:"
// dialog for every name, and the close question as a message box owned by the
// given window (the main frame).
class DialogPrompts final : public PlayerPrompts {
 public:
  explicit DialogPrompts(QWidget* questionOwner) : questionOwner_(questionOwner) {}

  [[nodiscard]] std::string AskName() override;
  [[nodiscard]] bool AskLeave() override;

 private:
  QWidget* questionOwner_;
};
