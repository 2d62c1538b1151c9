#include "platform/desktop/DesktopServices.h"

#include "engine/World.h"

namespace engine {

void DesktopServices::Pump() {
  audio.Pump();
  links.Reap();
}

void InstallDesktopServices(World& world, DesktopServices& services) {
  world.services.audio = &services.sounds;
  world.services.haptics = &services.pulses;
  world.services.links = &services.opened;
  world.services.clock = &services.clock;
  // A device that joins late hears the volumes the mixer already has.
  services.audio.MixerChanged(world.Mixer());
}

}  // namespace engine
