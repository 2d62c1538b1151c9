/*
 * Turns a trigger contact into a repaint: the touched object's tag is looked up in kPads, and the
 * matching index picks both the material and the colour name. SwitchColor then notes the name in
 * ColorCollision, from which nothing here removes it.
 */
#include "game/player/PlayerColorSwitch.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "game/tower/ObjectPooler.h"

namespace game {

void PlayerColorSwitch::OnStart() {
  OPI = ObjectPooler::Instance;
}

const engine::MaterialRef& PlayerColorSwitch::PadMaterial(size_t i) const {
  // Must keep the order of kPads, since both share the index: 3 is "OrangePad" there and
  // PlayerOrange here. There is no range check, so i must stay below 7.
  const engine::MaterialRef* materials[] = {&PlayerRed,    &PlayerGreen, &PlayerYellow,
                                            &PlayerOrange, &PlayerBlue,  &PlayerCyan,
                                            &PlayerPink};
  return *materials[i];
}

void PlayerColorSwitch::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& pad = other.Object();
  for (size_t i = 0; i < kPads.size(); ++i) {
    if (!pad.CompareTag(kPads[i].tag)) continue;
    // A pad whose material the scene left out keeps the plane's look.
    if (PlayerRenderer && PadMaterial(i)) PlayerRenderer->sharedMaterial = PadMaterial(i);
    // The name is recorded even when the repaint was skipped for want of a renderer or material.
    SwitchColor(std::string(kPads[i].colour));
    return;
  }
}

void PlayerColorSwitch::SwitchColor(const std::string& color) {
  auto it = ColorCollision.find(color);
  if (it == ColorCollision.end())
    ColorCollision.emplace(color, true);
  else
    it->second = true;
}

void PlayerColorSwitch::Reflect(engine::Reflector& r) {
  r.Field("PlayerRenderer", PlayerRenderer);
  r.Field("PlayerRed", PlayerRed);
  r.Field("PlayerGreen", PlayerGreen);
  r.Field("PlayerYellow", PlayerYellow);
  r.Field("PlayerOrange", PlayerOrange);
  r.Field("PlayerBlue", PlayerBlue);
  r.Field("PlayerCyan", PlayerCyan);
  r.Field("PlayerPink", PlayerPink);
  // Built anew at each read; after a red and a blue pad it gives {"Blue": true, "Red": true}.
  r.Value("ColorCollision", [this] {
    engine::Json o = engine::Json::object();
    for (const auto& [name, touched] : ColorCollision) o[name] = touched;
    return o;
  });
  r.Field("OPI", OPI);
  r.Op("SwitchColor", this, &PlayerColorSwitch::SwitchColor);
}

}  // namespace game
