#pragma once

// What the end of a game asks of the player's side: the sound and the record prompt.
class GamePlayer {
 public:
  virtual ~GamePlayer() = default;

  // Asynchronous: starts the sound and returns.
  virtual void PlaySound(const char* file) = 0;
  // Asks for a name when the score enters the records table.
  virtual void OfferRecord() = 0;
};
