#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

// A key that a pad pressed or released, as the platform's virtual-key code.
struct PadKey {
  uint32_t key;
  bool down;
  friend bool operator==(const PadKey&, const PadKey&) = default;
};

// The controls of a game controller that stand for keys.
enum class PadControl {
  DpadLeft,
  DpadRight,
  DpadUp,
  DpadDown,
  StickLeft,
  StickRight,
  StickUp,
  StickDown,
  Turn,   // SDL's A: the bottom face button (Cross), the one labelled A on a Nintendo pad
  Start,  // Start (Options, +)
};

// What the pads' controls do to the keys: the D-pad and the left stick are
// the arrow keys, A the up arrow (turn), Start the P key.
// Held is held: a key goes down when the first control standing for it is
// pressed, on any pad, and up when the last one is released; there is no
// repeat in between.
class PadKeys {
 public:
  // A full deflection of a stick's axis either way.
  static constexpr int kStickPress = 16384;   // half way: the direction goes down
  static constexpr int kStickRelease = 8192;  // back within a quarter: up again

  void Set(int pad, PadControl control, bool pressed);
  // One axis of the left stick, from -32768 (left, up) to 32767 (right, down).
  void SetStickX(int pad, int value);
  void SetStickY(int pad, int value);
  // A pad pulled out releases what it held.
  void Remove(int pad);
  // The keys pressed and released since the last call, in order.
  [[nodiscard]] std::vector<PadKey> Take();

 private:
  static constexpr size_t kControls = 10;
  void SetStick(int pad, PadControl negative, PadControl positive, int value);

  std::map<int, std::bitset<kControls>> held_;  // by pad
  // How many controls, over all pads, hold each of the keys.
  std::map<uint32_t, int> holders_;
  std::vector<PadKey> keys_;
};
