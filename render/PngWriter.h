#pragma once
// Writes screenshots.

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// RGBA rows from the top; false (and an error line) when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h);

}  // namespace render
