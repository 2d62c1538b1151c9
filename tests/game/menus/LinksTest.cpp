// The privacy and music-credit buttons, and the game's own check of every
// address before it reaches the platform.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/config/LinksConfig.h"
#include "game/menus/MusicLinks.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/menus/WebPage.h"

namespace game {
namespace {

using LinksTest = MenusFixture;

TEST_F(LinksTest, TheCreditsButtonsOpenTheConfiguredPages) {
  std::string error;
  LinksConfig expected;
  // The expected addresses come from the same default config the fixture builds the scene from, so
  // changing an address there does not break the test.
  ASSERT_TRUE(ReadLinksConfig(LoadConfig(DefaultConfigPath(), error)->raw, expected, error));
  Tap("CreditsButton");
  ASSERT_TRUE(Shown("CreditsPanel"));
  Tap("ComposerButton");
  Tap("LibraryButton");
  Tap("PrivacyButton");
  // Comparing the whole list checks the tap order too, and that no button opened a second page.
  EXPECT_EQ(links.opened, (std::vector<std::string>{expected.composer, expected.library,
                                                    expected.privacyPolicy}));
  Tap("CreditsCloseButton");
  EXPECT_FALSE(Shown("CreditsPanel"));
  EXPECT_TRUE(Shown("MenuPanel"));
}

TEST_F(LinksTest, ALinkThatIsNotHttpOrHttpsOpensNothing) {
  auto* privacy = world->FindComponent<PrivacyPolicy>();
  auto* music = world->FindComponent<MusicLinks>();
  ASSERT_NE(privacy, nullptr);
  ASSERT_NE(music, nullptr);
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "http://",
                          "https:// spaced.example", "ftp://skyfold.example/x",
                          "-e https://skyfold.example", "https://skyfold.example/\nforged"}) {
    SCOPED_TRACE(bad);
    // Cleared for each address, so that the refusal found below belongs to this one. The list of
    // opened links is kept, so it must stay empty through all rounds.
    engine::Log::Clear();
    privacy->Address = bad;
    music->ComposerAddress = bad;
    music->LibraryAddress = bad;
    privacy->PrivacyPolicyLink();
    music->ComposerLink();
    music->LibraryLink();
    EXPECT_TRUE(links.opened.empty());
    EXPECT_TRUE(Logged("only http and https pages open", true));
    // The refused address is shown, but never as a line of its own.
    for (const engine::LogLine& l : engine::Log::All())
      EXPECT_EQ(l.text.find('\n'), std::string::npos);
  }
}

TEST(WebPageTest, WithoutALinksServiceNothingOpensAndItSaysSo) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  engine::World world;
  // This world has no links service set, so even a well-formed address must return false and log
  // an error.
  EXPECT_FALSE(OpenWebPage(world, "https://skyfold.example/privacy"));
  EXPECT_TRUE(engine::Log::HasErrors());
}

}  // namespace
}  // namespace game
