#pragma once
// The interface's own sounds: a click for every button and a chime (with a
// pulse) for every purchase that goes through. The click is heard from one
// place, the world's click listener, so no button builder has to remember it.
// Both play on a source of their own in the effects group: the pause menu
// holds the run's effects source, and its buttons must still click.

#include "engine/Audio.h"
#include "engine/Component.h"

namespace engine {
class Button;
}

namespace game {

class UISounds final : public engine::Component {
  SKY_COMPONENT(UISounds)
 public:
  // ---- fields, set in the scene ----
  engine::AudioSource* UISource = nullptr;  // group "SFX", so master and effects reach it
  engine::AudioClipRef Click;
  engine::AudioClipRef Purchase;

  static UISounds* instance;

  // Takes the world's click listener (and gives it back when destroyed).
  void OnCreate() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // A button was clicked.
  void PlayClick();
  // A purchase went through: the chime and the purchase pulse.
  void Purchased();
};

}  // namespace game
