/*
 * Pins down when the world calls component hooks, who counts as live, how transforms and parents
 * combine, and how frame time turns into physics steps. Most tests attach Probe components, which
 * append each hook call to a shared journal, then change or tick the world and compare the journal
 * with the exact sequence expected. The WorldTest fixture points the journal at its own log for
 * the length of one test; the FrameTime tests leave it null. Many tests clear the log midway, so
 * each comparison covers only the calls made since.
 */
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Global because components are reached through the world and know nothing of the fixture. It is
// null outside a WorldTest, so every writer checks it first.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal as "<name>.<hook>".
class Probe final : public Component {
  SKY_COMPONENT(Probe)
 public:
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  void Note(const char* hook) {
    if (journal) journal->push_back(name + "." + hook);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  // The log dies with the fixture, so the pointer must not outlast it. Each test's World is a
  // local of the test body and is gone before this runs, so hooks called during its destruction
  // still find a valid log.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> log;
};

TEST_F(WorldTest, FrameRunsHooksInTheDocumentedOrder) {
  World w;
  auto& o = w.CreateObject("A");
  o.AddComponent<Probe>("a");
  // Creation and enabling happen inside AddComponent; start waits for the first tick.
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable"}));
  log.clear();
  w.Tick(0.02f);
  // A tick of 0.02 is exactly one physics step long, which is why one physics call appears, after
  // start and before the frame hooks.
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.physics", "a.frame", "a.late"}));
  log.clear();
  w.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.physics", "a.frame", "a.late"}));
}

TEST_F(WorldTest, BuildScopeHoldsCreationCallsUntilEverythingIsWired) {
  World w;
  w.BeginBuild();
  auto& a = w.CreateObject("A");
  a.AddComponent<Probe>("a");
  auto& b = w.CreateObject("B", &a);
  b.AddComponent<Probe>("b");
  EXPECT_TRUE(log.empty());
  w.EndBuild();
  // Every create comes before the first enable, so an enable hook may rely on other objects of the
  // same build having been created, children included.
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable"}));
}

TEST_F(WorldTest, LivenessIsHierarchical) {
  World w;
  auto& parent = w.CreateObject("P");
  auto& child = w.CreateObject("C", &parent);
  child.AddComponent<Probe>("c");
  log.clear();
  // Only the parent's own flag changes. The child keeps ActiveSelf true but stops being live, and
  // its disable hook runs within this call, not at the next tick.
  parent.SetActive(false);
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.IsLive());
  EXPECT_EQ(log, (std::vector<std::string>{"c.disable"}));
  EXPECT_EQ(w.Find("C"), nullptr);
  log.clear();
  w.Tick(0.02f);
  EXPECT_TRUE(log.empty()) << "inactive objects get no calls";
  parent.SetActive(true);
  EXPECT_EQ(w.Find("C"), &child);
  // Coming back brings enable alone; create is not repeated.
  EXPECT_EQ(log, (std::vector<std::string>{"c.enable"}));
}

TEST_F(WorldTest, ObjectCreatedInactiveIsCreatedAtFirstActivation) {
  World w;
  auto& o = w.CreateObject("A");
  // Switched off before the component is added, so AddComponent has to hold back both create and
  // enable until the activation below.
  o.SetActive(false);
  o.AddComponent<Probe>("a");
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable"}));
  log.clear();
  w.Tick(0.01f);
  // No physics call here: 0.01 is half a step, so none is due yet.
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.frame", "a.late"}));
}

TEST_F(WorldTest, StartRunsOnceAndOnlyWhenLive) {
  World w;
  auto& o = w.CreateObject("A");
  auto& p = o.AddComponent<Probe>("a");
  // Disabled before any tick, so the first tick must not start it and the start falls to the tick
  // after it is enabled. The later off and on of the whole object must not bring a second one.
  p.SetEnabled(false);
  w.Tick(0.01f);
  log.clear();
  p.SetEnabled(true);
  w.Tick(0.01f);
  o.SetActive(false);
  o.SetActive(true);
  w.Tick(0.01f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.start"), 1);
}

TEST_F(WorldTest, FindByNameAndTagSeesLiveObjectsOnly) {
  World w;
  auto& a = w.CreateObject("Same");
  a.SetTag("Obstacle");
  auto& b = w.CreateObject("Same");
  b.SetTag("Obstacle");
  // The first of the two namesakes is switched off, so a lookup that ignored liveness would return
  // it instead of b.
  a.SetActive(false);
  EXPECT_EQ(w.Find("Same"), &b);
  EXPECT_EQ(w.FindWithTag("Obstacle"), &b);
  std::vector<GameObject*> all;
  a.SetActive(true);
  w.FindAllWithTag("Obstacle", all);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(w.Find("Missing"), nullptr);
}

TEST_F(WorldTest, InstantiateNamesTheCopyAndPlacesIt) {
  World w;
  auto& parent = w.CreateObject("Parent");
  parent.SetPosition({10, 0, 0});
  // A template pairs a name with a builder that makes the objects in the given world and returns
  // their root; Instantiate then names, places and parents that root.
  ObjectTemplate t{"QorRagdoll", [](World& world) -> GameObject& {
                     auto& root = world.CreateObject("QorRagdoll");
                     root.AddComponent<Probe>("r");
                     world.CreateObject("Part", &root);
                     return root;
                   }};
  // The position is in world space, not relative to the parent. With the parent at (10, 0, 0),
  // unrotated and unscaled, (1, 2, 3) becomes the local position (-9, 2, 3).
  GameObject& copy = w.Instantiate(t, {1, 2, 3}, EulerDeg(0, 90, 0), &parent);
  EXPECT_EQ(copy.Name(), "QorRagdoll(Clone)");
  EXPECT_EQ(copy.Parent(), &parent);
  EXPECT_NEAR(glm::distance(copy.Position(), Vec3(1, 2, 3)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(copy.LocalPosition(), Vec3(-9, 2, 3)), 0, 1e-5);
  ASSERT_EQ(copy.Children().size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"r.create", "r.enable"})) << "created once placed";
  EXPECT_EQ(w.Find("QorRagdoll(Clone)"), &copy);
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrame) {
  World w;
  auto& victim = w.CreateObject("Victim");
  victim.AddComponent<Probe>("v");
  struct Killer final : Component {
    SKY_COMPONENT(Killer)
   public:
    GameObject* target = nullptr;
    bool sawTargetAfterDestroy = false;
    void OnFrame() override {
      if (!target) return;
      GetWorld().Destroy(*target);
      // Looked up straight after Destroy in the same hook, the victim must still be found; it goes
      // only once the frame is over.
      sawTargetAfterDestroy = GetWorld().Find("Victim") != nullptr;
      // Cleared because the object is gone after this frame and the pointer would dangle in the
      // next.
      target = nullptr;
    }
  };
  auto& k = w.CreateObject("K").AddComponent<Killer>();
  k.target = &victim;
  w.Tick(0.01f);
  EXPECT_TRUE(k.sawTargetAfterDestroy);
  EXPECT_EQ(w.Find("Victim"), nullptr);
  EXPECT_EQ(log.back(), "v.destroy");
  EXPECT_EQ(w.Objects().size(), 1u);
}

TEST_F(WorldTest, EveryObjectDestroyedInAFrameGoes) {
  World w;
  struct SelfDestruct final : Component {
    SKY_COMPONENT(SelfDestruct)
   public:
    void OnFrame() override { GetWorld().Destroy(Object()); }
  };
  // Each object asks for its own removal while the frame hooks are being run, and each has a child
  // that must go with it. Removing at once would disturb the pass and could skip neighbours.
  for (int i = 0; i < 5; ++i) {
    auto& o = w.CreateObject("Doomed");
    o.AddComponent<SelfDestruct>();
    w.CreateObject("Child", &o);
  }
  w.Tick(0.01f);
  w.Tick(0.01f);
  EXPECT_EQ(w.Find("Doomed"), nullptr);
  EXPECT_TRUE(w.Objects().empty());
}

TEST_F(WorldTest, WorldTransformFollowsTheParent) {
  World w;
  auto& rig = w.CreateObject("Rig");
  auto& plane = w.CreateObject("Plane", &rig);
  plane.SetLocalPosition({0, 0, 5});
  rig.SetLocalRotation(EulerDeg(0, 90, 0));
  // A 90 degree turn about y carries +z onto +x, so the local offset (0, 0, 5) ends up at (5, 0,
  // 0).
  EXPECT_NEAR(glm::distance(plane.Position(), Vec3(5, 0, 0)), 0, 1e-5);
  rig.SetLocalPosition({0, 3, 0});
  EXPECT_NEAR(glm::distance(plane.Position(), Vec3(5, 3, 0)), 0, 1e-5);
  plane.SetPosition({5, 7, 0});
  // Setting a world position solves for the local one: (5, 7, 0) less the rig's (0, 3, 0) is (5,
  // 4, 0), and undoing the turn gives (0, 4, 5).
  EXPECT_NEAR(glm::distance(plane.LocalPosition(), Vec3(0, 4, 5)), 0, 1e-5);
  // Detaching keeps the world position, so the local one has to be rewritten.
  plane.SetParent(nullptr);
  EXPECT_NEAR(glm::distance(plane.Position(), Vec3(5, 7, 0)), 0, 1e-5);
}

// Behaviours with only some of the frame's hooks, between full ones: each
// hook still reaches, in creation order, exactly the classes that have it,
// frame after frame, also after objects come and go (the lists are rebuilt).
class FrameOnly final : public Component {
  SKY_COMPONENT(FrameOnly)
 public:
  void OnFrame() override {
    if (journal) journal->push_back("frameOnly.frame");
  }
};
class LateOnly final : public Component {
  SKY_COMPONENT(LateOnly)
 public:
  void OnLateFrame() override {
    if (journal) journal->push_back("lateOnly.late");
  }
};
// Sits among the others to show that a class without hooks neither gets calls nor upsets the order
// of those around it.
class NoHooks final : public Component {
  SKY_COMPONENT(NoHooks)
};

TEST_F(WorldTest, EachFrameHookReachesTheClassesThatHaveItInOrder) {
  World w;
  w.CreateObject("a").AddComponent<Probe>("a");
  w.CreateObject("f").AddComponent<FrameOnly>();
  w.CreateObject("n").AddComponent<NoHooks>();
  w.CreateObject("l").AddComponent<LateOnly>();
  GameObject& late = w.CreateObject("b");
  late.AddComponent<Probe>("b");
  // Each hook finishes for all objects before the next begins: both physics calls, then the frame
  // calls, then the late ones, not object by object.
  const std::vector<std::string> frame = {"a.physics", "b.physics", "a.frame", "frameOnly.frame",
                                          "b.frame",   "a.late",    "lateOnly.late", "b.late"};
  w.Tick(0.02f);  // starts
  for (int i = 0; i < 5; ++i) {
    log.clear();
    w.Tick(0.02f);
    EXPECT_EQ(log, frame) << "frame " << i;
  }
  // Switched off and on again, and a new one: the lists are rebuilt.
  late.SetActive(false);
  // Cleared after the switch, since SetActive itself writes b.disable.
  log.clear();
  w.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.physics", "a.frame", "frameOnly.frame", "a.late",
                                           "lateOnly.late"}));
  late.SetActive(true);
  w.CreateObject("f2").AddComponent<FrameOnly>();
  w.Tick(0.02f);
  // Drops b.enable and the calls of the tick in between, leaving one settled frame to compare.
  log.clear();
  w.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.physics", "b.physics", "a.frame", "frameOnly.frame",
                                           "b.frame", "frameOnly.frame", "a.late", "lateOnly.late",
                                           "b.late"}));
}

TEST(FrameTime, ClampsTheFrameAndScalesIt) {
  World w;
  w.Tick(0.5f);
  // A 0.5 s frame is cut to 0.1 s, so one long stall cannot make the game leap ahead.
  EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 0.1f);
  w.time.timeScale = 0.5f;
  w.Tick(0.04f);
  EXPECT_FLOAT_EQ(w.time.deltaTime, 0.02f);
  // The clamped first frame counts in full and the second at half: 0.1 + 0.04 * 0.5 = 0.12.
  // Unscaled time adds 0.1 + 0.04 = 0.14.
  EXPECT_NEAR(w.time.time, 0.12, 1e-6);
  EXPECT_NEAR(w.time.unscaledTime, 0.14, 1e-6);
  EXPECT_EQ(w.time.frameCount, 2);
}

TEST(FrameTime, PhysicsStepsFollowScaledTime) {
  World w;
  struct Counter final : Component {
    SKY_COMPONENT(Counter)
   public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
  };
  auto& c = w.CreateObject("C").AddComponent<Counter>();
  for (int i = 0; i < 60; ++i) w.Tick(1.0f / 60);
  // Sixty ticks make one second, and 50 steps of 0.02 s fit in it. A tick of 1/60 s is shorter
  // than a step, so the remainder has to carry over between ticks or no step would ever run.
  EXPECT_EQ(c.steps, 50);
  w.time.timeScale = 0;
  for (int i = 0; i < 60; ++i) w.Tick(1.0f / 60);
  EXPECT_EQ(c.steps, 50) << "a time scale of 0 runs no step";
}

}  // namespace
}  // namespace engine
