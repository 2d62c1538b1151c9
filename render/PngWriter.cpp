#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "render/PngWriter.h"

#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace render {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) {
    engine::Log::Error("screenshot: no image to write to " + path);
    return false;
  }
  // Encoded in memory and written with every step checked: the library's own
  // file writer ignores a failed write, so a full disk left a 0-byte file
  // reported as written.
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), w * 4, w, h, 4, &length);
  if (!png) {
    engine::Log::Error("screenshot: cannot encode " + path);
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr;
  ok = ok && std::fwrite(png, 1, size_t(length), f) == size_t(length);
  ok = ok && std::fflush(f) == 0;
  const int error = ok ? 0 : errno;
  if (f && std::fclose(f) != 0 && ok) ok = false;
  std::free(png);
  if (ok) return true;
  engine::Log::Error("screenshot: cannot write " + path + " (" + std::strerror(error ? error : errno) + ")");
  // What a failed write left is no picture; a device (/dev/full) is not ours to remove.
  struct stat st {};
  if (f && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
  return false;
}

}  // namespace render
