#pragma once
// Colour pads: passing through one repaints the plane in the pad's colour and
// notes the colour's name. Only the look changes; the colour that decides
// which obstacles the plane breaks (GameManager.ColorIndex) stays as it was.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Render.h"

namespace game {

class ObjectPooler;

class PlayerColorSwitch final : public engine::Component {
  SKY_COMPONENT(PlayerColorSwitch)
 public:
  // The pad tags, tested in this order, with the colour name each records.
  struct Pad {
    std::string_view tag;
    std::string_view colour;
  };
  static constexpr std::array<Pad, 7> kPads = {{{"RedPad", "Red"},
                                                {"GreenPad", "Green"},
                                                {"YellowPad", "Yellow"},
                                                {"OrangePad", "Orange"},
                                                {"BluePad", "Blue"},
                                                {"CyanPad", "Cyan"},
                                                {"PinkPad", "Pink"}}};

  // ---- fields, in declared order; set in the scene ----
  engine::Renderer* PlayerRenderer = nullptr;
  engine::MaterialRef PlayerRed;
  engine::MaterialRef PlayerGreen;
  engine::MaterialRef PlayerYellow;
  engine::MaterialRef PlayerOrange;
  engine::MaterialRef PlayerBlue;
  engine::MaterialRef PlayerCyan;
  engine::MaterialRef PlayerPink;
  // The colour names touched, each mapped to true.
  std::map<std::string, bool, std::less<>> ColorCollision;
  ObjectPooler* OPI = nullptr;

  void OnStart() override;
  // The pad rule: a pad's tag repaints the plane; any other tag does nothing.
  void OnTriggerEnter(engine::Collider& other) override;
  // Records the colour name; the same name again changes nothing.
  void SwitchColor(const std::string& color);
  void Reflect(engine::Reflector& r) override;

 private:
  // The material of pad i of kPads.
  const engine::MaterialRef& PadMaterial(size_t i) const;
};

}  // namespace game
