#include "platform/SoundPlayer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// A wave file larger than this is not a game sound; it is not loaded.
constexpr std::uintmax_t kMaxWaveBytes = 16u * 1024u * 1024u;

// The one output device of the process, opened for the format of the last sound.
struct AudioOut {
  bool initTried = false;
  bool ready = false;
  bool toldNoSound = false;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec spec{};
};

void Quiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* /*format*/, ...) {}

// ALSA's library prints its own errors on standard error, nine lines on a
// machine without a sound card; the game says it in one (SayNoSound). SDL
// loads the library itself when it tries ALSA; loaded here first, and kept,
// it is the same library SDL then uses.
void QuietAlsa() {
  void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  const auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) static_cast<void>(set(&Quiet));
}

// Once a run: the first time there is something to play and nowhere to play it.
void SayNoSound(AudioOut& out) {
  if (out.toldNoSound) return;
  out.toldNoSound = true;
  std::fprintf(stderr, "vordex: no sound (%s)\n", SDL_GetError());
}

AudioOut& Out() {
  static AudioOut out;
  return out;
}

bool EnsureAudio(AudioOut& out) {
  if (!out.initTried) {
    out.initTried = true;
    // SDL would otherwise take over SIGINT and SIGTERM from the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietAlsa();
    out.ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!out.ready) SayNoSound(out);
  }
  return out.ready;
}

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
  return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

bool DeviceFor(AudioOut& out, const SDL_AudioSpec& wanted) {
  if (out.device != 0 && SameFormat(out.spec, wanted)) return true;
  if (out.device != 0) SDL_CloseAudioDevice(out.device);
  out.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &out.spec, 0);
  if (out.device == 0) SayNoSound(out);
  return out.device != 0;
}

bool Playable(const char* file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return !error && size <= kMaxWaveBytes;
}

}  // namespace

void PlaySoundAsync(const char* file) {
  if (file == nullptr || !Playable(file)) return;
  AudioOut& out = Out();
  if (!EnsureAudio(out)) return;
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file, &spec, &samples, &length) == nullptr) return;
  if (DeviceFor(out, spec)) {
    SDL_ClearQueuedAudio(out.device);
    SDL_QueueAudio(out.device, samples, length);
    SDL_PauseAudioDevice(out.device, 0);
  }
  SDL_FreeWAV(samples);
}
