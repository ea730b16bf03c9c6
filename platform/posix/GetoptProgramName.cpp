#include "platform/GetoptProgramName.h"

GetoptProgramName::GetoptProgramName(char*) {}

GetoptProgramName::~GetoptProgramName() = default;
