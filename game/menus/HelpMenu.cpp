/*
 * Steps through help pages held as scene objects. Each object's own active flag serves as the page
 * state, so there is no separate index to keep in step. Next and Previous find the shown page,
 * swap it with its neighbour and adjust the end buttons, while Close restores the opening state.
 */
#include "game/menus/HelpMenu.h"

#include "engine/Reflect.h"

namespace game {

namespace {

void SetInteractable(engine::Button* b, bool on) {
  if (b) b->interactable = on;
}

}  // namespace

// Its own flag, not whether it is on screen: Close runs as the panel goes away too.
bool HelpMenu::PageShown(int i) const {
  return i >= 0 && size_t(i) < HelpImages.size() && HelpImages[size_t(i)] &&
         HelpImages[size_t(i)]->ActiveSelf();
}

// Callers must first check that the list holds all four pages and that PageShown is true for the
// page being left, which proves that entry non-null; only the target needs its own check.
void HelpMenu::Turn(int from, int to) {
  HelpImages[size_t(from)]->SetActive(false);
  if (HelpImages[size_t(to)]) HelpImages[size_t(to)]->SetActive(true);
}

void HelpMenu::Next() {
  if (HelpImages.size() < size_t(kPages)) return;  // a scene short of pages turns none
  // The else chain limits a press to one turn: separate tests would see page 1 just switched on
  // and run on to page 3.
  if (PageShown(0)) {
    Turn(0, 1);
    SetInteractable(PreviousButton, true);
  } else if (PageShown(1)) {
    Turn(1, 2);
  } else if (PageShown(2)) {
    Turn(2, 3);
    SetInteractable(NextButton, false);
  }
}

void HelpMenu::Previous() {
  if (HelpImages.size() < size_t(kPages)) return;
  if (PageShown(3)) {
    Turn(3, 2);
    SetInteractable(NextButton, true);
  } else if (PageShown(2)) {
    Turn(2, 1);
  } else if (PageShown(1)) {
    Turn(1, 0);
    SetInteractable(PreviousButton, false);
  }
}

void HelpMenu::Close() {
  for (size_t i = 0; i < HelpImages.size() && i < size_t(kPages); ++i)
    if (HelpImages[i]) HelpImages[i]->SetActive(i == 0);
  SetInteractable(NextButton, true);
  SetInteractable(PreviousButton, false);
}

int HelpMenu::Page() const {
  for (int i = 0; i < kPages; ++i)
    if (PageShown(i)) return i;
  return -1;
}

void HelpMenu::Reflect(engine::Reflector& r) {
  r.Field("HelpImages", HelpImages);
  r.Field("NextButton", NextButton);
  r.Field("PreviousButton", PreviousButton);
  r.Value("Page", [this] { return engine::Json(Page()); });
  r.Op("Next", this, &HelpMenu::Next);
  r.Op("Previous", this, &HelpMenu::Previous);
  r.Op("Close", this, &HelpMenu::Close);
}

}  // namespace game
