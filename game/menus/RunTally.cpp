/*
 * Works out what a run earned by comparing two balances: OnFrame stores the crystal total when a
 * new run takes flight, and Fill subtracts it once the game-over panel appears. The ended_ flag
 * decides whether a flight is new. A death that never shows the panel leaves it false, so flying
 * on keeps the old start balance. Fill also merges the plane and sky lists into one cheapest goal
 * and words it for the card.
 */
#include "game/menus/RunTally.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "game/core/GameManager.h"
#include "game/shop/MarketPlaceUI.h"
#include "game/shop/SkyboxChanger.h"

namespace game {

namespace {

bool Owned(const std::vector<int>& owned, int n) {
  return std::find(owned.begin(), owned.end(), n) != owned.end();
}

// Folds one price list into best, so a second call competes with the first one's result. The index
// into prices is also the item number sought in owned and the index into names.
void Consider(NextBuy& best, const std::vector<int>& prices, const std::vector<int>& owned,
              const std::vector<std::string>& names, const char* suffix) {
  for (size_t i = 0; i < prices.size(); ++i) {
    // A price of 0 is the free one, owned from the start.
    if (prices[i] <= 0 || Owned(owned, int(i))) continue;
    // Only a strictly lower price replaces the best, so ties keep the earlier item: a plane at 300
    // stays ahead of a sky at 300. A best price of -1 means nothing found yet and lets the first
    // candidate in.
    if (best.price >= 0 && prices[i] >= best.price) continue;
    best.price = prices[i];
    best.name = (i < names.size() ? names[i] : std::string("it")) + suffix;
  }
}

}  // namespace

NextBuy CheapestNotOwned(const std::vector<int>& planePrices, const std::vector<int>& ownedPlanes,
                         const std::vector<std::string>& planeNames,
                         const std::vector<int>& skyPrices, const std::vector<int>& ownedSkies,
                         const std::vector<std::string>& skyNames) {
  NextBuy best;
  Consider(best, planePrices, ownedPlanes, planeNames, "");
  Consider(best, skyPrices, ownedSkies, skyNames, " sky");
  return best;
}

// With a price of 500, a balance of 420 reads "80 more crystals buy the ...", while exactly 500
// already counts as enough.
std::string NextBuyLine(const NextBuy& next, int balance) {
  if (next.price < 0) return "";
  if (balance >= next.price) return "Enough crystals for the " + next.name + "!";
  return std::to_string(next.price - balance) + " more crystals buy the " + next.name;
}

void RunTally::OnFrame() {
  const GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  const bool shown = GameOverPanel && GameOverPanel->IsLive();
  // Fills on the frame the panel appears, not on each frame it stays up.
  if (shown && !panelShown_) Fill();
  panelShown_ = shown;
  // A game over or the menu ends the run; the next flight starts a new tally.
  if (shown || gm->Demo) ended_ = true;
  const bool flying = gm->StartGame && !gm->Demo && !gm->Dead;
  if (flying && ended_) {
    ended_ = false;
    startBalance_ = gm->TotalCrystalsCollected;
  }
}

void RunTally::Fill() {
  const GameManager* gm = GameManager::ManagerInstance;
  const int balance = gm ? gm->TotalCrystalsCollected : 0;
  // A balance that fell below its start shows +0: 120 at the start and 100 now would otherwise
  // give -20.
  RunCrystals = std::max(0, balance - startBalance_);
  if (RunCrystalsText) RunCrystalsText->SetText("+" + std::to_string(RunCrystals));
  static const std::vector<int> kNone;
  const NextBuy next = CheapestNotOwned(PlanePrices, Shop ? Shop->PlaneList : kNone, PlaneNames,
                                        SkyPrices, Skies ? Skies->SkyboxesBought : kNone, SkyNames);
  if (!NextBuyText) return;
  const std::string line = NextBuyLine(next, balance);
  NextBuyText->SetText(line);
  NextBuyText->Object().SetActive(!line.empty());
}

void RunTally::Reflect(engine::Reflector& r) {
  r.Field("GameOverPanel", GameOverPanel);
  r.Field("RunCrystalsText", RunCrystalsText);
  r.Field("NextBuyText", NextBuyText);
  r.Field("RunCrystals", RunCrystals);
  r.Op("Fill", this, &RunTally::Fill);
}

}  // namespace game
