#pragma once
// The four help pages, one shown at a time, with next and previous buttons
// that grey out at the ends. Close rewinds to the first page, so the help
// always opens at its beginning; showing and hiding the help panel itself is
// the scene's binding.

#include <vector>

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class HelpMenu final : public engine::Component {
  SKY_COMPONENT(HelpMenu)
 public:
  static constexpr int kPages = 4;

  // ---- fields, in declared order; set in the scene ----
  std::vector<engine::GameObject*> HelpImages;  // pages 0 to 3 (at least four)
  engine::Button* NextButton = nullptr;
  engine::Button* PreviousButton = nullptr;

  // One page on; past the last page nothing changes.
  void Next();
  // One page back; before the first page nothing changes.
  void Previous();
  // Back to page 0, with next on and previous off.
  void Close();
  // The page whose own flag is on (the panel above may be hidden); -1 for none.
  int Page() const;
  void Reflect(engine::Reflector& r) override;

 private:
  bool PageShown(int i) const;
  void Turn(int from, int to);
};

}  // namespace game
