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

  engine::Color UnlockedColor{1};
  engine::Color LockedColor{0.62f, 0.66f, 0.75f, 1};
  engine::Color UnlockedStateColor{1.0f, 0.82f, 0.3f, 1};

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
