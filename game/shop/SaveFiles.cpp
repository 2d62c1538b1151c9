/*
 * Stores the shop's colour and texture records as files in a data folder and repairs damaged ones
 * while loading. Files come in pairs, a bought file and a last-entry file, and a record in either
 * can supply both maps of its pair. Loading takes each map from its own file, turns to the twin
 * when that file is damaged, then copies the damaged bytes aside before writing a replacement.
 */
#include "game/shop/SaveFiles.h"

#include <cstdint>
#include <ctime>
#include <vector>

#include "engine/FileStore.h"
#include "engine/Log.h"

namespace game {

// Plain joining with no separator added, so the folder must end in one: "data/" and "a" give
// "data/a", but "data" and "a" give "dataa".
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
                                                std::string_view fileName,
                                                std::optional<std::vector<uint8_t>>* damaged) {
  // An empty result has two meanings, told apart by damaged: left untouched, the file could not be
  // read; filled with the raw bytes, it was read but did not decode.
  const std::string path = PathOf(dataFolder, fileName);
  std::optional<std::vector<uint8_t>> bytes = files.Read(path, kMaxFileSize);
  if (!bytes) return std::nullopt;  // missing, or the store said why
  std::string_view why;
  std::optional<DictList> record = DictList::Decode(*bytes, &why);
  if (!record) {
    std::string line = "SaveFiles: ";
    line += path;
    line += " is damaged (";
    line += why;
    line += damaged ? ")" : "); ignoring it";
    engine::Log::Error(line);
    if (damaged) *damaged = std::move(*bytes);
  }
  return record;
}

namespace {

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "unknown";
  // If the local time cannot be worked out, the text stays "unknown" and the caller still gets a
  // usable name.
  if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// One pair of files (bought and last entry) into their two maps of `maps`.
template <class Bought, class Last>
void LoadPair(engine::FileStore& files, std::string_view dataFolder, std::string_view boughtFile,
              std::string_view lastFile, Bought DictList::*bought, Last DictList::*last, DictList& maps) {
  std::optional<std::vector<uint8_t>> boughtDamage, lastDamage;
  const std::optional<DictList> b = SaveFiles::ReadDictList(files, dataFolder, boughtFile, &boughtDamage);
  const std::optional<DictList> l = SaveFiles::ReadDictList(files, dataFolder, lastFile, &lastDamage);
  if (b) maps.*bought = (*b).*bought;
  if (l) maps.*last = (*l).*last;
  // Only damage brings in the twin's copy. A file that is merely missing leaves its map empty, and
  // so do two damaged files, since neither twin decoded.
  if (boughtDamage && l) maps.*bought = (*l).*bought;
  if (lastDamage && b) maps.*last = (*b).*last;
  // Holds this pair's two maps only, after recovery, so either file can be rewritten from it.
  DictList whole;
  whole.*bought = maps.*bought;
  whole.*last = maps.*last;
  const auto moveAside = [&](std::string_view name, const std::optional<std::vector<uint8_t>>& damage,
                             bool twin) {
    if (!damage) return;
    const std::string path = SaveFiles::PathOf(dataFolder, name);
    const std::string aside = path + ".broken-" + Stamp();
    // The copy must succeed before the original is overwritten; otherwise the damaged bytes,
    // perhaps the last trace of the purchases, would be lost.
    if (!files.WriteAtomic(aside, *damage)) return;  // kept as it is, to try again next time
    SaveFiles::WriteDictList(files, dataFolder, name, whole);
    engine::Log::Error("SaveFiles: moved " + path + " aside to " + aside +
                       (twin ? "; what it held was recovered from its twin" : "; its twin is gone too"));
  };
  moveAside(boughtFile, boughtDamage, l.has_value());
  moveAside(lastFile, lastDamage, b.has_value());
}

}  // namespace

// Both calls fill the same record but touch different maps, so damage in the colour pair does not
// affect textures. With nothing readable the maps come back empty.
DictList SaveFiles::LoadAll(engine::FileStore& files, std::string_view dataFolder) {
  DictList maps;
  LoadPair(files, dataFolder, kColorDictionary, kLastColorDictionary, &DictList::PlaneColorDictionary,
           &DictList::LastColorDictionary, maps);
  LoadPair(files, dataFolder, kTextureDictionary, kLastTextureDictionary,
           &DictList::PlaneTextureDictionary, &DictList::LastTextureDictionary, maps);
  return maps;
}

}  // namespace game
