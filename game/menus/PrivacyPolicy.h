#pragma once
// The privacy button: opens the game's privacy-policy page in the browser.

#include <string>

#include "engine/Component.h"

namespace game {

class PrivacyPolicy final : public engine::Component {
  SKY_COMPONENT(PrivacyPolicy)
 public:
  // The page, from the configuration (set in the scene); only http and https open.
  std::string Address;

  void PrivacyPolicyLink();
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
