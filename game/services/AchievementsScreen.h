#pragma once
// The achievements screen: every achievement with its title, what earns it,
// and whether and when it was unlocked, a page of rows at a time.

#include <vector>

#include "engine/UI.h"
#include "game/services/ServicesScreen.h"

namespace game {

class AchievementsScreen final : public ServicesScreen {
  SKY_COMPONENT(AchievementsScreen)
 public:
  // One entry per row of a page, in row order.
  std::vector<engine::GameObject*> AchievementRows;
  std::vector<engine::Text*> AchievementTitles;
  std::vector<engine::Text*> AchievementDescriptions;
  std::vector<engine::Text*> AchievementStates;
  engine::Text* UnlockedCountText = nullptr;
  engine::Text* PageText = nullptr;
  engine::Button* PreviousPageButton = nullptr;
  engine::Button* NextPageButton = nullptr;
  int Page = 0;

  // On the panels' light card: won ones in the ink with their date in green,
  // the others greyed (still above 4.5:1).
  engine::Color UnlockedColor{0.08f, 0.12f, 0.25f, 1};
  engine::Color LockedColor{0.36f, 0.39f, 0.46f, 1};
  engine::Color UnlockedStateColor{0.05f, 0.42f, 0.15f, 1};

  void Reflect(engine::Reflector& r) override;
  // Each opening starts on the first page.
  void OnEnable() override;
  void NextPage();
  void PreviousPage();
  int PageCount() const;

 protected:
  void Fill() override;
};

}  // namespace game
