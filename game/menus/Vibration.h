#pragma once
// The game's haptic pulses beyond a break and a death: each moment has its own
// length, short enough never to blur into the next and far enough apart that a
// hand tells a crystal from a boost. All of them obey the vibration switch.

namespace engine {
class World;
}

namespace game::vibration {

inline constexpr int kCrystalMs = 8;   // a crystal reached the plane
inline constexpr int kWarningMs = 12;  // the plane nears the deadly bottom of the view
inline constexpr int kPowerUpMs = 15;  // a magnet, shield or lightning picked up
inline constexpr int kPurchaseMs = 20;  // a purchase went through
inline constexpr int kBoostMs = 30;     // a boost gate or the fever
inline constexpr int kStageUpMs = 40;   // a stage is cleared

// One pulse of `ms` when the vibration switch is on and the world has haptics.
void Pulse(engine::World& world, int ms);

// The same, only during a run: the menu's demo flight collects crystals too,
// and a phone lying on the table should not buzz at them.
void PulseInRun(engine::World& world, int ms);

}  // namespace game::vibration
