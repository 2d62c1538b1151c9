// The build's font baker: bakes the UI font's distance-field atlas (letters
// and icons) once, on the build machine, and writes it as a C++ source that
// every front end links, so no start-up pays for the bake.
//
//   skyfold_bake_font OUT.cpp [FONT.ttf]
//
// Without a font it writes an empty atlas, and the game runs without text,
// as it always has where the font is missing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/FontAtlas.h"

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "font-baker: %s\n", why.c_str());
  return 1;
}

// A string literal with three-digit octal escapes, which (unlike hex ones)
// cannot swallow the character after them; compilers read a few megabytes of
// literal far faster than a braced list of numbers.
void WriteLiteral(std::ostream& out, const std::vector<uint8_t>& bytes) {
  constexpr size_t kPerLine = 96;
  if (bytes.empty()) out << "\"\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % kPerLine == 0) out << (i ? "\"\n    \"" : "\"");
    const uint8_t b = bytes[i];
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
      out << char(b);
    } else {
      const char octal[] = {'\\', char('0' + (b >> 6)), char('0' + ((b >> 3) & 7)),
                            char('0' + (b & 7)), 0};
      out << octal;
    }
  }
  if (!bytes.empty()) out << '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Fail("usage: skyfold_bake_font OUT.cpp [FONT.ttf]");
  const std::filesystem::path outPath = argv[1];
  std::vector<uint8_t> bytes;
  std::string source = "no font";
  if (argc == 3) {
    std::string error;
    const auto atlas = render::FontAtlas::Load({argv[2]}, &error);
    if (!atlas) return Fail(error);
    bytes = atlas->Serialize();
    // What the game will read back, read back here, so a bad bake fails the build.
    if (!render::FontAtlas::Deserialize(bytes, "check", &error)) return Fail(error);
    source = std::filesystem::path(argv[2]).filename().string();
    std::printf("font-baker: %s baked into a %d x %d atlas, %zu bytes\n", source.c_str(),
                atlas->Width(), atlas->Height(), bytes.size());
  }

  // Written beside and renamed into place, so a stopped build leaves no half file.
  std::filesystem::path temp = outPath;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail("cannot write " + temp.string());
    out << "// Made by the font baker (tools/font-baker) from " << source
        << " at build time; do not edit.\n"
        << "#include \"render/BakedFont.h\"\n\n"
        << "namespace render {\n\nnamespace {\n\n"
        << "alignas(8) constexpr unsigned char kBaked[] =\n    ";
    WriteLiteral(out, bytes);
    out << ";\n\n}  // namespace\n\n"
        << "std::span<const uint8_t> BakedFontBytes() {\n"
        << "  return {kBaked, sizeof kBaked - 1};  // less the literal's closing zero\n"
        << "}\n\n}  // namespace render\n";
    if (!out.flush()) return Fail("cannot write " + temp.string());
  }
  std::error_code ec;
  std::filesystem::rename(temp, outPath, ec);
  if (ec) return Fail("cannot rename " + temp.string() + ": " + ec.message());
  return 0;
}
