#pragma once
// Where the tests find the UI font: the copy in the build tree, else the
// system's. Empty when neither is there (font tests then skip).

#include <cstdlib>
#include <fstream>
#include <string>

namespace render {

inline std::string TestFontPath() {
  std::string candidates[2];
  if (const char* bin = std::getenv("SKYFOLD_BIN"))
    candidates[0] = std::string(bin) + "/assets/fonts/DejaVuSans-Bold.ttf";
#ifdef SKYFOLD_SYSTEM_FONT_DIR
  candidates[1] = std::string(SKYFOLD_SYSTEM_FONT_DIR) + "/DejaVuSans-Bold.ttf";
#endif
  for (const std::string& c : candidates)
    if (!c.empty() && std::ifstream(c).good()) return c;
  return "";
}

}  // namespace render
