#pragma once
// Links open in a new tab that cannot reach back into the game's page (no
// opener, no referrer). Only http and https addresses are opened, and the
// game's own pages ("pages/NAME.html"), shipped beside the page.

#include <string_view>

#include "engine/Services.h"

namespace platform {

class WebLinks final : public engine::Links {
 public:
  bool Open(std::string_view url) override;
};

}  // namespace platform
