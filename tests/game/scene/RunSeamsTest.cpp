// Where a run's parts meet, on the whole scene: a death under a fever or a
// shield, a retry after sinking away, a magnet and its crystals, a pause and
// the magnet's hum, the continue ring and its advertisement, the plus text
// and the orbiting camera. Each part alone did what it should; these are the
// faults that only showed with two of them at once.

#include <gtest/gtest.h>

#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RecordingDevices.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/feel/RunHud.h"
#include "game/hits/BoostAndShield.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/Magnet.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/hits/Shield.h"
#include "game/menus/PauseScript.h"
#include "game/player/Flight.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/scene/Scene.h"
#include "game/services/AdsManager.h"
#include "game/services/ContinueCanvasControl.h"
#include "game/services/LocalAdNetwork.h"
#include "game/tower/ObjectPooler.h"
#include "support/FullScene.h"
#include "support/TestDoubles.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class RunSeamsTest : public FullSceneTest {
 protected:
  RunSeamsTest()
      : FullSceneTest({.loadDelay = 1, .fill = 1, .rewardedLength = 5, .interstitialCloseAfter = 3}) {}
  PaperPlaneCollisionControl* paper = nullptr;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BuildWorld(3));
    paper = refs.player->GetComponent<PaperPlaneCollisionControl>();
    ASSERT_NE(paper, nullptr);
  }
  bool Up(const char* name) {
    const engine::GameObject* o = world.Find(name);
    return o && o->IsLive();
  }
  engine::GameObject& Plane() { return *refs.player; }
  bool PlaneSeen() const {
    const engine::Renderer* look = flight::PlaneLook(*refs.player);
    return look && look->IsVisible();
  }
  // A run under way, its start halo over.
  void Play() {
    Tap("PlayButton");
    Seconds(2.5f);
    ASSERT_TRUE(gm->StartGame);
    ASSERT_FALSE(gm->Dead);
  }
  // Keeps the plane where runs start, in the view, for tests about other things.
  void Hover(float seconds) {
    for (int f = 0; f < int(seconds / kFrame + 0.5f); ++f) {
      Plane().SetLocalPosition(engine::Vec3(0));
      if (auto* body = Plane().GetComponent<engine::Rigidbody>()) body->velocity = engine::Vec3(0);
      Tick();
    }
  }
  bool APanelOfTheDeath() { return Up("GameOverPanel") || Up("ContinueCanvas"); }
  void StartFever() {
    gm->Fever = true;
    BoostAndShield::FeverMode();
  }
  // Sinks the plane out of the bottom of the view and holds it there.
  void HoldBelowTheView() { Plane().SetLocalPosition(engine::Vec3(0, -40, 0)); }
  // Frames until the plane dies, at most `limit` seconds; -1 if it does not.
  int FramesUntilDeath(float limit, bool holdBelow) {
    for (int f = 0; f < int(limit / kFrame); ++f) {
      if (gm->Dead) return f;
      if (holdBelow && Plane().ActiveSelf()) HoldBelowTheView();
      Tick();
    }
    return gm->Dead ? int(limit / kFrame) : -1;
  }
  void LetTheAdLoad() {
    Seconds(1.2f);
    ASSERT_TRUE(AdsManager::AdManagerInstance->RewardedAdLoaded());
  }
};

// "No camera sees it" comes once; under a fever it was skipped, and the plane
// fell for ever with no panel and no loss counted.
TEST_F(RunSeamsTest, APlaneOutOfViewDuringAFeverDiesWhenTheFeverEnds) {
  Play();
  StartFever();
  Tick();
  ASSERT_TRUE(gm->Fever);
  // The whole fever below the view: it keeps the plane alive.
  for (int f = 0; f < int(5.5f / kFrame); ++f) {
    HoldBelowTheView();
    Tick();
  }
  ASSERT_FALSE(PlaneSeen());
  EXPECT_FALSE(gm->Dead);
  const int frames = FramesUntilDeath(3, true);
  ASSERT_GE(frames, 0) << "the run never ended";
  EXPECT_FALSE(gm->Fever);
  EXPECT_LT(frames, int(1.0f / kFrame));  // the fever ends 6 s in, about 0.5 s from here
  EXPECT_EQ(gm->LossCounter, 1);
  EXPECT_TRUE(APanelOfTheDeath());
}

// A fever that carries the plane back into the view leaves it flying.
TEST_F(RunSeamsTest, APlaneBackInViewWhenTheFeverEndsFliesOn) {
  Play();
  StartFever();
  for (int f = 0; f < int(1.0f / kFrame); ++f) {
    HoldBelowTheView();
    Tick();
  }
  ASSERT_FALSE(PlaneSeen());
  Plane().SetLocalPosition(engine::Vec3(0));
  world.GetInput().QueueTouchPress();  // holds it up where it is seen
  Tick(2);
  ASSERT_TRUE(PlaneSeen());
  Seconds(5.5f);
  EXPECT_FALSE(gm->Fever);
  EXPECT_FALSE(gm->Dead);
}

// A death ends every protection it could not prevent, on both of its paths
// (true: with the continue offer); none is left standing into the retried or
// continued run.
class RunSeamsDeathTest : public RunSeamsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RunSeamsDeathTest, NoProtectionSurvivesTheDeathThatEndedIt) {
  const bool continueOffered = GetParam();
  if (continueOffered)
    LetTheAdLoad();
  else
    network.SetFill(0);
  Play();
  refs.player->GetComponentInChildren<Shield>()->TakeShield();
  paper->TakeLightning();
  Tick();
  ASSERT_TRUE(gm->Shield);
  ASSERT_TRUE(gm->LightningMode);
  // A mine's blast kills through the shield.
  engine::GameObject& blast = world.CreateObject("Blast");
  blast.SetTag("MineExplosion");
  paper->OnTriggerEnter(blast.AddComponent<engine::SphereCollider>());
  ASSERT_TRUE(gm->Dead);
  ASSERT_EQ(Up("ContinueCanvas"), continueOffered);
  EXPECT_FALSE(gm->Shield);
  EXPECT_FALSE(gm->LightningMode);
  EXPECT_FALSE(gm->Boost);
  EXPECT_FALSE(gm->Fever);
  if (continueOffered) {
    Tap("ContinueButton");
    ASSERT_TRUE(network.FinishShowing());
  } else {
    Seconds(0.5f);
    Tap("RetryButton");
  }
  Seconds(3.2f);
  ASSERT_FALSE(gm->Dead);
  ASSERT_TRUE(gm->StartGame);
  EXPECT_FALSE(gm->Shield);
  EXPECT_FALSE(gm->LightningMode);
  EXPECT_FALSE(Up("LightningAura"));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, RunSeamsDeathTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Continue" : "EndOfRun"; });

// The respawn once brought the plane back where it died: after sinking out of
// the view that is below it, and the retried run ended as it resumed.
TEST_F(RunSeamsTest, ARetryAfterSinkingAwayGivesAPlayableStart) {
  network.SetFill(0);  // no continue offer: the game-over panel
  Play();
  world.GetInput().QueueTouchRelease();
  ASSERT_GE(FramesUntilDeath(10, false), 0);
  ASSERT_TRUE(Up("GameOverPanel"));
  Seconds(0.5f);
  Tap("RetryButton");
  // Something of another colour where the plane reappears.
  Seconds(2.7f);
  const int other = (gm->ColorIndex + 1) % int(gm->Colors.size());
  engine::GameObject* block = ObjectPooler::Instance->SpawnFromPool(
      "StaticCubeSmall", Plane().Position(), engine::Quat(1, 0, 0, 0));
  ASSERT_NE(block, nullptr);
  block->GetComponent<engine::Renderer>()->SetMaterial(*gm->Colors[size_t(other)]);
  world.GetInput().QueueTouchPress();  // held from before the run resumes
  Seconds(0.5f);
  world.GetInput().QueueTouchRelease();
  Tick();
  ASSERT_TRUE(gm->StartGame);
  ASSERT_FALSE(gm->Dead);
  EXPECT_NEAR(Plane().LocalPosition().y, 0, 1);
  EXPECT_TRUE(PlaneSeen());
  Seconds(1);
  EXPECT_FALSE(gm->Dead);
  EXPECT_FALSE(block->ActiveSelf());  // the halo cleared it
}

// A magnet pulls crystals from its wide sphere; they chime and burst, and
// most never touched the plane's body before they had shrunk away, so they
// went uncounted. What chimes is counted, once.
TEST_F(RunSeamsTest, EveryCrystalTheMagnetPullsAndChimesIsCountedOnce) {
  Play();
  Magnet* magnet = refs.player->GetComponentInChildren<Magnet>();
  ASSERT_NE(magnet, nullptr);
  magnet->TakeMagnet();
  Hover(0.1f);
  // Only ours on the tower, so the balance shows what they gave.
  std::vector<engine::GameObject*> placed;
  world.FindAllWithTag("Crystal", placed);
  for (engine::GameObject* c : placed) c->SetActive(false);
  std::vector<const CrystalCollection*> crystals;
  const engine::Vec3 at = Plane().Position();
  // On the sliding tower, in the wide sphere: those below chase a plane the
  // tower carries them away from.
  for (const float dy : {5.5f, 3.0f, -3.5f, -4.5f, -5.5f}) {
    engine::GameObject* c = ObjectPooler::Instance->SpawnCollectibleFromPool(
        "Crystals", at + engine::Vec3(0, dy, 0), engine::Quat(1, 0, 0, 0), world.Find("Chunk1"));
    ASSERT_NE(c, nullptr);
    crystals.push_back(c->GetComponent<CrystalCollection>());
  }
  const int before = gm->TotalCrystalsCollected;
  Hover(2);
  int chimed = 0;
  for (const CrystalCollection* c : crystals) {
    chimed += c->Chimed() ? 1 : 0;
    EXPECT_EQ(c->Chimed(), c->Counted());
  }
  EXPECT_EQ(chimed, int(crystals.size()));
  EXPECT_EQ(gm->TotalCrystalsCollected - before, chimed);
}

// PauseScript's magnet source was never set: the hum played on over "Paused".
TEST_F(RunSeamsTest, APauseHoldsBothPlanesMagnetHums) {
  auto* pause = world.FindComponent<PauseScript>();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->MagnetSource, refs.player->GetComponent<PlaneMovement>()->MagnetSource);
  EXPECT_EQ(pause->WrightMagnetSource, refs.wright->GetComponent<WrightMovement>()->MagnetSource);
  ASSERT_NE(pause->MagnetSource, nullptr);
  ASSERT_NE(pause->WrightMagnetSource, nullptr);
  EXPECT_NE(pause->MagnetSource, pause->WrightMagnetSource);

  Play();
  refs.player->GetComponentInChildren<Magnet>()->TakeMagnet();
  Hover(1);
  ASSERT_TRUE(pause->MagnetSource->IsPlaying());
  pause->WrightMagnetSource->Play();  // as if the second plane hummed
  Tap("PauseButton");
  ASSERT_EQ(world.time.timeScale, 0);
  EXPECT_FALSE(pause->MagnetSource->IsPlaying());
  EXPECT_FALSE(pause->WrightMagnetSource->IsPlaying());
  Tap("ResumeButton");
  Tick();
  EXPECT_TRUE(pause->MagnetSource->IsPlaying());
}

// The hum is due 0.6 s into a magnet; a pause tapped in that very frame let
// the routine start it after the pause had held the sources, so it played on
// under "Paused" (found by the monkey).
TEST_F(RunSeamsTest, APauseInTheFrameTheHumIsDueHoldsIt) {
  auto* pause = world.FindComponent<PauseScript>();
  Play();
  Magnet* magnet = refs.player->GetComponentInChildren<Magnet>();
  magnet->TakeMagnet();
  int due = 0;
  while (!pause->MagnetSource->IsPlaying() && due < 120) {
    Hover(kFrame);
    ++due;
  }
  ASSERT_LT(due, 120);
  // Again, paused in the frame the hum comes.
  magnet->TakeMagnet();
  pause->MagnetSource->Stop();
  Hover(kFrame * float(due - 1));
  ASSERT_FALSE(pause->MagnetSource->IsPlaying());
  // The tap pauses after the frame's time was taken: its routines still run.
  Tap("PauseButton");
  ASSERT_EQ(world.time.timeScale, 0);
  EXPECT_FALSE(pause->MagnetSource->IsPlaying());
  Tap("ResumeButton");
  Tick();
  EXPECT_TRUE(pause->MagnetSource->IsPlaying());
}

// A tap on Continue in the ring's last frames: the ring, empty, closed the
// offer under the advertisement and raised "Game Over", and the granted
// continue flew on under it with live Retry and Home.
TEST_F(RunSeamsTest, TheContinueRingWaitsForTheAdvertisementItOpened) {
  LetTheAdLoad();
  Play();
  paper->ContinueCSC();
  Seconds(0.7f);  // the intro is over, the ring drains
  auto* ring = world.Find("ContinueCanvas")->GetComponent<ContinueCanvasControl>();
  ASSERT_TRUE(ring->TimerRunning);
  ring->Timer->fillAmount = 0.001f;
  Tap("ContinueButton");
  ASSERT_TRUE(network.Showing());
  Seconds(2);
  EXPECT_FALSE(Up("GameOverPanel"));
  // However it came up meanwhile, the granted continue takes it down.
  AdsManager* am = AdsManager::AdManagerInstance;
  ASSERT_NE(am->GameOverPanel, nullptr);
  EXPECT_EQ(am->GameOverPanel, ring->GameOverPanel);
  am->GameOverPanel->SetActive(true);
  ASSERT_TRUE(network.FinishShowing());
  Tick();
  EXPECT_FALSE(Up("GameOverPanel"));
  EXPECT_FALSE(Up("ContinueCanvas"));
  Seconds(3.2f);
  EXPECT_FALSE(gm->Dead);
  EXPECT_TRUE(gm->StartGame);
  EXPECT_FALSE(Up("GameOverPanel"));
  EXPECT_FALSE(Up("RetryButton"));
}

// An advertisement closed early leaves the empty ring to end the offer.
TEST_F(RunSeamsTest, AnAdvertisementClosedEarlyLetsTheEmptyRingEndTheOffer) {
  LetTheAdLoad();
  Play();
  paper->ContinueCSC();
  Seconds(0.7f);
  auto* ring = world.Find("ContinueCanvas")->GetComponent<ContinueCanvasControl>();
  ring->Timer->fillAmount = 0.001f;
  Tap("ContinueButton");
  ASSERT_TRUE(network.Showing());
  ASSERT_TRUE(network.CloseShowing());
  Tick(2);
  EXPECT_TRUE(Up("GameOverPanel"));
  EXPECT_FALSE(Up("ContinueCanvas"));
}

// The plus text's canvas stood in the world: it drifted off the tower and,
// seen from the far side of the orbit, read "1+". It is in screen space now,
// beside the plane all round the orbit.
TEST_F(RunSeamsTest, ThePlusTextStaysBesideThePlaneAllRoundTheOrbit) {
  Play();
  auto* hud = world.FindComponent<RunHud>();
  ASSERT_NE(hud, nullptr);
  ASSERT_FALSE(gm->PlusText->GetCanvas()->worldSpace);
  const engine::Vec2 screen = world.GetInput().ScreenSize();
  // A whole turn at the orbit's 75 degrees a second.
  for (int step = 0; step < 20; ++step) {
    gm->Score += 1;  // as a break does after its streak step
    gm->Streak();
    Hover(0.1f);
    const engine::Rect r = gm->PlusText->ScreenRect();
    const engine::Vec2 plane(hud->PlaneX * screen.x, (1 - hud->PlaneY) * screen.y);
    SCOPED_TRACE(step);
    EXPECT_GT(r.min.x, plane.x) << "right of the plane";
    EXPECT_LT(r.min.x - plane.x, 0.25f * screen.x) << "and close beside it";
    EXPECT_LT(std::abs(r.Center().y - plane.y), 0.15f * screen.y);
  }
}

// A death the player can see: the flash wears the colour of what killed, and
// the continue card comes up from below over its intro, so the wreck where
// the plane was stays in view for its first frames. The card's buttons
// answer from the first frame, as they always did.
TEST_F(RunSeamsTest, ADeathFlashesInTheKillersColourAndTheCardLeavesTheWreckInView) {
  LetTheAdLoad();
  Play();
  Hover(0.2f);
  auto* hud = world.FindComponent<RunHud>();
  ASSERT_NE(hud, nullptr);
  const engine::Vec2 screen = world.GetInput().ScreenSize();
  const engine::Vec2 wreck(hud->PlaneX * screen.x, (1 - hud->PlaneY) * screen.y);

  // An obstacle of a colour the plane does not wear.
  const engine::Color plane = gm->Colors[size_t(gm->ColorIndex)]->baseColor;
  engine::MaterialRef other;
  for (const auto& m : gm->Colors)
    if (!engine::ColorsEqual(m->baseColor, plane)) other = m;
  ASSERT_TRUE(other);
  engine::GameObject& obstacle = world.CreateObject("Obstacle");
  obstacle.SetTag("Obstacle");
  obstacle.SetPosition(Plane().Position());
  obstacle.AddComponent<engine::Renderer>().SetMaterial(*other);
  paper->OnTriggerEnter(obstacle.AddComponent<engine::BoxCollider>());
  ASSERT_TRUE(gm->Dead);
  ASSERT_TRUE(Up("ContinueCanvas"));
  Tick();

  engine::GameObject* flash = world.Find("DeathFlash");
  ASSERT_NE(flash, nullptr);
  const engine::Color seen = flash->GetComponent<engine::Image>()->color;
  EXPECT_NEAR(seen.x, other->baseColor.x, 1e-4f);
  EXPECT_NEAR(seen.y, other->baseColor.y, 1e-4f);
  EXPECT_NEAR(seen.z, other->baseColor.z, 1e-4f);
  EXPECT_GT(seen.w, 0.3f);

  const auto* card = world.Find("AboutImage")->GetComponent<engine::Image>();
  for (int frame = 1; frame <= 8; ++frame) {
    EXPECT_FALSE(card->ScreenRect().Contains(wreck)) << "the card covers the wreck at frame " << frame;
    Tick();
  }
  Seconds(0.5f);
  EXPECT_TRUE(card->ScreenRect().Contains(engine::Vec2(screen.x / 2, screen.y / 2)))
      << "the card is in its place once the intro is over";
}

TEST_F(RunSeamsTest, TheContinueCardsButtonAnswersFromTheFirstFrameAsBefore) {
  LetTheAdLoad();
  Play();
  paper->ContinueCSC();
  Tap("ContinueButton");  // the very next frame, while the card is still below the screen
  EXPECT_TRUE(network.Showing());
}

// Home after a death: for half a second the plane hovers again, neither dead
// nor in the demo. A boost gate it met there rushed the menu's tower, and a
// shield pick-up still flying to it raised the shield in the menu; both then
// stood into the next run.
TEST_F(RunSeamsTest, PickupsMetOnTheWayHomeGiveNothing) {
  network.SetFill(0);
  Play();
  paper->CallStopCylinder();
  Seconds(0.5f);
  Tap("HomeButton");
  ASSERT_FALSE(gm->Dead);
  ASSERT_FALSE(gm->Demo);
  ASSERT_TRUE(Plane().ActiveSelf());
  engine::GameObject& gate = world.CreateObject("Gate");
  engine::GameObject& trigger = world.CreateObject("BoostTrigger", &gate);
  trigger.SetTag("Boost");
  engine::GameObject& shield = world.CreateObject("ShieldPickup");
  shield.SetTag("Shield");
  for (engine::GameObject* o : {&trigger, &shield}) {
    engine::Collider& volume = o->AddComponent<engine::SphereCollider>();
    for (const auto& part : Plane().Components()) part->OnTriggerEnter(volume);
    for (engine::GameObject* child : Plane().Children())
      for (const auto& part : child->Components()) part->OnTriggerEnter(volume);
  }
  EXPECT_FALSE(gm->Boost);
  EXPECT_FALSE(gm->Shield);
  EXPECT_NE(gm->CylinderSpeed, 25);
  Seconds(1);
  ASSERT_TRUE(gm->Demo);
  EXPECT_FALSE(gm->Boost);
  EXPECT_FALSE(gm->Shield);
}

}  // namespace
}  // namespace game
