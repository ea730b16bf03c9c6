// One run of a program of ours on Windows: CreateProcessW with the three
// standard streams on pipes, the output and the error read side by side.
#include "testing/RunProgram.h"

#include <windows.h>

#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"

namespace {

// One argument as the C runtime's parser reads it back: in quotes, with
// backslashes doubled before a quote and at the end.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

struct Pipe {
  UniqueHandle read;
  UniqueHandle write;
};

// A pipe whose one end the child inherits.
Pipe MakePipe(bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return {};
  Pipe pipe{UniqueHandle(read), UniqueHandle(write)};
  SetHandleInformation(childReads ? pipe.write.Get() : pipe.read.Get(), HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

// The stream as text: the C runtime's text mode ends lines with "\r\n", which
// comes back as "\n", so the tests read the same output on both systems.
void ReadAll(HANDLE from, std::string& into) {
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0) into.append(chunk, got);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < into.size(); ++i) {
    if (into[i] == '\r' && i + 1 < into.size() && into[i + 1] == '\n') continue;
    into[kept++] = into[i];
  }
  into.resize(kept);
}

// This process's environment with the changes made, as CreateProcessW takes it.
std::wstring ChangedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::pair<std::string, std::string>> saved;
  for (const std::string& change : changes) {
    const std::size_t equals = change.find('=');
    const std::string name = change.substr(0, equals);
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old != nullptr ? old : "");
    _putenv_s(name.c_str(), equals == std::string::npos ? "" : change.substr(equals + 1).c_str());
  }
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1)
    block += entry + std::wstring(1, L'\0');
  FreeEnvironmentStringsW(strings);
  for (const auto& [name, value] : saved) _putenv_s(name.c_str(), value.c_str());
  return block + L'\0';
}

}  // namespace

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments, const std::string& input,
                      const std::vector<std::string>& environment) {
  Pipe in = MakePipe(true);
  Pipe out = MakePipe(false);
  Pipe err = MakePipe(false);
  if (!in.read.Valid() || !out.read.Valid() || !err.read.Valid()) return {};
  std::wstring commandLine = Quoted(Widen(path));
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(Widen(argument));
  std::wstring block = ChangedEnvironment(environment);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.read.Get();
  startup.hStdOutput = out.write.Get();
  startup.hStdError = err.write.Get();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                      nullptr, &startup, &process)) {
    return {};
  }
  const UniqueHandle child(process.hProcess);
  const UniqueHandle thread(process.hThread);
  in.read.Close();
  out.write.Close();
  err.write.Close();
  DWORD written = 0;
  if (!input.empty()) WriteFile(in.write.Get(), input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  in.write.Close();

  ProgramRun run;
  std::thread errors([&] { ReadAll(err.read.Get(), run.err); });
  ReadAll(out.read.Get(), run.out);
  errors.join();
  DWORD status = 0;
  if (WaitForSingleObject(child.Get(), INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(child.Get(), &status)) {
    run.status = static_cast<int>(status);
  }
  return run;
}
