#pragma once
// The four save files of per-plane colour and texture purchases, kept in the
// app's data folder and reached through the platform's file store: a write
// goes to a fresh temporary file that is flushed to disk and renamed over the
// old one, so a crash mid-write leaves the previous file whole. A read that
// finds the file missing, unreadable, not a file or damaged reports it as
// absent; the shop then starts that map empty.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shop/DictList.h"

namespace engine {
class FileStore;
}

namespace game {

class SaveFiles {
 public:
  // Each name carries its own leading '/' and is appended to the folder as is.
  static constexpr std::string_view kColorDictionary = "/ColorDictionary.bin";
  static constexpr std::string_view kTextureDictionary = "/TextureDictionary.bin";
  static constexpr std::string_view kLastColorDictionary = "/LastColorDictionary.bin";
  static constexpr std::string_view kLastTextureDictionary = "/LastTextureDictionary.bin";

  // A record of the four shop maps is a few kilobytes; anything this big is
  // not ours and is not read into memory.
  static constexpr size_t kMaxFileSize = size_t(1) << 20;

  static std::string PathOf(std::string_view dataFolder, std::string_view fileName);

  // Replaces the file with one record. False (and an error line) when any step
  // fails; the old file is then untouched.
  static bool WriteDictList(engine::FileStore& files, std::string_view dataFolder,
                            std::string_view fileName, const DictList& record);

  // The record in the file; nullopt when it is absent, unreadable, larger than
  // kMaxFileSize or damaged (all but absent also write an error line). A
  // damaged file's bytes (even none) go to *damaged when it is given.
  static std::optional<DictList> ReadDictList(engine::FileStore& files, std::string_view dataFolder,
                                              std::string_view fileName,
                                              std::optional<std::vector<uint8_t>>* damaged = nullptr);

  // The shop's maps as the files hold them, each file read in turn
  // (colour, last colour, texture, last texture) and contributing only its own
  // map. A file that is absent leaves its map empty and does not stop the
  // others. Each file of a pair holds both of the pair's maps as of its last
  // write, so a damaged file's map is recovered from its twin; the damaged
  // bytes are moved aside to "<file>.broken-YYYYMMDD-HHMMSS" and the file is
  // written again with what was recovered (empty without a twin), so the
  // next purchase cannot overwrite what the twin still held.
  static DictList LoadAll(engine::FileStore& files, std::string_view dataFolder);
};

}  // namespace game
