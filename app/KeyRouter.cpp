/*
 * Watches the events of the whole application and turns those meant for the view into calls on the
 * game. AimedAtView picks the events that count, OnPress and OnRelease translate the keys, and
 * lastPress_ joins the two events Qt sends for one press. The filter returns false throughout, so
 * Qt goes on handling what the game has seen.
 */
#include "app/KeyRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/KeyMap.h"
#include "game/GameInput.h"

KeyRouter::KeyRouter(QWidget& view, GameInput& game) : view_(view), game_(game) { qApp->installEventFilter(this); }

KeyRouter::~KeyRouter() { qApp->removeEventFilter(this); }

// An event the view didn't take reaches the frame as the same object, so its address tells a
// passed-on event from a new one. The address is only compared, never followed, and is forgotten
// at the frame's next key event.
bool KeyRouter::AimedAtView(const QObject* watched, const QEvent* event) {
  if (watched == &view_) {
    viewEvent_ = event;
    return true;
  }
  if (watched != view_.window()) return false;
  const bool passedOn = event == viewEvent_;
  viewEvent_ = nullptr;
  return !passedOn;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      if (AimedAtView(watched, event)) OnPress(static_cast<const QKeyEvent&>(*event), false);
      break;
    case QEvent::KeyPress:
      if (AimedAtView(watched, event)) OnPress(static_cast<const QKeyEvent&>(*event), true);
      break;
    case QEvent::KeyRelease:
      if (AimedAtView(watched, event)) OnRelease(static_cast<const QKeyEvent&>(*event));
      break;
    case QEvent::FocusOut:
      if (watched == &view_) game_.KillFocus();
      break;
    case QEvent::WindowDeactivate:
      if (watched == view_.window()) game_.KillFocus();
      break;
    default:
      break;
  }
  return false;
}

void KeyRouter::OnPress(const QKeyEvent& event, bool typed) {
  const Press press{event.timestamp(), event.key(), event.nativeScanCode(), event.isAutoRepeat()};
  // The override and the key press carry equal fields, so the second of them finds lastPress_
  // equal and sends no other key-down.
  if (lastPress_ != press) {
    lastPress_ = press;
    game_.KeyDown(VirtualKeyFor(event.key(), event.nativeScanCode()));
  }
  // Characters are sent only for the real key press. The press is over then, and forgetting it
  // lets a later one with equal fields count.
  if (!typed) return;
  lastPress_.reset();
  for (const unsigned character : TypedCharacters(event.text())) game_.Char(character);
}

void KeyRouter::OnRelease(const QKeyEvent& event) {
  lastPress_.reset();
  if (event.isAutoRepeat()) return;
  game_.KeyUp(VirtualKeyFor(event.key(), event.nativeScanCode()));
}

void KeyRouter::PadKey(uint32_t key, bool down) {
  // Releases are dropped as well as presses while the window is inactive.
  if (!view_.isActiveWindow()) return;
  if (down) {
    game_.KeyDown(key);
  } else {
    game_.KeyUp(key);
  }
}
