#pragma once

// The two settings values the tick reads for the level, read anew on every tick.
class TickSettings {
 public:
  virtual ~TickSettings() = default;

  [[nodiscard]] virtual int AllLevel() const = 0;
  [[nodiscard]] virtual int LevelNumber() const = 0;
};
