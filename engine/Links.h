#pragma once
// Opening web pages and shipped pages, as a port (platform/ implements it).

#include <string_view>

namespace engine {

class Links {
 public:
  virtual ~Links() = default;
  // Opens a web page or a shipped page (IsLinkAddress); returns false (after
  // a log line) when the address is refused.
  virtual bool Open(std::string_view url) = 0;
};

// True for http:// and https:// addresses with a host.
bool IsWebAddress(std::string_view url);
// True for a page shipped with the game, named as "pages/NAME.html" with NAME
// of lower-case letters, digits and dashes: the front end opens its own copy
// (a file beside the page in the browser, a local file on the desktop), so
// the name can never reach outside that folder.
bool IsShippedPage(std::string_view url);
// What links open: a web address or a shipped page, nothing else.
bool IsLinkAddress(std::string_view url);

}  // namespace engine
