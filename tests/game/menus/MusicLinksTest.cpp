/*
 * Taps through the credits panel and checks that its buttons open the configured pages and that
 * closing it returns to the menu.
 */
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/config/LinksConfig.h"
#include "game/menus/MusicLinks.h"

namespace game {
namespace {

using MusicLinksTest = MenusFixture;

TEST_F(MusicLinksTest, TheCreditsButtonsOpenTheConfiguredPages) {
  std::string error;
  LinksConfig expected;
  // Read from the default configuration, so changing a page there needs no change here.
  ASSERT_TRUE(ReadLinksConfig(LoadConfig(DefaultConfigPath(), error)->raw, expected, error));
  Tap("CreditsButton");
  ASSERT_TRUE(Shown("CreditsPanel"));
  Tap("LicencesButton");
  Tap("PrivacyButton");
  EXPECT_EQ(links.opened, (std::vector<std::string>{expected.library, expected.privacyPolicy}));
  Tap("CreditsCloseButton");
  EXPECT_FALSE(Shown("CreditsPanel"));
  EXPECT_TRUE(Shown("MenuPanel"));
}

}  // namespace
}  // namespace game
