#include "game/tower/CylinderSpawner.h"

#include "engine/Reflect.h"
#include "game/tower/CylinderMove.h"

namespace game {

CylinderSpawner* CylinderSpawner::CylinderSpawnerInstance = nullptr;

void CylinderSpawner::OnCreate() {
  CylinderSpawnerInstance = this;
}

void CylinderSpawner::OnDestroy() {
  if (CylinderSpawnerInstance == this) CylinderSpawnerInstance = nullptr;
}

namespace {

engine::Vec3 SlideStillToCome(const engine::GameObject& chunk) {
  const CylinderMove* move = chunk.GetComponent<CylinderMove>();
  return move ? move->SlideStillToCome() : engine::Vec3(0);
}

}  // namespace

void CylinderSpawner::RePosition() {
  const int n = int(CylinderArray.size());
  if (k < 0 || k >= n) return;
  engine::GameObject* chunk = CylinderArray[size_t(k)];
  // Chunk 0 goes on top of the last chunk; with three chunks that is chunk 2.
  engine::GameObject* below = CylinderArray[size_t(k == 0 ? n - 1 : k - 1)];
  if (chunk && below) {
    // Chunk 0 rises along its own up, the others along the up of the chunk below.
    const engine::Vec3 up = k == 0 ? chunk->Up() : below->Up();
    // Inside a physics step either chunk may not have slid yet; place the
    // chunk where the step will leave the stack whole, not where it stands
    // this instant, or one joint per cycle opens by a step's slide.
    chunk->SetPosition(below->Position() + SlideStillToCome(*below) + up * kChunkHeight -
                       SlideStillToCome(*chunk));
  }
  k = k + 1 > n - 1 ? 0 : k + 1;
}

void CylinderSpawner::Reflect(engine::Reflector& r) {
  r.Field("CylinderArray", CylinderArray);
  r.Field("k", k);
  r.Field("CylinderSpawnerInstance", CylinderSpawnerInstance);
  r.Op("RePosition", this, &CylinderSpawner::RePosition);
}

}  // namespace game
