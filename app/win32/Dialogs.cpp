// Stand-ins until the dialogs are built from their resource script.
#include "app/win32/Dialogs.h"

#include "platform/win32/RegistrySettings.h"

std::string Win32Prompts::AskName() { return {}; }

bool Win32Prompts::AskLeave() { return true; }

void RunInitialSettings(HWND /*owner*/, GameSettings& values) {
  const RegistrySettings key;
  if (const auto level = key.Value("LevelNumber")) values.LevelNumber = *level;
  if (const auto all = key.Value("AllLevel")) values.AllLevel = *all;
}

void RunSettingsDialog(HWND /*owner*/, GameSettings& /*values*/) {}

void ShowRecordsDialog(HWND /*owner*/, const CRecords& /*records*/) {}

void ShowAboutBox(HWND /*owner*/) {}

void ShowChannelError(HWND owner) {
  MessageBoxW(owner, L"", L"", MB_OK);
}
