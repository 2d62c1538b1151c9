/*
 * Hands the configured address to OpenWebPage when the bound operation is called, and ignores
 * whether it was opened.
 */
#include "game/menus/PrivacyPolicy.h"

#include "engine/Reflect.h"
#include "game/menus/WebPage.h"

namespace game {

void PrivacyPolicy::PrivacyPolicyLink() {
  OpenWebPage(GetWorld(), Address);
}

void PrivacyPolicy::Reflect(engine::Reflector& r) {
  r.Field("Address", Address);
  r.Op("PrivacyPolicyLink", this, &PrivacyPolicy::PrivacyPolicyLink);
}

}  // namespace game
