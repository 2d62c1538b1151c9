#include "game/player/UnseenRelay.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"

namespace game {

void UnseenRelay::OnUnseen() {
  if (!Body || Body == &Object()) return;
  // By index: a handler may add components, which would move the list.
  const auto& parts = Body->Components();
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i]->IsLive()) parts[i]->OnUnseen();
}

void UnseenRelay::Reflect(engine::Reflector& r) {
  r.Field("Body", Body);
}

}  // namespace game
