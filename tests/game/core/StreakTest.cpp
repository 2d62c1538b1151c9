/*
 * Checks what each further obstacle in a streak does to the score, the multiplier, the praise
 * word, the floating plus text and the fever. The fixture builds the core scene with two bare
 * planes and starts a run; the tests then set the counter, score or fever flag on the game
 * manager, call Streak and read the results from the manager and the scene references. The boosts
 * are reached through hooks in Seams, replaced here by functions that count their calls.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "RunCoreFixture.h"

namespace game {
namespace {

// Shared by every test in the file, so SetUp sets both back to 0; otherwise calls from one test
// would count in the next.
int paperCalls = 0;
int wrightCalls = 0;
void PaperFever() {
  ++paperCalls;
}
void WrightFever() {
  ++wrightCalls;
}

class StreakTest : public RunCoreFixture {
 protected:
  engine::GameObject* plane = nullptr;
  engine::GameObject* wright = nullptr;

  // The base SetUp comes first because it puts the settings store in place before the world is
  // built. The planes are made in the callback, which runs between the core builder and
  // FinishCoreScene, so the references are already filled in when the finishing step receives
  // them.
  void SetUp() override {
    RunCoreFixture::SetUp();
    paperCalls = wrightCalls = 0;
    Seams::paperFever = &PaperFever;
    Seams::wrightFever = &WrightFever;
    BuildAndStart([this](SceneRefs& r) {
      plane = &world.CreateObject("Player");
      wright = &world.CreateObject("Wright");
      // With the second plane inactive, the paper plane is the one in use unless a test changes
      // that.
      wright->SetActive(false);
      r.player = plane;
      r.wright = wright;
    });
    gm->GameStart();
    refs.menuPanel->SetActive(false);
    refs.gamePanel->SetActive(true);
  }
  // What a breaking hit does: the obstacle's own point, then the streak.
  void Break() {
    gm->Score += 1;
    gm->Streak();
  }
};

// One row per band: the streak counter before the call, and what it does.
struct Band {
  // Both ends belong to the band. The bonus is one less than the multiplier because the obstacle's
  // own point is added separately: at counter 3 that is 1 + 1, matching a multiplier of 2.
  int first, last;
  int multiplier;  // 0: unchanged
  int bonus;
  const char* word;  // on the band's first obstacle
};
// The counter is read before it is raised, so the band from 3 to 6 covers the fourth to the
// seventh obstacle.
constexpr Band kBands[] = {
    {0, 2, 0, 0, nullptr},        {3, 6, 2, 1, "Good!"},       {7, 10, 3, 2, "Excellent!"},
    {11, 16, 4, 3, "Perfect!"},   {17, 22, 5, 4, "Amazing!"},  {23, 28, 6, 5, "Awesome!"},
    {29, 34, 7, 6, "Fantastic!"}, {35, 1000, 10, 9, "Fever!"},
};

const Band& BandOf(int c) {
  for (const Band& b : kBands)
    if (c >= b.first && c <= b.last) return b;
  // Reached only for a counter outside 0 to 1000; the test below stays within 0 to 40.
  return kBands[0];
}

TEST_F(StreakTest, EachCounterValueAppliesItsBand) {
  constexpr int kBefore = 8;  // a multiplier no band sets, to see "unchanged"
  // Running to 40 crosses both edges of every band below the fever and goes some way into the
  // fever band.
  for (int c = 0; c <= 40; ++c) {
    SCOPED_TRACE("c = " + std::to_string(c));
    const Band& band = BandOf(c);
    const bool fever = c >= 35;
    gm->ScoreTierCounter = c;
    gm->ScoreMultiplier = kBefore;
    gm->Score = 100;
    gm->Fever = false;
    // Hidden and holding "old", so a word that is visible or changed afterwards must come from
    // this one call.
    refs.inGameText->Object().SetActive(false);
    refs.inGameText->SetText("old");
    paperCalls = 0;

    gm->Streak();

    const int multiplier = band.multiplier ? band.multiplier : kBefore;
    EXPECT_EQ(gm->ScoreTierCounter, c + 1);
    EXPECT_EQ(gm->ScoreMultiplier, multiplier);
    EXPECT_EQ(gm->Score, 100 + band.bonus);
    EXPECT_EQ(refs.plusText->GetText(), "+" + std::to_string(multiplier));
    // The fever flag is cleared on each pass, so every counter from 35 up starts the fever anew
    // and shows its word. In the lower bands only the first value does, such as 7 but not 8.
    const bool word = band.word && (c == band.first || fever);
    EXPECT_EQ(refs.inGameText->Object().ActiveSelf(), word);
    EXPECT_EQ(refs.inGameText->GetText(), word ? band.word : "old");
    EXPECT_EQ(gm->Fever, fever);
    EXPECT_EQ(paperCalls, fever ? 1 : 0);
  }
  EXPECT_EQ(wrightCalls, 0);
}

TEST_F(StreakTest, AScoreAndACounterAtTheTopOfTheIntRangeStayThere) {
  // Both can be set from the console; a bonus must not wrap the score negative.
  gm->Score = INT_MAX;
  // A counter of 3 brings a bonus of 1, the smallest step that would take the score past its
  // limit.
  gm->ScoreTierCounter = 3;
  gm->Streak();
  EXPECT_EQ(gm->Score, INT_MAX);
  EXPECT_EQ(gm->ScoreMultiplier, 2);
  // This call lands in the top band with the fever still off, so a bonus of 9 is due while counter
  // and score are both at the limit.
  gm->ScoreTierCounter = INT_MAX;
  gm->Streak();
  EXPECT_EQ(gm->ScoreTierCounter, INT_MAX);
  EXPECT_EQ(gm->Score, INT_MAX);
  EXPECT_EQ(gm->ScoreMultiplier, 10);
}

TEST_F(StreakTest, WithTheFeverOnTheTopBandAddsNothing) {
  for (int c : {35, 36, 50}) {
    gm->ScoreTierCounter = c;
    gm->ScoreMultiplier = 10;
    // Once the fever is on, the top band must not pay its bonus, show the word or call the boost
    // again; only the counter and the plus text move on.
    gm->Fever = true;
    gm->Score = 7;
    refs.inGameText->SetText("Fever!");
    refs.inGameText->Object().SetActive(false);
    gm->Streak();
    EXPECT_EQ(gm->ScoreTierCounter, c + 1);
    EXPECT_EQ(gm->ScoreMultiplier, 10);
    EXPECT_EQ(gm->Score, 7);
    EXPECT_FALSE(refs.inGameText->Object().ActiveSelf());
    EXPECT_EQ(refs.plusText->GetText(), "+10");
  }
  EXPECT_EQ(paperCalls, 0);
}

TEST_F(StreakTest, AStreakFromTheStartIsWorthTheMultiplierPerObstacle) {
  std::vector<std::string> plus;
  for (int i = 0; i < 36; ++i) {
    const int before = gm->Score;
    Break();
    plus.push_back(refs.plusText->GetText());
    // The obstacle's point plus the bonus equals the multiplier after the call. For the fourth
    // obstacle the counter is 3, so the score rises by 2.
    EXPECT_EQ(gm->Score - before, gm->ScoreMultiplier) << "obstacle " << i + 1;
  }
  // 3 x 1 + 4 x 2 + 4 x 3 + 6 x 4 + 6 x 5 + 6 x 6 + 6 x 7 + 1 x 10
  EXPECT_EQ(gm->Score, 165);
  // With the fever on, the streak adds nothing more: only the obstacle's own point.
  const int before = gm->Score;
  // The 37th obstacle: the multiplier stays at 10 and the text still says +10, but the score rises
  // by 1.
  Break();
  plus.push_back(refs.plusText->GetText());
  EXPECT_EQ(gm->Score - before, 1);
  EXPECT_EQ(std::vector<std::string>(plus.begin(), plus.begin() + 5),
            (std::vector<std::string>{"+1", "+1", "+1", "+2", "+2"}));
  EXPECT_EQ(plus[35], "+10");  // the 36th starts the fever
  EXPECT_EQ(plus[36], "+10");
  EXPECT_EQ(paperCalls, 1);
  EXPECT_TRUE(gm->Fever);
}

TEST_F(StreakTest, TheFeverGoesToThePlaneInUse) {
  struct Case {
    bool wrightExists;
    bool wrightActive;
    int paper, wright;
  };
  // The second plane gets the boost only if it exists and is active; in the other two cases it
  // goes to the paper plane.
  for (const Case c : {Case{true, false, 1, 0}, Case{true, true, 0, 1}, Case{false, false, 1, 0}}) {
    paperCalls = wrightCalls = 0;
    wright->SetActive(c.wrightActive);
    gm->Wright = c.wrightExists ? wright : nullptr;
    // The flag was raised by the previous case, and with it still up Streak would call neither
    // hook.
    gm->Fever = false;
    gm->ScoreTierCounter = 35;
    gm->Streak();
    EXPECT_TRUE(gm->Fever);
    EXPECT_EQ(paperCalls, c.paper) << c.wrightExists << c.wrightActive;
    EXPECT_EQ(wrightCalls, c.wright) << c.wrightExists << c.wrightActive;
  }
}

TEST_F(StreakTest, WithNoBoostComponentYetTheFeverFlagStillRises) {
  // An empty hook has to be skipped without a call, while the flag and the multiplier change as
  // usual.
  Seams::paperFever = nullptr;
  gm->ScoreTierCounter = 35;
  gm->Streak();
  EXPECT_TRUE(gm->Fever);
  EXPECT_EQ(gm->ScoreMultiplier, 10);
}

TEST_F(StreakTest, TheWordIsMadeOpaqueAgainKeepingItsColour) {
  refs.inGameText->color = engine::Color(0.3f, 0.6f, 0.9f, 0.0f);  // faded out
  // The first value of a band, since the word is not shown again further inside it.
  gm->ScoreTierCounter = 7;
  gm->Streak();
  EXPECT_EQ(refs.inGameText->color, engine::Color(0.3f, 0.6f, 0.9f, 1.0f));
  EXPECT_EQ(refs.inGameText->GetText(), "Excellent!");
  EXPECT_TRUE(refs.inGameText->Object().IsLive());
}

TEST_F(StreakTest, ThePlusTextJumpsToThePlaneKeepingItsOwnDepth) {
  plane->SetPosition(engine::Vec3(3, 7, -2));
  // The depth of 5 differs from the plane's -2, so the expected 3, 7, 5 shows that x and y come
  // from the plane and z stays with the canvas.
  refs.pTextCanvas->SetPosition(engine::Vec3(0, 0, 5));
  const int plays = refs.plusTextAnimator->PlayCount();
  gm->Streak();
  EXPECT_EQ(refs.pTextCanvas->Position(), engine::Vec3(3, 7, 5));
  EXPECT_EQ(refs.plusTextAnimator->PlayCount(), plays + 1);
  EXPECT_EQ(refs.plusTextAnimator->CurrentState(), "PlusTextAnim");

  // No frame passes between the two calls, so the play count shows that the animation is started
  // again even if the last one has not finished.
  plane->SetPosition(engine::Vec3(-1, 2.5f, 9));
  gm->Streak();
  EXPECT_EQ(refs.pTextCanvas->Position(), engine::Vec3(-1, 2.5f, 5));
  EXPECT_EQ(refs.plusTextAnimator->PlayCount(), plays + 2);
}

// The second plane flies 6 below the paper plane's place; a plus text at the
// paper plane would float above the plane that broke the obstacle.
TEST_F(StreakTest, WithTheSecondPlaneFlyingThePlusTextJumpsToIt) {
  plane->SetPosition(engine::Vec3(3, 7, -2));
  wright->SetPosition(engine::Vec3(3, 1, -2));
  wright->SetActive(true);
  refs.pTextCanvas->SetPosition(engine::Vec3(0, 0, 5));
  gm->Streak();
  EXPECT_EQ(refs.pTextCanvas->Position(), engine::Vec3(3, 1, 5));

  // The choice is made afresh on each call from the active state, so the text goes back to a
  // height of 7.
  wright->SetActive(false);  // the paper plane is back in use
  gm->Streak();
  EXPECT_EQ(refs.pTextCanvas->Position(), engine::Vec3(3, 7, 5));
}

TEST_F(StreakTest, ThePlusTextShowsAndFadesAgain) {
  gm->Streak();
  Tick();
  EXPECT_GT(refs.plusText->color.w, 0.9f);
  // Together with the frame above this makes 41 frames, about 0.68 s.
  Tick(40);  // past the 0.6 s animation
  EXPECT_EQ(refs.plusText->color.w, 0.0f);
}

TEST_F(StreakTest, WithoutAPlaneThePlusTextStaysWhereItIs) {
  // The second plane is inactive as well, so there is no position to jump to. The canvas keeps its
  // place, and the text must still be updated.
  gm->Player = nullptr;
  refs.pTextCanvas->SetPosition(engine::Vec3(1, 2, 3));
  gm->Streak();
  EXPECT_EQ(refs.pTextCanvas->Position(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(refs.plusText->GetText(), "+1");
}

}  // namespace
}  // namespace game
