/*
 * Runs a mine's delayed fuse. OnTriggerEnter filters by tag and by the state of the run, then
 * starts FlickerAndBoom, which waits, calls SetOffBlast and switches the mine off. Dead and
 * Restart are read only when the fuse is lit, not again when it burns down.
 */
#include "game/tower/MineProximity.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "game/core/GameManager.h"
#include "game/menus/AudioManager.h"
#include "game/tower/Mine.h"

namespace game {

void MineProximity::OnStart() {
  CSI = GetWorld().mainCamera;
}

void MineProximity::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& o = other.Object();
  if (!o.CompareTag("Player") && !o.CompareTag("WrightFlyer")) return;
  const GameManager* gm = GameManager::ManagerInstance;
  if (!gm || gm->Dead || gm->Restart) return;
  StartRoutine(FlickerAndBoom());
}

engine::Routine MineProximity::FlickerAndBoom() {
  if (MineAnimator) MineAnimator->Play("MineFlicker");
  const GameManager* gm = GameManager::ManagerInstance;
  if (gm && gm->Demo) {
    co_await Wait(kDemoFuse);
  } else {
    // The blip precedes each wait: sounds at 0, 0.5 and 1.0 s, blast at 1.5 s, as long as the demo
    // fuse.
    for (int i = 0; i < kFlickers; ++i) {
      if (AudioManager* am = AudioManager::AMInstance; am && am->SFXSource && Flicker)
        am->SFXSource->PlayOneShot(Flicker);
      co_await Wait(kFlickerGap);
    }
  }
  engine::GameObject& self = Object();
  // The parent, if there is one, is what explodes and goes; deactivating only this object would
  // leave the parent active.
  engine::GameObject* mine = self.Parent() ? self.Parent() : &self;
  engine::GameObject* root = mine;
  while (root->Parent()) root = root->Parent();
  // Looked up again because the manager may have changed during the waits.
  gm = GameManager::ManagerInstance;
  SetOffBlast(GetWorld(), MineExplosion, mine->Position(), mine->Rotation(), root, Explosion,
              gm && gm->Demo, CSI);
  mine->SetActive(false);
}

void MineProximity::Reflect(engine::Reflector& r) {
  r.Field("MineAnimator", MineAnimator);
  r.Value("MineExplosion", [this] {
    return MineExplosion ? engine::Json(MineExplosion.name) : engine::Json(nullptr);
  });
  r.Field("Shake", Shake);
  r.Field("SFXSource", SFXSource);
  r.Field("Explosion", Explosion);
  r.Field("Flicker", Flicker);
  r.Field("CSI", CSI);
}

}  // namespace game
