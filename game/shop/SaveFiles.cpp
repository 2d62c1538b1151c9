/*
 * Moves DictList records between memory and the shop's save files. Writing encodes a record and
 * hands it to the file store for atomic replacement; reading caps the size, decodes and logs
 * damage. LoadAll builds the shop's starting state from four such reads.
 */
#include "game/shop/SaveFiles.h"

#include <cstdint>
#include <vector>

#include "engine/FileStore.h"
#include "engine/Log.h"

namespace game {

// Nothing is inserted between the parts: "/data" and "/ColorDictionary.bin" give
// "/data/ColorDictionary.bin", so the folder should not end in a slash.
std::string SaveFiles::PathOf(std::string_view dataFolder, std::string_view fileName) {
  std::string path(dataFolder);
  path += fileName;
  return path;
}

bool SaveFiles::WriteDictList(engine::FileStore& files, std::string_view dataFolder,
                              std::string_view fileName, const DictList& record) {
  const std::vector<uint8_t> bytes = record.Encode();
  return files.WriteAtomic(PathOf(dataFolder, fileName), bytes);
}

std::optional<DictList> SaveFiles::ReadDictList(engine::FileStore& files,
                                                std::string_view dataFolder,
                                                std::string_view fileName) {
  const std::string path = PathOf(dataFolder, fileName);
  std::optional<std::vector<uint8_t>> bytes = files.Read(path, kMaxFileSize);
  if (!bytes) return std::nullopt;  // missing, or the store said why
  std::string_view why;
  std::optional<DictList> record = DictList::Decode(*bytes, &why);
  // A failed decode is logged with its reason, then returned as the empty optional, so callers
  // treat it like a missing file.
  if (!record) {
    std::string line = "SaveFiles: ";
    line += path;
    line += " is damaged (";
    line += why;
    line += "); ignoring it";
    engine::Log::Error(line);
  }
  return record;
}

// Each file holds a whole record, but only the map it is named for is taken; other maps found in
// it are dropped, so they cannot overwrite what another file supplies.
DictList SaveFiles::LoadAll(engine::FileStore& files, std::string_view dataFolder) {
  DictList maps;
  if (auto r = ReadDictList(files, dataFolder, kColorDictionary))
    maps.PlaneColorDictionary = std::move(r->PlaneColorDictionary);
  if (auto r = ReadDictList(files, dataFolder, kLastColorDictionary))
    maps.LastColorDictionary = std::move(r->LastColorDictionary);
  if (auto r = ReadDictList(files, dataFolder, kTextureDictionary))
    maps.PlaneTextureDictionary = std::move(r->PlaneTextureDictionary);
  if (auto r = ReadDictList(files, dataFolder, kLastTextureDictionary))
    maps.LastTextureDictionary = std::move(r->LastTextureDictionary);
  return maps;
}

}  // namespace game
