#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

class GameInput;
class QKeyEvent;
class QWidget;

// An application-wide event filter that hands the game every key event aimed
// at the view (or at its frame while the view lacks the focus), before any
// shortcut sees it, and pauses the game when the view loses the focus or its
// window is deactivated.
//
// Qt offers a key press first as a ShortcutOverride and then, unless a
// shortcut took it, as a KeyPress: the key-down runs on whichever of the two
// comes first, once per press. X11's auto-repeat gives release and press
// pairs; the repeated press is another key-down, its release is ignored.
//
// A pad's keys take the same way in, as the keys they stand for, and only
// while the view's window is the active one, where the keyboard's go.
class KeyRouter final : public QObject {
 public:
  KeyRouter(QWidget& view, GameInput& game);
  ~KeyRouter() override;

  void PadKey(uint32_t key, bool down);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Press {
    quint64 timestamp;
    int key;
    quint32 scanCode;
    bool autoRepeat;
    friend bool operator==(const Press&, const Press&) = default;
  };

  [[nodiscard]] bool AimedAtView(const QObject* watched, const QEvent* event);
  void OnPress(const QKeyEvent& event, bool typed);
  void OnRelease(const QKeyEvent& event);

  QWidget& view_;
  GameInput& game_;
  std::optional<Press> lastPress_;
  // The key event the view saw last: when Qt passes it on to the frame it
  // must not act a second time.
  const QEvent* viewEvent_ = nullptr;
};
