/*
 * Fills one console with the device commands, then the sets whose devices the caller supplies,
 * then the table of sets that need nothing but the console, and folds their results into one flag.
 */
#include "game/scene/GameCommands.h"

#include "engine/Console.h"
#include "engine/DeviceCommands.h"
#include "game/hits/HitsCommands.h"
#include "game/menus/MenuCommands.h"
#include "game/player/FlightCommands.h"
#include "game/replay/ReplayCommands.h"
#include "game/services/AdsCommands.h"
#include "game/services/OnlineCommands.h"
#include "game/services/ServicesCommands.h"
#include "game/tower/TowerCommands.h"

namespace game {
namespace {

using CommandSet = bool (*)(engine::Console&);

// The game's commands, one line per set, for every front end.
constexpr CommandSet kCommandSets[] = {
    &RegisterTowerCommands,   // children, pools
    &RegisterFlightCommands,  // touch
    &RegisterHitsCommands,    // repeats
    &RegisterReplayCommands,  // replay
};

}  // namespace

bool RegisterGameCommands(engine::Console& console, const GameCommandDevices& devices) {
  bool ok = engine::AddDeviceCommands(console, devices.sounds, devices.haptics);
  // The call stands left of && so it runs even when ok is already false; the other way round, one
  // failure would skip every later set.
  if (devices.services) ok = RegisterServicesCommands(console, *devices.services) && ok;
  // Needs both pointers; with either null the set is left out and ok keeps its value.
  if (devices.ads && devices.clock)
    ok = RegisterAdsCommands(console, *devices.ads, *devices.clock) && ok;
  if (devices.links) ok = RegisterMenuCommands(console, *devices.links) && ok;
  if (devices.online) ok = RegisterOnlineCommands(console, *devices.online) && ok;
  for (CommandSet add : kCommandSets) ok = add(console) && ok;
  return ok;
}

}  // namespace game
