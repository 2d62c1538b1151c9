#include "game/core/PraiseWordFade.h"

namespace game {

// Runs before the animators advance, so a word put up by a contact is shown
// opaque from its first frame on.
void PraiseWordFade::OnFrame() {
  if (!word || !fade || word->GetText() == shown_) return;
  shown_.assign(word->GetText());
  fade->Play(fadeState);
}

}  // namespace game
