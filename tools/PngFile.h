#pragma once

#include <string>

class Surface;

// Writes the pixels as a PNG file through the system's encoder; false when it
// cannot be written.
[[nodiscard]] bool SavePng(const Surface& pixels, const std::string& path);
