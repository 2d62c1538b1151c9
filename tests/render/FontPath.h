#pragma once
// Where the tests find the UI font to bake it themselves: where the system
// keeps it. Empty when it is not there (font tests then skip).

#include <fstream>
#include <string>

namespace render {

inline std::string TestFontPath() {
#ifdef SKYFOLD_SYSTEM_FONT_DIR
  const std::string path = std::string(SKYFOLD_SYSTEM_FONT_DIR) + "/DejaVuSans-Bold.ttf";
  if (std::ifstream(path).good()) return path;
#endif
  return "";
}

}  // namespace render
