/*
 * Turns the linked bytes into an atlas; missing and unreadable bytes share one exit, which gives
 * the reason to the caller's string or else to the log.
 */
#include "render/BakedFont.h"

#include "engine/Log.h"

namespace render {

std::unique_ptr<FontAtlas> LoadBakedFont(std::string* error) {
  std::string why;
  std::unique_ptr<FontAtlas> atlas;
  const std::span<const uint8_t> bytes = BakedFontBytes();
  if (bytes.empty())
    why = "font: this build baked no font (DejaVuSans-Bold.ttf was not installed)";
  else
    atlas = FontAtlas::Deserialize(bytes, "DejaVu Sans Bold (baked)", &why);
  if (!atlas) {
    if (error)
      *error = why;
    else
      engine::Log::Error(why);
  }
  return atlas;
}

}  // namespace render
