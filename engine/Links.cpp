/*
 * Judges an address by its prefix and characters alone, without parsing or looking anything up; a
 * link passes when either the web test or the page test accepts it.
 */
#include "engine/Links.h"

#include <cctype>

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
  for (char c : url)
    if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
  return true;
}

bool IsShippedPage(std::string_view url) {
  constexpr std::string_view kFolder = "pages/", kKind = ".html";
  // The strict size test demands a name: "pages/.html" is 6 + 5 = 11 characters and fails.
  if (url.size() <= kFolder.size() + kKind.size() || url.substr(0, kFolder.size()) != kFolder ||
      url.substr(url.size() - kKind.size()) != kKind)
    return false;
  for (char c : url.substr(kFolder.size(), url.size() - kFolder.size() - kKind.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

bool IsLinkAddress(std::string_view url) {
  return IsWebAddress(url) || IsShippedPage(url);
}

}  // namespace engine
