/*
 * Swaps the runtime's __argv[0] for the caller's pointer and returns the old one.
 */
#include "platform/GetoptProgramName.h"

#include <stdlib.h>

#include <utility>

char* SetGetoptProgramName(char* name) {
  if (name == nullptr || __argv == nullptr) return nullptr;
  return std::exchange(__argv[0], name);
}
