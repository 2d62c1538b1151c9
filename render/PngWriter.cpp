/*
 * Compiles stb's PNG encoder privately into this source, through the macros set before its
 * include, and wraps it with checks.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "render/PngWriter.h"

#include <stb/stb_image_write.h>

#include "engine/Log.h"

namespace render {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
  // Widened to size_t before multiplying, so large sizes cannot overflow int.
  if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) {
    engine::Log::Error("screenshot: no image to write to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    engine::Log::Error("screenshot: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace render
