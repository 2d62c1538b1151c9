/*
 * Keeps accepted link addresses in call order, repeats included, and logs refused ones.
 */
#include "engine/RecordingDevices.h"

#include <string>

#include "engine/Log.h"

namespace engine {

bool RecordingLinks::Open(std::string_view url) {
  if (!IsLinkAddress(url)) {
    Log::Error("refused to open a link that is neither http, https nor a shipped page: " +
               std::string(url));
    return false;
  }
  // Stores a copy, since the view's text may not outlive the call.
  opened.emplace_back(url);
  return true;
}

}  // namespace engine
