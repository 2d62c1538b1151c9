#include "engine/LinksTap.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

LinksTap::LinksTap(Links* next, size_t capacity)
    : next_(next), ring_(std::max<size_t>(capacity, 1)) {}

bool LinksTap::Open(std::string_view url) {
  bool opened;
  if (next_) {
    opened = next_->Open(url);
  } else {
    opened = IsWebAddress(url);
    if (!opened) Log::Error("refused to open a link that is not http or https");
  }
  if (!opened) return false;
  size_t slot;
  if (size_ < ring_.size()) {
    slot = (head_ + size_) % ring_.size();
    ++size_;
  } else {
    slot = head_;
    head_ = (head_ + 1) % ring_.size();
    ++dropped_;
  }
  ring_[slot].assign(url.data(), url.size());
  return true;
}

size_t LinksTap::Take(std::vector<std::string>& out) {
  for (size_t i = 0; i < size_; ++i) out.push_back(ring_[(head_ + i) % ring_.size()]);
  head_ = 0;
  size_ = 0;
  const size_t dropped = dropped_;
  dropped_ = 0;
  return dropped;
}

}  // namespace engine
