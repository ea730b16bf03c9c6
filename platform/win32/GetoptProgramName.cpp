#include "platform/GetoptProgramName.h"

#include <stdlib.h>

GetoptProgramName::GetoptProgramName(char* name) {
  if (__argv == nullptr || __argv[0] == nullptr) return;
  previous_ = __argv[0];
  __argv[0] = name;
}

GetoptProgramName::~GetoptProgramName() {
  if (previous_ != nullptr) __argv[0] = previous_;
}
