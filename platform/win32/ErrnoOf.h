#pragma once

#include <windows.h>

// A Win32 error as the errno value the POSIX build tells for the same fault,
// so messages and outcomes read the same on both; EIO for the rest.
[[nodiscard]] int ErrnoOf(DWORD error);
