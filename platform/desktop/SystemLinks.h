#pragma once
// Opens web pages in the user's browser through the system's opener
// (xdg-open on Linux), started directly with the address as its one argument:
// no shell ever sees the address. A page shipped with the game
// ("pages/NAME.html") opens as the local file of that name in the pages
// folder, when it is there. Anything else is refused. Openers that have
// exited are collected on the next call, never waited for.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Services.h"

namespace platform {

class SystemLinks final : public engine::Links {
 public:
  // opener: the program to start, looked up on PATH unless it has a slash.
  // pagesFolder: where the shipped pages are (empty: none open).
  explicit SystemLinks(std::string opener = DefaultOpener(), std::string pagesFolder = {});

  void SetPagesFolder(std::string folder) { pagesFolder_ = std::move(folder); }
  // The file:// address of a shipped page ("pages/NAME.html"), or "" when
  // the file is not in the pages folder.
  std::string PageAddress(std::string_view page) const;

  // True when the opener was started. A refused address or a failed start
  // logs an error line and starts nothing.
  bool Open(std::string_view url) override;

  // Collects the openers that have exited, without waiting for the others.
  void Reap();
  // Openers started and not yet collected.
  size_t Running() const { return children_.size(); }

  static std::string DefaultOpener();

 private:
  std::string opener_;
  std::string pagesFolder_;
  std::vector<pid_t> children_;
};

}  // namespace platform
