/*
 * Remembers an address only once it was accepted, by the service behind or, without one, by
 * IsLinkAddress.
 */
#include "engine/LinksTap.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

LinksTap::LinksTap(Links* next, size_t capacity)
    : next_(next), ring_(capacity) {}

bool LinksTap::Open(std::string_view url) {
  bool opened;
  if (next_) {
    opened = next_->Open(url);
  } else {
    opened = IsLinkAddress(url);
    if (!opened) Log::Error("refused to open a link that is neither http, https nor a shipped page");
  }
  if (!opened) return false;
  // Copies the text, since the view need not outlive this call.
  ring_.Push().assign(url.data(), url.size());
  return true;
}


}  // namespace engine
