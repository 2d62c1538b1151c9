#pragma once
// The card that asks once for the name shown beside the player's scores on
// the shared boards. It offers the name the device made up ("Pilot 3F2A");
// "Change" lets the player type another (the platform's own text entry),
// "OK" keeps what is shown. Either way it is not asked again.

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class NameCard final : public engine::Component {
  SKY_COMPONENT(NameCard)
 public:
  engine::Text* NameText = nullptr;  // the name, or what is being typed
  engine::Button* ChangeButton = nullptr;

  // "Change": asks the platform for a name; without a way to type, nothing.
  void Change();
  // "OK": keeps the name and puts the card away.
  void Keep();

  void OnEnable() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void ShowName();
};

}  // namespace game
