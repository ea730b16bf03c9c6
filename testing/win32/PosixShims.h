#pragma once

// The few POSIX calls that portable tests make, for the Windows build, which
// includes this in every test source: setenv and unsetenv over the C
// runtime's _putenv_s, and a mkfifo that fails (Windows has no FIFOs; the
// cases that need one are filtered out where the test program is declared).
#include <errno.h>
#include <stdlib.h>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (overwrite == 0 && getenv(name) != nullptr) return 0;
  return _putenv_s(name, value);
}

inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

inline int mkfifo(const char*, int) {
  errno = ENOSYS;
  return -1;
}
