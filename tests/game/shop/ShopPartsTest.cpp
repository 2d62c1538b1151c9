// Spending from a balance and a spending total that may come from a damaged
// store: nothing wraps.

#include <gtest/gtest.h>

#include <climits>

#include "game/shop/ShopParts.h"

namespace game {
namespace {

TEST(ShopPartsTest, SpendingHoldsAtTheEndsOfTheIntRange) {
  struct Case {
    int balance, spent, price;
    int expectBalance, expectSpent;
  };
  const Case cases[] = {
      {500, 0, 300, 200, 300},
      {INT_MAX, INT_MAX, 100, INT_MAX - 100, INT_MAX},  // a stored total at the top stays there
      {100, INT_MIN, 100, 0, INT_MIN + 100},
      {INT_MIN, 0, 1, INT_MIN, 1},  // only a damaged balance could be here
  };
  for (const Case& c : cases) {
    GameManager gm;
    gm.TotalCrystalsCollected = c.balance;
    gm.TotalCrystalsSpent = c.spent;
    shop::Spend(gm, c.price);
    EXPECT_EQ(gm.TotalCrystalsCollected, c.expectBalance) << c.balance << " - " << c.price;
    EXPECT_EQ(gm.TotalCrystalsSpent, c.expectSpent) << c.spent << " + " << c.price;
  }
}

}  // namespace
}  // namespace game
