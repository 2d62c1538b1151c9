#pragma once
// The game-over card's tally: the crystals the run picked up and how far the
// balance is from the next thing to buy. A run counts from its start in the
// menu or from a retry; a continue carries the run on, so its crystals add
// to the same tally.
//
// The next thing to buy is the cheapest plane or sky not owned yet (a plane
// first at equal prices): those are bought once for good and named on the
// shop's first lists. Colours and textures are left out: they are bought for
// one plane at a time, so the goal would change with the plane flown.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class MarketPlaceUI;
class SkyboxChanger;

// The cheapest item not owned: its price and name; price -1 when all are owned.
struct NextBuy {
  int price = -1;
  std::string name;
};
NextBuy CheapestNotOwned(const std::vector<int>& planePrices, const std::vector<int>& ownedPlanes,
                         const std::vector<std::string>& planeNames,
                         const std::vector<int>& skyPrices, const std::vector<int>& ownedSkies,
                         const std::vector<std::string>& skyNames);
// What the card says of it for a balance: "" when everything is owned.
std::string NextBuyLine(const NextBuy& next, int balance);

class RunTally final : public engine::Component {
  SKY_COMPONENT(RunTally)
 public:
  // ---- fields; set in the scene ----
  engine::GameObject* GameOverPanel = nullptr;
  engine::Text* RunCrystalsText = nullptr;  // "+N", the run's crystals
  engine::Text* NextBuyText = nullptr;      // hidden when everything is owned
  MarketPlaceUI* Shop = nullptr;            // the planes owned
  SkyboxChanger* Skies = nullptr;           // the skies owned
  std::vector<int> PlanePrices;             // by plane number; 0 is free
  std::vector<std::string> PlaneNames;
  std::vector<int> SkyPrices;               // by sky; 0 is free
  std::vector<std::string> SkyNames;
  int RunCrystals = 0;  // the last tally shown

  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

  // Fills the card's lines now (the panel calls for it as it opens).
  void Fill();

 private:
  int startBalance_ = 0;
  bool ended_ = true;  // no run under way since the menu or the last game over
  bool panelShown_ = false;
};

}  // namespace game
