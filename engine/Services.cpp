/*
 * Checks a link by its text alone and, if it passes, appends it to a list without opening it.
 */
#include "engine/Services.h"

#include <cctype>

#include "engine/Log.h"

namespace engine {

bool IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (url.substr(0, 7) == "http://")
    rest = url.substr(7);
  else if (url.substr(0, 8) == "https://")
    rest = url.substr(8);
  else
    return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '@') return false;
  // Bytes above 127 can be negative as plain char, which iscntrl must not be given.
  for (char c : url)
    if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
  return true;
}

bool RecordingLinks::Open(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Error("refused to open a link that is not http or https: " + std::string(url));
    return false;
  }
  opened.emplace_back(url);
  return true;
}

}  // namespace engine
