#pragma once

// The five settings values of a run, as the settings key stores them. The
// settings dialog edits them; the tick reads AllLevel and LevelNumber.
struct GameSettings {
  int LevelNumber = 1;  // the level list's index, -1 when it had no selection
  int OneLevel = 0;
  int AllLevel = 0;
  int Music = 0;
  int Sounds = 0;
};
