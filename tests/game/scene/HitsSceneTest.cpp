// The hits on the whole scene: what each plane's collision control is wired
// to, and a real run that ends by sinking out of the view.

#include "engine/RecordingDevices.h"
#include "game/scene/HitsScene.h"

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/hits/WrightCollisionControl.h"
#include "game/scene/Scene.h"
#include "game/player/Flight.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class HitsSceneTest : public ::testing::Test {
 protected:
  // The store and the devices come before the world, whose services point at them, so they outlive
  // it.
  engine::MemorySettingsStore store;
  engine::RecordingAudioDevice audio;
  engine::RecordingHaptics haptics;
  engine::World world;
  SceneRefs refs;
  GameManager* gm = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    // A fixed seed gives the same scene and the same flight on each run, which the frame limits
    // below depend on.
    engine::Random::Seed(3);
    // The services are set before BuildScene so that they are already in place for whatever runs
    // during the build.
    world.services.settings = &store;
    world.services.audio = &audio;
    world.services.haptics = &haptics;
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    refs = BuildScene(world, *config);
    gm = refs.gameManager;
    world.Tick(kFrame);
  }
  void Tap(const char* name) {
    engine::GameObject* o = world.Find(name);
    ASSERT_NE(o, nullptr) << name;
    world.GetInput().QueueTap(o->Id());
    world.Tick(kFrame);
  }
  // The name must belong to an object that is live at the time of the call, because the reference
  // is made from what Find returns. EXPECT is used because ASSERT works only in functions that
  // return void.
  engine::GameObject& Live(const char* name) {
    engine::GameObject* o = world.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
};

TEST_F(HitsSceneTest, EachPlanesControlIsWiredToItsOwnPartsAndTheSharedPanels) {
  engine::GameObject& player = Live("Player");
  auto* paper = player.GetComponent<PaperPlaneCollisionControl>();
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(paper->Player, &player);
  ASSERT_NE(paper->PlayerRenderer, nullptr);
  EXPECT_EQ(paper->PlayerRenderer, flight::PlaneLook(player));
  EXPECT_EQ(paper->PlayerAnimator, player.GetComponent<engine::Animator>());
  EXPECT_EQ(paper->InGameCanvas, &Live("InGameCanvas"));
  EXPECT_EQ(paper->GameCanvas, &Live("GameCanvas"));
  // Compared by name through the control's own pointer, since Find does not return objects that
  // are switched off, as ContinueCanvas is here.
  EXPECT_EQ(paper->GameOverPanel->Name(), "GameOverPanel");
  EXPECT_EQ(paper->ContinueCanvas->Name(), "ContinueCanvas");
  EXPECT_FALSE(paper->ContinueCanvas->ActiveSelf());
  EXPECT_EQ(paper->Shake, world.mainCamera);
  EXPECT_EQ(paper->LBSI->Object().Parent(), &player);
  EXPECT_EQ(paper->PlayerRagdoll.name, "QorRagdoll");
  EXPECT_EQ(paper->ShredParticleSystem.name, "ShredParticleSystem");
  ASSERT_NE(gm->LightningAura, nullptr);
  EXPECT_EQ(gm->LightningAura->Name(), "LightningAura");
  EXPECT_FALSE(gm->LightningAura->ActiveSelf());
  // The game panel sits inside the in-run interface.
  EXPECT_EQ(gm->GamePanel->Parent(), paper->InGameCanvas);

  engine::GameObject* wright = refs.wright;
  auto* wc = wright->GetComponent<WrightCollisionControl>();
  ASSERT_NE(wc, nullptr);
  ASSERT_NE(wc->PlayerRenderer, nullptr);
  EXPECT_EQ(wc->PlayerRenderer, flight::PlaneLook(*wright));
  EXPECT_EQ(wc->PlayerRagdoll.name, "WrightRagdoll");
  // Both planes must end up at the very same panels, or a crash would show a different screen
  // depending on the plane flown.
  EXPECT_EQ(wc->GameOverPanel, paper->GameOverPanel);
  EXPECT_EQ(wc->ContinueCanvas, paper->ContinueCanvas);
}

TEST_F(HitsSceneTest, ReleasingTheTouchAfterPlaySinksThePlaneOutOfViewIntoTheGameOverPanel) {
  Tap("PlayButton");
  // One frame of touch, then nothing holds the plane up and it sinks.
  world.GetInput().QueueTouchPress();
  world.Tick(kFrame);
  world.GetInput().QueueTouchRelease();
  engine::GameObject& plane = Live("Player");
  float lastY = plane.Position().y;
  int frames = 0;
  // The cap of 600 frames, 10 s, ends the loop if the plane never dies; the check after it is
  // tighter, 300 frames or 5 s.
  while (!gm->Dead && frames < 600) {
    // Taken before the tick, so after the loop it holds the height the plane had just before the
    // frame in which it died.
    lastY = plane.Position().y;
    world.Tick(kFrame);
    ++frames;
  }
  ASSERT_TRUE(gm->Dead);
  EXPECT_LT(frames, 5 * 60);
  // It went out of the bottom of the view, not into an obstacle.
  EXPECT_LT(lastY, 6);
  EXPECT_FALSE(plane.ActiveSelf());
  EXPECT_TRUE(Live("GameOverPanel").IsLive());
  // Null means the in-run interface is switched off, not destroyed: after the retry its child
  // GamePanel is found again.
  EXPECT_EQ(world.Find("InGameCanvas"), nullptr);
  EXPECT_NE(world.Find("QorRagdoll(Clone)"), nullptr);
  EXPECT_FALSE(engine::Log::HasErrors());

  // Retry brings the plane back and the run goes on.
  Tap("RetryButton");
  // A little over 3.3 s, which leaves time for the retry to finish and shows that the plane does
  // not die again straight away.
  for (int i = 0; i < 200; ++i) world.Tick(kFrame);
  EXPECT_FALSE(gm->Dead);
  EXPECT_TRUE(gm->StartGame);
  EXPECT_TRUE(plane.IsLive());
  EXPECT_NE(world.Find("GamePanel"), nullptr);
}

}  // namespace
}  // namespace game
