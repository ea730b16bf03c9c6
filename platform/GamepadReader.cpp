/*
 * Turns SDL controller events into the key presses and releases the game takes. Poll starts SDL if
 * needed, drains its event queue through Pads::Handle, and then collects what PadKeys has
 * gathered. SDL's instance id ties a pad's open handle to its state in PadKeys, so both are
 * entered and removed together.
 */
#include "platform/GamepadReader.h"

#include <SDL.h>

#include <map>

namespace {

// Lets the smart pointer close the pad however it is let go: by removal, replacement or shutdown.
struct ControllerCloser {
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};

using Controller = std::unique_ptr<SDL_GameController, ControllerCloser>;

// The buttons that stand for keys; the rest do nothing.
constexpr struct {
  SDL_GameControllerButton button;
  PadControl control;
} kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadControl::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadControl::DpadRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadControl::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadControl::DpadDown},
    {SDL_CONTROLLER_BUTTON_A, PadControl::Turn},
    {SDL_CONTROLLER_BUTTON_START, PadControl::Start},
};

}  // namespace

struct GamepadReader::Pads {
  bool started = false;
  bool ready = false;
  std::map<SDL_JoystickID, Controller> open;  // by SDL's instance id
  PadKeys keys;

  ~Pads() {
    // Pads must be closed while the subsystem still runs; left to the member's own destruction,
    // they would be closed after the quit below.
    open.clear();
    if (ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  bool Start() {
    // Set before the attempt, so a failed start is not tried again at the next Poll; the hints
    // must come before the initialisation to take effect.
    if (!started) {
      started = true;
      // SDL would otherwise take over SIGINT and SIGTERM from the game.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      // SDL has no window of its own to follow the focus of; the caller
      // decides whether the game hears a pad.
      SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
      ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    return ready;
  }

  void Added(int deviceIndex) {
    Controller controller(SDL_GameControllerOpen(deviceIndex));
    // A pad that fails to open gets no entry, so its later events are ignored.
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
    // A control already held when the pad is opened has no event of its own.
    for (const auto& entry : kButtons) {
      keys.Set(id, entry.control, SDL_GameControllerGetButton(controller.get(), entry.button) != 0);
    }
    keys.SetStickX(id, SDL_GameControllerGetAxis(controller.get(), SDL_CONTROLLER_AXIS_LEFTX));
    keys.SetStickY(id, SDL_GameControllerGetAxis(controller.get(), SDL_CONTROLLER_AXIS_LEFTY));
    // If the id is already present, the older handle is closed; SDL counts opens, so the device
    // stays open for the new one.
    open.insert_or_assign(id, std::move(controller));
  }

  void Removed(SDL_JoystickID id) {
    keys.Remove(id);
    open.erase(id);
  }

  void Button(SDL_JoystickID id, Uint8 button, bool pressed) {
    for (const auto& entry : kButtons) {
      // A button outside the table matches no entry and changes nothing.
      if (entry.button == button) keys.Set(id, entry.control, pressed);
    }
  }

  void Axis(SDL_JoystickID id, Uint8 axis, int value) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) keys.SetStickX(id, value);
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) keys.SetStickY(id, value);
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_CONTROLLERDEVICEADDED:
        // Here SDL passes a device index, valid for opening; the other events carry the instance
        // id.
        Added(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        Removed(event.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // Input from a pad that is not open is dropped; otherwise a key could be held for a pad
        // that has no entry to remove.
        if (open.contains(event.cbutton.which)) {
          Button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (open.contains(event.caxis.which)) Axis(event.caxis.which, event.caxis.axis, event.caxis.value);
        break;
      default:
        break;
    }
  }
};

GamepadReader::GamepadReader() : pads_(std::make_unique<Pads>()) {}

// Defined here because destroying the unique_ptr needs the complete Pads type.
GamepadReader::~GamepadReader() = default;

std::vector<PadKey> GamepadReader::Poll() {
  if (!pads_->Start()) return {};
  // This takes events of every type off SDL's queue; those Handle does not know are discarded.
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) pads_->Handle(event);
  return pads_->keys.Take();
}

// Reflects the events handled so far, so it is false before the first Poll.
bool GamepadReader::AnyOpen() const { return !pads_->open.empty(); }
