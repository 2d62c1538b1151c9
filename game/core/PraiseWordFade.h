#pragma once
// On the streak's praise word: replays the word's fade whenever a new word is
// put up. Switching the label on replays it too, but a word that comes while
// the last one is still up would otherwise inherit what was left of the last
// one's time (and its fade), which in a boost is often nothing.

#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class PraiseWordFade final : public engine::Component {
  SKY_COMPONENT(PraiseWordFade)
 public:
  engine::Text* word = nullptr;
  engine::Animator* fade = nullptr;
  std::string fadeState;

  void OnFrame() override;

 private:
  // The words are short enough to live inside the string, so keeping a copy
  // never allocates.
  std::string shown_;
};

}  // namespace game
