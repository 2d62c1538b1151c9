#include "game/scene/GameCommands.h"

#include "engine/Console.h"
#include "engine/DeviceCommands.h"
#include "game/player/FlightCommands.h"
#include "game/services/ServicesCommands.h"
#include "game/tower/TowerCommands.h"

namespace game {
namespace {

using CommandSet = bool (*)(engine::Console&);

// The game's commands, one line per set, for every front end.
constexpr CommandSet kCommandSets[] = {
    &RegisterTowerCommands,   // children, pools
    &RegisterFlightCommands,  // touch
};

}  // namespace

bool RegisterGameCommands(engine::Console& console, engine::AudioTap& sounds,
                          engine::HapticsTap& haptics, engine::GameServicesTap* services) {
  bool ok = engine::AddDeviceCommands(console, sounds, haptics);
  if (services) ok = RegisterServicesCommands(console, *services) && ok;
  for (CommandSet add : kCommandSets) ok = add(console) && ok;
  return ok;
}

}  // namespace game
