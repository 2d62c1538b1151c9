// The game's own check of every address before it reaches the platform, as
// the privacy and music-credit buttons meet it.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/menus/MusicLinks.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/menus/WebPage.h"

namespace game {
namespace {

using WebPageTest = MenusFixture;

// The three links each hold an address of their own, so every bad one is given to all of them. A
// leading space or dash, a missing host, a line break and a path that climbs out of pages/ must be
// refused just like a foreign scheme.
TEST_F(WebPageTest, ALinkThatIsNotHttpOrHttpsOpensNothing) {
  auto* privacy = world->FindComponent<PrivacyPolicy>();
  auto* music = world->FindComponent<MusicLinks>();
  ASSERT_NE(privacy, nullptr);
  ASSERT_NE(music, nullptr);
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "http://",
                          "https:// spaced.example", "ftp://skyfold.example/x",
                          "-e https://skyfold.example", "https://skyfold.example/\nforged",
                          "pages/../../etc/passwd.html", "/pages/privacy.html"}) {
    SCOPED_TRACE(bad);
    // Cleared for each address, so the expected error must come from this one and not from an
    // earlier round.
    engine::Log::Clear();
    privacy->Address = bad;
    music->ComposerAddress = bad;
    music->LibraryAddress = bad;
    privacy->PrivacyPolicyLink();
    music->ComposerLink();
    music->LibraryLink();
    EXPECT_TRUE(links.opened.empty());
    EXPECT_TRUE(Logged("only http and https pages and the game's own pages open", true));
    // The refused address is shown, but never as a line of its own.
    for (const engine::LogLine& l : engine::Log::All())
      EXPECT_EQ(l.text.find('\n'), std::string::npos);
  }
}

// A relative page under pages/ has no scheme, yet is passed on unchanged and exactly once.
TEST_F(WebPageTest, TheGamesOwnPagesOpenByTheirName) {
  auto* privacy = world->FindComponent<PrivacyPolicy>();
  ASSERT_NE(privacy, nullptr);
  privacy->Address = "pages/privacy.html";
  privacy->PrivacyPolicyLink();
  EXPECT_EQ(links.opened, std::vector<std::string>{"pages/privacy.html"});
}

// The address is a valid one, so the refusal can only come from the world having no links service.
TEST(WebPageAloneTest, WithoutALinksServiceNothingOpensAndItSaysSo) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  engine::World world;
  EXPECT_FALSE(OpenWebPage(world, "https://skyfold.example/privacy"));
  EXPECT_TRUE(engine::Log::HasErrors());
}

}  // namespace
}  // namespace game
