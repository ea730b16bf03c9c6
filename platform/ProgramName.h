#pragma once

// The name this program was started by, without its folder (and, on Windows,
// without ".exe"), for the messages it prints.
[[nodiscard]] const char* ProgramName();
