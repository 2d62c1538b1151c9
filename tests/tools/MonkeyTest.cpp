// The monkey's checkers catch what they are for: each invariant, given a
// planted fault, fails at that frame and names the seed; a seed replays the
// same run; a clean stretch of play passes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/menus/UIManager.h"
#include "game/player/PlaneMovement.h"
#include "game/player/PlaneSwitch.h"
#include "game/services/AdsManager.h"
#include "game/tower/ObjectPooler.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/MonkeyContext.h"

namespace monkey {
namespace {

// Late enough that the first checks after the launch have taken their baselines. A fault planted
// before them would become the baseline: an extra pool copy would count as built in.
constexpr int64_t kPlantFrame = 240;

game::GameManager& Manager() {
  return *game::GameManager::ManagerInstance;
}

// The run state of a run being played, the paper plane flying in it.
void InPlay() {
  game::GameManager& gm = Manager();
  gm.Demo = gm.Dead = gm.Restart = gm.EarlyRestart = gm.Boost = gm.Fever = false;
  gm.StartGame = true;
  game::PlaneMovement& pm = *game::PlaneMovement::instance;
  pm.Object().SetActive(true);
  if (pm.PlaneRenderer) pm.PlaneRenderer->SetEnabled(true);
}

// Waits so long that it stays live for the whole run, and so stays in RoutineCount.
engine::Routine Forever() {
  co_await engine::Component::Wait(1e9f);
}

// The invariant must equal the name in the invariant table letter for letter, as both tests below
// compare the text.
struct Plant {
  const char* invariant;
  void (*plant)(Context&);
  int64_t after = 0;  // frames the checker may take to be sure
};

const Plant kPlants[] = {
    {"ColorIndex in the palette",
     [](Context&) { Manager().ColorIndex = int(Manager().Colors.size()); }},
    {"ObstacleRestraint 0..13", [](Context&) { Manager().ObstacleRestraint = -5; }},
    {"DifficultyTier 0..14", [](Context&) { Manager().DifficultyTier = 15; }},
    {"score, streak and stage sane", [](Context&) { Manager().ScoreMultiplier = 0; }},
    {"crystal balance", [](Context&) { Manager().TotalCrystalsCollected += 5; }},
    {"positions and speeds finite",
     [](Context&) {
       game::PlaneMovement::instance->Object().SetPosition(engine::Vec3(0, NAN, 8));
     }},
    {"planes on the orbit ring",
     [](Context&) {
       engine::GameObject& p = game::PlaneMovement::instance->Object();
       p.SetPosition(p.Position() * 1.5f);
     }},
    {"pools never grow",
     [](Context& c) {
       game::ObjectPooler::Instance->PoolDictionary.begin()->second.PushBack(
           &c.world->CreateObject("Extra"));
     }},
    {"live objects bounded",
     [](Context& c) {
       for (int i = 0; i < 500; ++i) c.world->CreateObject("Leak");
     }},
    {"routines bounded",
     [](Context& c) {
       for (int i = 0; i < 300; ++i) c.world->StartRoutine(Manager(), Forever());
     }},
    {"gift cooldown 0..300 s",
     [](Context&) { game::AdsManager::AdManagerInstance->TimeRemaining = 301; }},
    {"gift timer counts while a cooldown is left",
     [](Context&) {
       game::AdsManager& ads = *game::AdsManager::AdManagerInstance;
       ads.TimeRemaining = 100;
       ads.TimerRunning = false;
     }},
    {"never stuck",
     [](Context& c) {
       for (engine::UIElement* e : c.world->uiElements)
         if (dynamic_cast<engine::Canvas*>(e)) e->Object().SetActive(false);
     },
     600},
    {"run state one of seven",
     [](Context&) {
       Manager().Demo = true;
       Manager().StartGame = true;
     }},
    {"worn texture owned or free",
     [](Context& c) {
       // What a preview left in "LastTexture" would put on: a texture nobody bought.
       auto* ps = static_cast<const game::PlaneSwitch*>(c.planeSwitch);
       ps->PlaneRenderer->GetMaterial().SetTexture("_BaseMap", ps->PlaneTextures.back());
       ps->WrightRenderer->GetMaterial().SetTexture("_BaseMap", ps->PlaneTextures.back());
     }},
    // A run whose plane sank out of the view with nothing left to kill it:
    // 30 frames of play allowed. The pause is put away and out of reach, so
    // the monkey can neither stand time still nor leave through the pause
    // panel's Home while the frames are counted.
    {"a run ends once the plane is out of view",
     [](Context& c) {
       game::PlaneMovement& pm = *game::PlaneMovement::instance;
       InPlay();
       c.world->time.timeScale = 1;
       for (const char* name : {"PausePanel", "PauseButton"})
         if (engine::GameObject* o = c.world->Find(name)) o->SetActive(false);
       pm.Object().GetComponent<game::PaperPlaneCollisionControl>()->SetEnabled(false);
       pm.Object().SetLocalPosition(engine::Vec3(0, -100, 0));
       if (pm.Rigid) pm.Rigid->isKinematic = true;
     },
     30},
    {"protections only with their effects", [](Context&) { Manager().Shield = true; }},
    {"no death panel over play",
     [](Context& c) {
       InPlay();
       for (const auto& o : c.world->Objects())
         if (o->Name() == "ContinueCanvas")
           for (engine::GameObject* up = o.get(); up; up = up->Parent()) up->SetActive(true);
     }},
    // The card left up over the menu, as a plane sent home from a live run
    // that then died of leaving the view left it.
    {"no game-over card in the menu",
     [](Context& c) {
       Manager().Demo = true;
       Manager().StartGame = false;
       for (const auto& o : c.world->Objects())
         if (o->Name() == "GameOverPanel")
           for (engine::GameObject* up = o.get(); up; up = up->Parent()) up->SetActive(true);
     }},
    // A crystal taken that never reached the counters.
    {"every chiming crystal counted once",
     [](Context& c) {
       for (const auto& o : c.world->Objects())
         if (auto* k = o->GetComponent<game::CrystalCollection>(); k && !k->Counted()) {
           k->TakeCount();
           return;
         }
     }},
    {"a pause holds the run's loops",
     [](Context& c) {
       c.world->time.timeScale = 0;
       game::PlaneMovement::instance->MagnetSource->Play();
     }},
    // A name a path cannot hold: its '/' reads as a parent.
    {"every button has a path that finds it",
     [](Context& c) {
       for (engine::UIElement* e : c.world->uiElements)
         if (auto* b = dynamic_cast<engine::Button*>(e); b && b->IsLive() && b->interactable) {
           b->Object().SetName(b->Object().Name() + "/Copy");
           return;
         }
     }},
    // A sound switch bound to its flag but not to the mixer.
    {"switches show the settings",
     [](Context& c) {
       game::UIManager* ui = c.world->FindComponent<game::UIManager>();
       ui->Audio = !ui->Audio;
     }},
};

TEST(MonkeyTest, EveryInvariantHasAPlantedFault) {
  for (const Invariant& inv : Invariants()) {
    bool found = false;
    for (const Plant& p : kPlants) found |= std::string(p.invariant) == inv.name;
    EXPECT_TRUE(found) << "no planted fault shows that \"" << inv.name << "\" can fail";
  }
}

// The 60 spare frames let a late catch show up as a wrong frame number instead of as no failure.
TEST(MonkeyTest, APlantedFaultIsCaughtAtItsFrameWithTheSeed) {
  for (const Plant& p : kPlants) {
    Options o;
    o.seed = 7;
    o.frames = kPlantFrame + p.after + 60;
    o.plantFrame = kPlantFrame;
    o.plant = p.plant;
    const Result r = monkey::Run(o);
    ASSERT_TRUE(r.failed) << p.invariant;
    EXPECT_EQ(*r.failed, p.invariant);
    EXPECT_EQ(r.failedFrame, kPlantFrame + p.after) << p.invariant;
    const std::string report = FailureReport(o, r);
    EXPECT_NE(report.find("seed 7 frame " + std::to_string(kPlantFrame + p.after)),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("--seed 7"), std::string::npos) << report;
  }
}

// FailureReport reads the failed name, which is fine here because gtest evaluates the streamed
// message only when the assertion fails.
TEST(MonkeyTest, ASeedReplaysTheSameRun) {
  Options o;
  o.seed = 11;
  o.frames = 30000;
  const Result a = monkey::Run(o);
  const Result b = monkey::Run(o);
  ASSERT_FALSE(a.failed) << FailureReport(o, a);
  EXPECT_EQ(a.digest, b.digest);
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.relaunches, b.relaunches);
  // A different seed must change the digest, or equal digests above would prove nothing.
  o.seed = 12;
  EXPECT_NE(monkey::Run(o).digest, a.digest);
}

// At the default 60 frames a second this is 1000 simulated seconds. Events other than "nothing"
// weigh 1007 in 10,000, so about 6042 are expected and the floor of 3000 leaves wide room.
TEST(MonkeyTest, PlaysRunsAndRelaunches) {
  Options o;
  o.seed = 3;
  o.frames = 60000;
  const Result r = monkey::Run(o);
  ASSERT_FALSE(r.failed) << FailureReport(o, r);
  EXPECT_EQ(r.frames, 60000);
  EXPECT_GT(r.runsStarted, 3);
  EXPECT_GT(r.relaunches, 3);
  EXPECT_GT(r.events, 3000);
}

}  // namespace
}  // namespace monkey
