#pragma once
// Listens in on the links service: remembers the addresses that were opened
// and passes every request on to the service behind it. The apps put one in
// front of whatever opens pages (a browser, the recording double), so the
// console can list what the game opened in every front end. Like the other
// taps it keeps a fixed number and drops the oldest when nobody takes them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TapRing.h"
#include "engine/Services.h"

namespace engine {

class LinksTap final : public Links {
 public:
  static constexpr size_t kDefaultCapacity = 64;

  // next may be null: then the tap accepts what IsLinkAddress accepts and opens nothing.
  explicit LinksTap(Links* next = nullptr, size_t capacity = kDefaultCapacity);

  // Only an address the service behind accepted is remembered.
  bool Open(std::string_view url) override;

  // The addresses kept since the last Take, oldest first, appended to out; then
  // forgets them. Returns how many older ones were dropped meanwhile.
  size_t Take(std::vector<std::string>& out) { return ring_.Take(out); }
  size_t Size() const { return ring_.Size(); }

 private:
  Links* next_;
  TapRing<std::string> ring_;
};

}  // namespace engine
