/*
 * Asks the app service for its frame pacing as soon as the component is created; without that
 * service it does nothing.
 */
#include "game/menus/VSync.h"

#include "engine/Reflect.h"
#include "engine/World.h"

namespace game {

void VSync::OnCreate() {
  SetVsync0_60FPS();
}

void VSync::SetVsync0_60FPS() {
  engine::AppControl* app = GetWorld().services.app;
  if (!app) return;
  app->SetVSync(0);
  app->SetTargetFrameRate(kTargetFrameRate);
}

void VSync::Reflect(engine::Reflector& r) {
  r.Op("SetVsync0_60FPS", this, &VSync::SetVsync0_60FPS);
}

}  // namespace game
