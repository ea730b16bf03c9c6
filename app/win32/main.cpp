// vordex.exe: the game on Windows. A program of the GUI subsystem: no console
// window opens with it. What it prints (--help, --version, a bad command line,
// a journal that cannot be made) goes to the standard handles it inherited;
// started from a console that gave it none, it attaches to that console first.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/win32/CommandLine.h"
#include "app/win32/TimerResolution.h"
#include "app/win32/VordexMFCApp.h"
#include "platform/win32/WideText.h"
#include "replay/GameRecorder.h"

namespace {

// The arguments as the system holds them, in UTF-8 (main's are in the ANSI code page).
std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return {"vordex"};
  for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool HasOutput() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != nullptr && output != INVALID_HANDLE_VALUE;
}

// Options answer on the console; a document alone needs none, and a game
// played from a console it is attached to would end when the console closes.
void ConnectConsoleFor(const std::vector<std::string>& arguments) {
  if (HasOutput()) return;
  bool options = arguments.size() > 2;
  for (size_t i = 1; i < arguments.size(); ++i) options = options || std::string_view(arguments[i]).starts_with('-');
  if (!options || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  FILE* stream = nullptr;
  freopen_s(&stream, "CONOUT$", "w", stdout);
  freopen_s(&stream, "CONOUT$", "w", stderr);
}

}  // namespace

int main() {
  const std::vector<std::string> arguments = Arguments();
  ConnectConsoleFor(arguments);
  const CommandLine command = ParseCommandLine(arguments);
  if (command.exitStatus) return *command.exitStatus;
  // Outlives the application, whose end (the view's destruction) is its last line.
  std::unique_ptr<GameRecorder> recorder;
  if (!command.journal.empty()) {
    GameRecorder::Created created = GameRecorder::Create(command.journal);
    if (!created.recorder) {
      std::fprintf(stderr, "vordex: cannot write the journal '%s': %s\n", command.journal.c_str(),
                   created.error.c_str());
      return 1;
    }
    recorder = std::move(created.recorder);
  }
  const TimerResolution resolution;
  int status = 1;
  {
    CVordexMFCApp app(recorder.get());
    if (app.InitInstance(command.document)) status = app.Run();
  }
  return status;
}
