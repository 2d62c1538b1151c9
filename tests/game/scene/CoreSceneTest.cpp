/*
 * Checks the core of the scene as RunCoreFixture builds it: the wiring of the run state, the
 * camera, the timed fade and praise word, label layout and the tap that starts a run. Tests of
 * fixed structure call Build and read gm and refs at once, while those that need time to pass call
 * BuildAndStart and then step frames with Tick. The last test does without the fixture and builds
 * the whole scene from the shipped configuration in a world of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "../core/RunCoreFixture.h"
#include "game/scene/Scene.h"

namespace game {
namespace {

using CoreSceneTest = RunCoreFixture;

TEST_F(CoreSceneTest, SharedObjectsAreNamedAfterTheirFieldsAndStartInTheMenu) {
  Build();
  struct Expect {
    const char* name;
    engine::GameObject* wired;
    bool active;
  };
  // The flag is each object's own switch, not whether it shows. PTextCanvas is expected on
  // although its parent GamePanel starts off, so it appears as soon as the panel is switched on.
  const Expect objects[] = {
      {"MenuPanel", gm->MenuPanel, true},
      {"GamePanel", gm->GamePanel, false},
      {"ScoreText", &gm->ScoreText->Object(), true},
      {"CrystalsText", &gm->CrystalsText->Object(), true},
      {"InGameText", &gm->InGameText->Object(), false},
      {"BonusText", gm->BonusText, false},
      {"FadePanel", &gm->FadePanel->Object(), false},
      {"PTextCanvas", gm->PTextCanvas, true},
      {"PlusText", &gm->PlusText->Object(), true},
  };
  for (const Expect& e : objects) {
    ASSERT_NE(e.wired, nullptr) << e.name;
    EXPECT_EQ(e.wired->Name(), e.name);
    EXPECT_EQ(e.wired->ActiveSelf(), e.active) << e.name;
  }
  EXPECT_EQ(world.Find("MenuPanel"), gm->MenuPanel);
  EXPECT_EQ(gm->FadeAnimator, gm->FadePanel->Object().GetComponent<engine::Animator>());
  // The plus text is on the in-run panel, in screen space; its animation fades
  // it with its plate.
  EXPECT_EQ(gm->PlusTextAnimator, gm->PTextCanvas->GetComponent<engine::Animator>());
  EXPECT_EQ(gm->PlusText->Object().Parent(), gm->PTextCanvas);
  EXPECT_EQ(gm->PTextCanvas->Parent(), gm->GamePanel);
  EXPECT_FALSE(gm->PlusText->GetCanvas()->worldSpace);
  // The flight and hit subsystems have not supplied theirs.
  EXPECT_EQ(gm->Player, nullptr);
  EXPECT_EQ(gm->Wright, nullptr);
  EXPECT_EQ(gm->LightningAura, nullptr);
}

TEST_F(CoreSceneTest, LaterBuildersHandTheirObjectsToTheRunState) {
  engine::GameObject* extraPanel = nullptr;
  // The callback gets the refs while the build is still going on, so what it fills in must end up
  // in the manager's fields. It also hangs a panel on the canvas, which would cover the fade if
  // the fade did not stay the last child.
  Build([&](SceneRefs& r) {
    r.player = &world.CreateObject("Player");
    r.wright = &world.CreateObject("Wright");
    r.lightningAura = &world.CreateObject("LightningAura");
    extraPanel = &world.CreateObject("GameOverPanel", &r.canvas->Object());
  });
  EXPECT_EQ(gm->Player, world.Find("Player"));
  EXPECT_EQ(gm->Wright, world.Find("Wright"));
  EXPECT_EQ(gm->LightningAura, world.Find("LightningAura"));
  // The fade is drawn over every panel, also those added after the core's.
  const auto& children = refs.canvas->Object().Children();
  EXPECT_EQ(children.back(), &gm->FadePanel->Object());
  EXPECT_NE(std::find(children.begin(), children.end(), extraPanel), children.end());
}

TEST_F(CoreSceneTest, TheMainCameraLooksAtTheTowerFromBehindAndAbove) {
  Build();
  engine::GameObject* cam = world.Find("MainCamera");
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(world.mainCamera, nullptr);
  EXPECT_EQ(&world.mainCamera->Object(), cam);
  EXPECT_EQ(cam->Position(), engine::Vec3(0, 10, -30));
  // The camera should look at the origin, so the way there is its negated position made unit
  // length: (0, -10, 30) becomes about (0, -0.316, 0.949). The dot product of two unit vectors is
  // 1 only when they point the same way.
  const engine::Vec3 toOrigin = glm::normalize(-cam->Position());
  EXPECT_NEAR(glm::dot(cam->Forward(), toOrigin), 1.0f, 1e-5f);
}

TEST_F(CoreSceneTest, TheFadeGoesToBlackAndBackWithinHalfASecond) {
  BuildAndStart();
  gm->GameRestart();
  float peak = 0;
  double peakAt = 0;
  const double t0 = Now();
  // The slack stops rounding in the summed time from letting one more frame in after the half
  // second. The peak is searched for over the whole stretch, so a fade that is dark too early or
  // too late fails the check on peakAt, which allows one frame either side of 0.25 s.
  while (Now() - t0 < 0.5 - kSlack) {
    Tick();
    if (gm->FadePanel->color.w > peak) {
      peak = gm->FadePanel->color.w;
      peakAt = Now() - t0;
    }
  }
  EXPECT_GT(peak, 0.95f);
  EXPECT_NEAR(peakAt, 0.25, kFrame);
  EXPECT_EQ(gm->FadePanel->color.w, 0.0f);
  EXPECT_EQ(gm->FadePanel->color.x, 0.0f);  // black
}

TEST_F(CoreSceneTest, ThePraiseWordFadesAndSwitchesOffUntilTheNextWord) {
  BuildAndStart();
  // The in-run panel starts switched off and no run is begun here, so the test turns it on by
  // hand.
  refs.gamePanel->SetActive(true);
  gm->ScoreTierCounter = 3;
  gm->Streak();
  ASSERT_TRUE(refs.inGameText->Object().IsLive());
  // At 60 frames a second this is 0.5 s, when the word is still at full strength; the 60 frames
  // after it lead to 1.5 s, when it is gone.
  Tick(30);
  EXPECT_EQ(refs.inGameText->color.w, 1.0f);
  Tick(60);
  EXPECT_FALSE(refs.inGameText->Object().ActiveSelf());
  EXPECT_EQ(refs.inGameText->color.w, 0.0f);
  // The last word left its alpha at 0, so the next one has to bring back both the switch and the
  // full opacity.
  gm->ScoreTierCounter = 7;
  gm->Streak();
  Tick(30);
  EXPECT_TRUE(refs.inGameText->Object().ActiveSelf());
  EXPECT_EQ(refs.inGameText->color.w, 1.0f);
  EXPECT_EQ(refs.inGameText->GetText(), "Excellent!");
}

// In a boost the words come fast: one that arrives while the last is still up
// gets its own full showing, not what was left of the last one's time.
TEST_F(CoreSceneTest, AWordArrivingWhileTheLastIsUpGetsItsFullTime) {
  BuildAndStart();
  refs.gamePanel->SetActive(true);
  // At 45 frames after the second word, the first is 75 or 105 frames old. A word is gone by 78
  // frames, so a timer left running from the first would have the text nearly faded in one case
  // and switched off in the other.
  for (const int framesLater : {30, 60}) {  // while "Good!" holds, while it fades
    SCOPED_TRACE(framesLater);
    Tick(120);  // the last case's word has gone
    gm->ScoreTierCounter = 3;
    gm->Streak();
    Tick(framesLater);
    ASSERT_TRUE(refs.inGameText->Object().ActiveSelf());
    gm->ScoreTierCounter = 7;
    gm->Streak();
    // This frame counts towards the times below: 1 + 44 frames make 0.75 s, and 33 more make 78
    // frames, or 1.3 s.
    Tick();
    EXPECT_EQ(refs.inGameText->color.w, 1.0f);
    Tick(44);  // 0.75 s after the new word
    EXPECT_TRUE(refs.inGameText->Object().ActiveSelf());
    EXPECT_EQ(refs.inGameText->color.w, 1.0f);
    EXPECT_EQ(refs.inGameText->GetText(), "Excellent!");
    Tick(33);  // 1.3 s: it fades and goes as every word does
    EXPECT_FALSE(refs.inGameText->Object().ActiveSelf());
  }
}

TEST_F(CoreSceneTest, LabelsFitOnPortraitScreensOfAnyAspect) {
  Build();
  refs.gamePanel->SetActive(true);
  // The sizes are 9:16, the taller 9:20, and 9:16 again with fewer pixels. No frame runs between
  // setting a size and reading the rectangles, so the layout has to follow the new size by itself.
  for (const engine::Vec2 screen :
       {engine::Vec2(1080, 1920), engine::Vec2(1080, 2400), engine::Vec2(720, 1280)}) {
    world.GetInput().SetScreenSize(screen);
    for (const engine::Text* t : {refs.scoreText, refs.crystalsText, refs.inGameText}) {
      const engine::Rect r = t->ScreenRect();
      EXPECT_GE(r.min.x, 0) << t->Object().Name();
      EXPECT_GE(r.min.y, 0) << t->Object().Name();
      EXPECT_LE(r.max.x, screen.x) << t->Object().Name();
      EXPECT_LE(r.max.y, screen.y) << t->Object().Name();
    }
    // The whole menu takes the tap; the pill that shows where is what must fit.
    engine::GameObject* pill = world.Find("PlayPill");
    ASSERT_NE(pill, nullptr);
    const engine::Rect play = pill->GetComponent<engine::Image>()->ScreenRect();
    EXPECT_GT(play.min.x, 0);
    EXPECT_LT(play.max.x, screen.x);
  }
}

struct TapPoint {
  const char* what;
  // The y axis runs upwards from the bottom edge: the bottom corner is (8, 8) and the top one
  // (1072, 1912), each 8 pixels in from both edges.
  engine::Vec2 at;  // screen pixels on a 1080 x 1920 screen
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter; without
// it a failure would list the raw bytes of the struct.
void PrintTo(const TapPoint& p, std::ostream* os) {
  *os << p.what;
}

class CoreScenePlayTap : public RunCoreFixture, public ::testing::WithParamInterface<TapPoint> {};

// "Tap to play" means anywhere: a player does not aim for the pill.
TEST_P(CoreScenePlayTap, ATapAnywhereOnTheMenuStartsTheRun) {
  BuildAndStart();
  world.GetInput().SetScreenSize(engine::Vec2(1080, 1920));
  const engine::Vec2 at = GetParam().at;
  // Press and release go in at the same point but in separate frames, so the menu sees the pointer
  // down for a frame before it is lifted.
  world.GetInput().QueuePointerDown(1, at);
  Tick();
  world.GetInput().QueuePointerUp(1, at);
  Tick();
  EXPECT_TRUE(gm->StartGame);
  EXPECT_FALSE(gm->Demo);
  EXPECT_FALSE(refs.menuPanel->ActiveSelf());
  EXPECT_TRUE(refs.gamePanel->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Points, CoreScenePlayTap,
                         ::testing::Values(TapPoint{"the pill", {540, 422}},
                                           TapPoint{"the middle", {540, 960}},
                                           TapPoint{"the title", {540, 1382}},
                                           TapPoint{"a bottom corner", {8, 8}},
                                           TapPoint{"a top corner", {1072, 1912}},
                                           TapPoint{"beside the pill", {1000, 200}}));

TEST(SceneTest, TheWholeSceneBuildsWithTheShippedConfiguration) {
  engine::Log::SetEcho(false);
  std::string error;
  const auto config = LoadConfig(DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  // Declared before the world, which keeps a pointer to it, so that it is destroyed after the
  // world.
  engine::MemorySettingsStore store;
  engine::World world;
  world.services.settings = &store;
  const SceneRefs refs = BuildScene(world, *config);
  ASSERT_NE(refs.gameManager, nullptr);
  // The manager has to be reachable through its static pointer straight after the build, before
  // the first frame; the speed below is read after one.
  EXPECT_EQ(GameManager::ManagerInstance, refs.gameManager);
  EXPECT_EQ(world.Find("GameManager"), &refs.gameManager->Object());
  world.Tick(kFrame);
  EXPECT_EQ(refs.gameManager->CylinderSpeed, 10.0f);
  EXPECT_FALSE(engine::Log::HasErrors());
}

}  // namespace
}  // namespace game
