/*
 * Opens the help from the menu and walks its four pages, by taps and by direct calls. After each
 * move the page number, the one active page object and the two buttons' interactable flags have to
 * agree. Closing rewinds to the first page, so the next opening starts afresh. The last test runs
 * the component alone, with too few pages and no buttons.
 */
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/menus/HelpMenu.h"

namespace game {
namespace {

class HelpMenuTest : public MenusFixture {
 protected:
  HelpMenu* help = nullptr;
  void SetUp() override {
    // The base SetUp comes first because it builds the world in which the help is looked up.
    MenusFixture::SetUp();
    help = world->FindComponent<HelpMenu>();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->HelpImages.size(), 4u);
    Tap("HelpButton");
    ASSERT_TRUE(Shown("HelpPanel"));
  }
  bool NextOn() const { return help->NextButton->interactable; }
  bool PreviousOn() const { return help->PreviousButton->interactable; }
  // Counts over the whole list, so a page left on beside the current one gives 2 instead of
  // passing unseen.
  int PagesShown() const {
    int n = 0;
    for (engine::GameObject* p : help->HelpImages) n += p->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(HelpMenuTest, OpensOnTheFirstPageWithOnlyNextOn) {
  EXPECT_EQ(help->Page(), 0);
  EXPECT_TRUE(Shown("HelpImage0"));
  EXPECT_EQ(PagesShown(), 1);
  EXPECT_TRUE(NextOn());
  EXPECT_FALSE(PreviousOn());
}

TEST_F(HelpMenuTest, NextAndPreviousWalkThePagesAndGreyOutAtTheEnds) {
  struct Step {
    const char* button;
    int page;
    bool next, previous;
  };
  // Pages count from 0, so the last of four is 3. Next goes off there and comes back on at the
  // first step down to 2.
  const Step steps[] = {{"NextButton", 1, true, true},     {"NextButton", 2, true, true},
                        {"NextButton", 3, false, true},    {"PreviousButton", 2, true, true},
                        {"PreviousButton", 1, true, true}, {"PreviousButton", 0, true, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.page));
    Tap(s.button);
    EXPECT_EQ(help->Page(), s.page);
    EXPECT_EQ(PagesShown(), 1);
    EXPECT_EQ(NextOn(), s.next);
    EXPECT_EQ(PreviousOn(), s.previous);
  }
}

TEST_F(HelpMenuTest, NextOnTheLastPageAndPreviousOnTheFirstChangeNothing) {
  // Called directly: the greyed-out buttons would not even pass the tap on.
  help->Previous();
  EXPECT_EQ(help->Page(), 0);
  EXPECT_FALSE(PreviousOn());
  EXPECT_TRUE(NextOn());
  for (int i = 0; i < 3; ++i) help->Next();
  ASSERT_EQ(help->Page(), 3);
  // Three calls went 0, 1, 2, 3; a fourth must stay at 3 and not wrap round to 0.
  help->Next();
  EXPECT_EQ(help->Page(), 3);
  EXPECT_EQ(PagesShown(), 1);
  EXPECT_FALSE(NextOn());
  EXPECT_TRUE(PreviousOn());
}

TEST_F(HelpMenuTest, CloseHidesTheHelpAndRewindsItToTheFirstPage) {
  Tap("NextButton");
  Tap("NextButton");
  Tap("CloseButton");
  EXPECT_FALSE(Shown("HelpPanel"));
  // Checked while the panel is still closed: the rewind from page 2 belongs to closing, not to the
  // next opening.
  EXPECT_EQ(help->Page(), 0);
  EXPECT_EQ(PagesShown(), 1);
  Tap("HelpButton");
  EXPECT_TRUE(Shown("HelpImage0"));
  EXPECT_TRUE(NextOn());
  EXPECT_FALSE(PreviousOn());
}

TEST_F(HelpMenuTest, TheHelpPanelTakesTheTapsMeantForTheMenuBelow) {
  // A tap on the shade must not start a run under the help.
  const engine::Vec2 middle = world->GetInput().ScreenSize() * 0.5f;
  // Half the width and a tenth of the height. A raw pointer press names no target, unlike Tap, so
  // what lies on top at that point decides who gets it.
  world->GetInput().QueuePointerDown(0, middle * engine::Vec2(1, 0.2f));
  world->GetInput().QueuePointerUp(0, middle * engine::Vec2(1, 0.2f));
  Tick(2);
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_FALSE(Shown("GamePanel"));
}

TEST(HelpMenuShortTest, ASceneShortOfPagesTurnsNone) {
  engine::World world;
  engine::GameObject& a = world.CreateObject("A");
  engine::GameObject& b = world.CreateObject("B");
  b.SetActive(false);
  auto& help = world.CreateObject("Help").AddComponent<HelpMenu>();
  help.HelpImages = {&a, &b};
  // Neither button field was set, so both calls must also cope without buttons to grey out.
  help.Next();
  help.Previous();
  EXPECT_TRUE(a.ActiveSelf());
  EXPECT_FALSE(b.ActiveSelf());
}

}  // namespace
}  // namespace game
