#pragma once
// Small helpers the shop's components share: null-safe showing and hiding,
// table look-ups that refuse an index the table does not have, and the map
// reads that treat a missing entry as 0.

#include <algorithm>
#include <map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SaturatingInt.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/Seams.h"

namespace game::shop {

template <class T>
T* At(const std::vector<T*>& list, int index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

inline void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

inline void Show(engine::UIElement* e, bool shown) {
  if (e) e->Object().SetActive(shown);
}

inline bool Shown(const engine::GameObject* o) {
  return o && o->ActiveSelf();
}

inline bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// An entry that does not exist reads as 0.
inline int Entry(const std::map<int, int>& map, int key) {
  const auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}

inline const std::vector<int>& Bought(const std::map<int, std::vector<int>>& map, int key) {
  static const std::vector<int> kNone;
  const auto it = map.find(key);
  return it == map.end() ? kNone : it->second;
}

// Entry 0 (the first colour, plain paper) is every plane's without buying.
inline bool Owned(const std::map<int, std::vector<int>>& map, int plane, int index) {
  return index == 0 || Contains(Bought(map, plane), index);
}

// The spending total at which a purchase counts as big spending.
inline constexpr int kBigSpenderTotal = 10000;

// Takes a price off the balance and adds it to the spending total; every
// purchase from the threshold on reports the big spender again.
inline void Spend(GameManager& gm, int price) {
  // Both come from the store, so either may sit at the end of the int range.
  gm.TotalCrystalsCollected = engine::SaturatingAdd(gm.TotalCrystalsCollected, -price);
  gm.TotalCrystalsSpent = engine::SaturatingAdd(gm.TotalCrystalsSpent, price);
  if (gm.TotalCrystalsSpent >= kBigSpenderTotal) Seams::UnlockAchievement("achievement_big_spender");
}

}  // namespace game::shop
