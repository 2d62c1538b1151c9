// Who hears which contact, and when: pair rules, trigger and solid events,
// the enter / stay / exit sequence, and handlers that switch things off
// while the step is delivering.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {
namespace {

// One Tick of this length makes one physics step; a Tick of twice the length makes two, which the
// destroy-in-a-frame test relies on.
constexpr float kStep = 0.02f;

// Writes every contact it hears as "<Hook>:<other object>"; an optional
// reaction runs after the note, as a game handler would.
class Recorder final : public Component {
  SKY_COMPONENT(Recorder)
 public:
  // Entries stay in order of arrival. The list dies with the component, so a test that destroys
  // the recorder's object has to keep its own copy elsewhere.
  std::vector<std::string> heard;
  // Empty unless a test sets it; Note checks for that before calling.
  std::function<void(const std::string& hook, Collider& other)> react;

  void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter(Collider& o) override { Note("CollisionEnter", o); }
  void OnCollisionStay(Collider& o) override { Note("CollisionStay", o); }
  void OnCollisionExit(Collider& o) override { Note("CollisionExit", o); }
  // Matches whole entries, hook and name together, so "TriggerEnter:A" does not count
  // "TriggerEnter:AB".
  int Count(const std::string& entry) const {
    return int(std::count(heard.begin(), heard.end(), entry));
  }

 private:
  // The other object's name is copied before the reaction runs, since a reaction may destroy that
  // object at once.
  void Note(const char* hook, Collider& other) {
    heard.push_back(std::string(hook) + ":" + other.Object().Name());
    if (react) react(hook, other);
  }
};

using Heard = std::vector<std::string>;

class ContactsTest : public ::testing::Test {
 protected:
  // A sphere on a new object; with a body it is a resting body (no gravity),
  // moved by hand between steps.
  SphereCollider& Ball(const char* name, Vec3 at, bool body, bool trigger = false,
                       GameObject* parent = nullptr) {
    auto& o = w.CreateObject(name, parent);
    o.SetPosition(at);
    if (body) {
      auto& rb = o.AddComponent<Rigidbody>();
      rb.useGravity = false;
    }
    // Colliders get their serial as they are added, so the order of Ball calls in a test decides
    // which pair goes out first and which side hears first.
    auto& c = o.AddComponent<SphereCollider>();
    c.isTrigger = trigger;
    return c;
  }
  // Adds a new recorder at each call, so call it once per object and keep the reference.
  static Recorder& Rec(Collider& c) { return c.Object().AddComponent<Recorder>(); }
  // gtest builds a new fixture for each test, so no contact carries over. Tests that loop over
  // cases make a World per case for the same reason.
  World w;
};

// Which body owns a collider is found by a walk up its ancestors that the
// step keeps until the chain or a fate changes: a body gained above it, or a
// new parent with a body, counts at the next step.
TEST_F(ContactsTest, ABodyThatAppearsAboveAColliderCountsAtTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(GameObject& holder, GameObject& carrier, GameObject& dock)> change;
  };
  const Case cases[] = {
      {"the holder gains a body", [](GameObject& h, GameObject&, GameObject&) {
         // The body lands one level above Carrier's collider, so the walk up from that collider
         // now ends at a body.
         h.AddComponent<Rigidbody>().useGravity = false;
       }},
      {"the carrier moves under a body", [](GameObject&, GameObject& c, GameObject& d) {
         // Holder and dock were never placed apart, so Carrier keeps its distance to the target
         // and only its ownership changes.
         c.SetParent(&d, false);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World world;
    // A static ball, and a second one two levels down under no body: a pair
    // of two static colliders is never tested.
    auto& target = world.CreateObject("Target");
    target.AddComponent<SphereCollider>();
    Recorder& rec = target.AddComponent<Recorder>();
    auto& holder = world.CreateObject("Holder");
    auto& carrier = world.CreateObject("Carrier", &holder);
    carrier.SetLocalPosition({0.5f, 0, 0});
    carrier.AddComponent<SphereCollider>().isTrigger = true;
    auto& dock = world.CreateObject("Dock");
    dock.AddComponent<Rigidbody>().useGravity = false;
    // Several steps without a body let the step settle on "no owner" for Carrier's collider; the
    // change below must then undo that kept answer.
    for (int i = 0; i < 3; ++i) world.Tick(kStep);
    EXPECT_TRUE(rec.heard.empty()) << "two static colliders";
    k.change(holder, carrier, dock);
    world.Tick(kStep);
    world.Tick(kStep);
    // The second step after the change would show a repeated Enter. Only the Enter is counted, so
    // a Stay in the list does no harm.
    EXPECT_EQ(rec.Count("TriggerEnter:Carrier"), 1) << ::testing::PrintToString(rec.heard);
  }
}

TEST_F(ContactsTest, PairRules) {
  struct Case {
    const char* name;
    // sameBody parents B under A, and layerOff turns off contacts between the two colliders'
    // layers; the other two flags give each object a body of its own.
    bool aBody, bBody, sameBody, layerOff;
    bool expect;
  };
  const Case cases[] = {
      {"body vs static", true, false, false, false, true},
      {"static vs body", false, true, false, false, true},
      {"body vs body", true, true, false, false, true},
      {"static vs static", false, false, false, false, false},
      {"same body", true, false, true, false, false},
      {"layers off", true, false, false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World world;
    auto& a = world.CreateObject("A");
    if (k.aBody) a.AddComponent<Rigidbody>().useGravity = false;
    // The same-body case puts B under A, so A's body owns both volumes.
    auto& b = world.CreateObject("B", k.sameBody ? &a : nullptr);
    if (k.bBody) b.AddComponent<Rigidbody>().useGravity = false;
    b.SetPosition({0.5f, 0, 0});
    auto& ca = a.AddComponent<SphereCollider>();
    auto& cb = b.AddComponent<SphereCollider>();
    if (k.layerOff) {
      ca.layer = 4;
      cb.layer = 7;
      // The layers are named in the opposite order to the colliders, A being on 4 and B on 7, so
      // the setting has to hold both ways round.
      world.GetPhysics().SetLayerCollision(7, 4, false);
    }
    auto& ra = a.AddComponent<Recorder>();
    auto& rb = b.AddComponent<Recorder>();
    world.Tick(kStep);
    // Counts pairs, not events: one touching pair gives a count of 1 although both sides hear an
    // Enter.
    EXPECT_EQ(world.GetPhysics().ContactCount(), k.expect ? 1u : 0u);
    EXPECT_EQ(ra.heard, k.expect ? Heard{"CollisionEnter:B"} : Heard{});
    EXPECT_EQ(rb.heard, k.expect ? Heard{"CollisionEnter:A"} : Heard{});
  }
}

TEST_F(ContactsTest, ATriggerOnEitherSideMakesTriggerEvents) {
  struct Case {
    bool aTrigger, bTrigger;
    const char* expect;
  };
  const Case cases[] = {{false, false, "CollisionEnter:B"},
                        {true, false, "TriggerEnter:B"},
                        {false, true, "TriggerEnter:B"},
                        {true, true, "TriggerEnter:B"}};
  for (const Case& k : cases) {
    World world;
    auto& a = world.CreateObject("A");
    // A always has the body, so each of the four pairs is tested and only the trigger flags decide
    // the kind of event.
    a.AddComponent<Rigidbody>().useGravity = false;
    a.AddComponent<SphereCollider>().isTrigger = k.aTrigger;
    auto& ra = a.AddComponent<Recorder>();
    auto& b = world.CreateObject("B");
    b.AddComponent<BoxCollider>().isTrigger = k.bTrigger;
    world.Tick(kStep);
    // There is no trace scope here, so the two flags are printed instead: "01" means that only B
    // was a trigger.
    EXPECT_EQ(ra.heard, Heard{k.expect}) << k.aTrigger << k.bTrigger;
  }
}

TEST_F(ContactsTest, EnterStayExitAcrossSteps) {
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  // Five units above the plane's start, out of reach until the plane is moved by hand.
  auto& gate = Ball("Gate", {0, 5, 0}, false, true);
  Recorder& rp = Rec(plane);
  Recorder& rg = Rec(gate);
  w.Tick(kStep);
  EXPECT_TRUE(rp.heard.empty());
  // Half a unit from the gate. The three steps that follow give one Enter and two Stays.
  plane.Object().SetPosition({0, 4.5f, 0});
  w.Tick(kStep);
  w.Tick(kStep);
  w.Tick(kStep);
  // Five units past the gate. The first step here gives the Exit; the second shows that nothing
  // follows it.
  plane.Object().SetPosition({0, 10, 0});
  w.Tick(kStep);
  w.Tick(kStep);
  EXPECT_EQ(rp.heard, (Heard{"TriggerEnter:Gate", "TriggerStay:Gate", "TriggerStay:Gate",
                             "TriggerExit:Gate"}));
  EXPECT_EQ(rg.heard, (Heard{"TriggerEnter:Plane", "TriggerStay:Plane", "TriggerStay:Plane",
                             "TriggerExit:Plane"}));
  EXPECT_EQ(w.GetPhysics().ContactCount(), 0u);
}

TEST_F(ContactsTest, BothSidesHearTheRightOther) {
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  auto& crystal = Ball("Crystal", {0.5f, 0, 0}, false, true);
  // Neither the mine nor the crystal has a body, so their own pair is never tested and each of
  // them hears the plane alone.
  auto& mine = Ball("Mine", {-0.5f, 0, 0}, false);
  Recorder& rp = Rec(plane);
  Recorder& rc = Rec(crystal);
  Recorder& rm = Rec(mine);
  w.Tick(kStep);
  // Pairs go out in serial order: the plane's collider came first.
  EXPECT_EQ(rp.heard, (Heard{"TriggerEnter:Crystal", "CollisionEnter:Mine"}));
  EXPECT_EQ(rc.heard, Heard{"TriggerEnter:Plane"});
  EXPECT_EQ(rm.heard, Heard{"CollisionEnter:Plane"});
}

TEST_F(ContactsTest, EventsGoToTheCollidersOwnObjectOnly) {
  // The plane's body sits on the parent; its collection radius is a child.
  auto& plane = w.CreateObject("Plane");
  plane.AddComponent<Rigidbody>().useGravity = false;
  Recorder& parentEars = plane.AddComponent<Recorder>();
  // A child of the plane without a body of its own: the parent's body owns it, which is what lets
  // it meet the static crystal.
  auto& radius = Ball("PlaneRadius", {0, 0, 0}, false, true, &plane);
  Recorder& radiusEars = Rec(radius);
  auto& crystal = Ball("Crystal", {0.8f, 0, 0}, false, true);
  Recorder& crystalEars = Rec(crystal);
  w.Tick(kStep);
  // Owning the body is not enough to be told; the parent has no collider, so its recorder stays
  // empty.
  EXPECT_TRUE(parentEars.heard.empty());
  EXPECT_EQ(radiusEars.heard, Heard{"TriggerEnter:Crystal"});
  // The crystal is handed the child's collider, so it sees the name PlaneRadius and not Plane.
  EXPECT_EQ(crystalEars.heard, Heard{"TriggerEnter:PlaneRadius"});
}

TEST_F(ContactsTest, AHandlerSwitchingTheOtherOffSilencesIt) {
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  auto& pickUp = Ball("PickUp", {0.5f, 0, 0}, false, true);
  auto& wingman = Ball("Wingman", {0.9f, 0, 0}, true);  // touches both
  Recorder& rp = Rec(plane);
  Recorder& ru = Rec(pickUp);
  Recorder& rw = Rec(wingman);
  rp.react = [](const std::string& hook, Collider& other) {
    // Only trigger hooks switch anything off, so the wingman, met through a solid contact, stays
    // in play.
    if (hook == "TriggerEnter") other.Object().SetActive(false);
  };
  w.Tick(kStep);
  EXPECT_EQ(rp.heard, (Heard{"TriggerEnter:PickUp", "CollisionEnter:Wingman"}));
  // The plane heard first and switched the pick-up off before its turn, so the pick-up is not told
  // even of the pair being delivered.
  EXPECT_TRUE(ru.heard.empty());
  // The wingman's pair with the pick-up came later in the same step: dropped.
  EXPECT_EQ(rw.heard, Heard{"CollisionEnter:Plane"});
  w.Tick(kStep);
  w.Tick(kStep);
  EXPECT_EQ(rp.Count("TriggerEnter:PickUp"), 1);
  // Switching an object off ends its pairs silently: the plane gets no Exit in either of the two
  // later steps.
  EXPECT_EQ(rp.Count("TriggerExit:PickUp"), 0);
  EXPECT_EQ(rp.Count("CollisionStay:Wingman"), 2);
  EXPECT_EQ(rw.heard,
            (Heard{"CollisionEnter:Plane", "CollisionStay:Plane", "CollisionStay:Plane"}));
  EXPECT_TRUE(ru.heard.empty());

  // Back in play while still overlapping: a fresh Enter on both pairs.
  rp.react = nullptr;
  pickUp.Object().SetActive(true);
  w.Tick(kStep);
  // One Enter from the first step and one from now. The wingman counts only 1, since its first
  // pair with the pick-up was dropped.
  EXPECT_EQ(rp.Count("TriggerEnter:PickUp"), 2);
  EXPECT_EQ(rw.Count("TriggerEnter:PickUp"), 1);
  EXPECT_EQ(ru.heard, (Heard{"TriggerEnter:Plane", "TriggerEnter:Wingman"}));
}

TEST_F(ContactsTest, AnEventThatStartedReachesTheSecondSideEvenIfTheFirstLeaves) {
  // The pick-up's collider has the lower serial, so it hears first and
  // switches itself off; the plane must still count it.
  auto& pickUp = Ball("PickUp", {0.5f, 0, 0}, false, true);
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  Rec(pickUp).react = [&pickUp](const std::string&, Collider&) {
    pickUp.Object().SetActive(false);
  };
  Recorder& rp = Rec(plane);
  w.Tick(kStep);
  // The plane is still active and so is told, unlike the pick-up in the test above, where the side
  // switched off was the one still waiting to hear.
  EXPECT_EQ(rp.heard, Heard{"TriggerEnter:PickUp"});
  // The pick-up is off by now, so this step adds neither a Stay nor an Exit.
  w.Tick(kStep);
  EXPECT_EQ(rp.heard, Heard{"TriggerEnter:PickUp"});
}

TEST_F(ContactsTest, HandlersThatDestroyOrDisableDuringDeliveryAreSafe) {
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  auto& a = Ball("A", {0.5f, 0, 0}, false, true);
  auto& b = Ball("B", {-0.5f, 0, 0}, false, true);
  auto& c = Ball("C", {0, 0.5f, 0}, false, true);
  Recorder& rp = Rec(plane);
  rp.react = [&](const std::string& hook, Collider& other) {
    // Lets the handler act on an Enter only. Without it the Stay for A in the second step would
    // reach for B again, after its object has gone.
    if (hook != "TriggerEnter") return;
    if (&other == &a) {
      // A's pair goes out first, as A has the lowest serial of the three. The pairs with B and C
      // are still waiting in the same delivery and must be dropped.
      w.Destroy(b.Object());
      // Switches off the collider alone; its object stays active, a different path from SetActive.
      c.SetEnabled(false);
    }
  };
  w.Tick(kStep);
  EXPECT_EQ(rp.heard, Heard{"TriggerEnter:A"});
  // Of the three pairs found in this step only the one with A is left.
  EXPECT_EQ(w.GetPhysics().ContactCount(), 1u);
  w.Tick(kStep);
  EXPECT_EQ(rp.heard, (Heard{"TriggerEnter:A", "TriggerStay:A"}));
  c.SetEnabled(true);
  w.Tick(kStep);
  // C's first pair was dropped before anyone heard of it, so this is the only Enter the plane gets
  // for it.
  EXPECT_EQ(rp.Count("TriggerEnter:C"), 1);
}

TEST_F(ContactsTest, AnObjectDestroyedByAHandlerTouchesNothingMoreThatFrame) {
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  auto& crystal = Ball("Crystal", {0.5f, 0, 0}, false, true);
  // Reaches the crystal (and the plane) only in the frame's second step.
  auto& wingman = Ball("Wingman", {2.6f, 0, 0}, true);
  // At 50 units a second and 0.02 seconds a step it moves 1 unit per step: from 2.6 to 1.6, then
  // to 0.6, where it reaches both others.
  wingman.AttachedBody()->velocity = Vec3(-50, 0, 0);
  Recorder& rp = Rec(plane);
  Recorder& rw = Rec(wingman);
  Heard crystalHeard;  // the crystal's recorder goes with it
  Rec(crystal).react = [&crystalHeard](const std::string& hook, Collider& other) {
    crystalHeard.push_back(hook + ":" + other.Object().Name());
  };
  rp.react = [this](const std::string& hook, Collider& other) {
    // Inside a frame the destroy waits for the frame's end, so the crystal still exists during the
    // second step, yet it must take part in no contact there.
    if (hook == "TriggerEnter") w.Destroy(other.Object());
  };
  w.Tick(2 * kStep);  // two steps; the crystal goes at the frame's end
  EXPECT_EQ(rp.heard, (Heard{"TriggerEnter:Crystal", "CollisionEnter:Wingman"}));
  EXPECT_EQ(crystalHeard, Heard{"TriggerEnter:Plane"});
  // At 0.6 the wingman overlaps the crystal's place at 0.5 as well, so an Enter for the crystal
  // would show up here if it still counted.
  EXPECT_EQ(rw.heard, Heard{"CollisionEnter:Plane"});
  EXPECT_EQ(w.Find("Crystal"), nullptr);
}

TEST_F(ContactsTest, DestroyingOutsideAFrameWhileDeliveringIsSafe) {
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  auto& a = Ball("A", {0.5f, 0, 0}, false, true);
  auto& b = Ball("B", {-0.5f, 0, 0}, false, true);
  Recorder& rp = Rec(plane);
  Rec(a);
  Rec(b);
  // Taken before delivery, because the handler runs after colliders may have gone and must not go
  // through `b` to find the object.
  GameObject& bObject = b.Object();
  rp.react = [&](const std::string&, Collider& other) {
    w.Destroy(other.Object());  // not in a frame: at once
    // Looks B up by name first, so the object is destroyed once only. `other` is not used after
    // the line above, as its collider is already gone.
    if (w.Find("B")) w.Destroy(bObject);
  };
  // Runs detection and delivery directly instead of through Tick, so no frame is open and Destroy
  // acts at once, in the middle of the delivery.
  w.GetPhysics().DetectAndDeliver();
  // A's Enter removes both A and B, so B's waiting pair has to be dropped without touching the
  // freed collider.
  EXPECT_EQ(rp.heard, Heard{"TriggerEnter:A"});
  EXPECT_EQ(w.GetPhysics().ContactCount(), 0u);
  // Only the plane's collider is left in the world's list.
  EXPECT_EQ(w.colliders.size(), 1u);
}

TEST_F(ContactsTest, ASwitchedOffColliderDropsItsPairsWithoutExit) {
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  auto& gate = Ball("Gate", {0.5f, 0, 0}, false, true);
  Recorder& rp = Rec(plane);
  w.Tick(kStep);
  // The pair is forgotten here without an Exit, so switching the gate on again gives a second
  // Enter, not a Stay.
  gate.SetEnabled(false);
  w.Tick(kStep);
  gate.SetEnabled(true);
  w.Tick(kStep);
  // A pooled gate switched off and on between two steps also starts afresh.
  gate.Object().SetActive(false);
  // No step runs between off and on. A check of the active state at the step alone would see no
  // change and report a Stay.
  gate.Object().SetActive(true);
  w.Tick(kStep);
  w.Destroy(gate.Object());
  w.Tick(kStep);
  // One Enter each for the first step, the collider switched back on and the object switched back
  // on; the destroy at the end adds nothing.
  EXPECT_EQ(rp.heard, (Heard{"TriggerEnter:Gate", "TriggerEnter:Gate", "TriggerEnter:Gate"}));
  EXPECT_EQ(w.GetPhysics().ContactCount(), 0u);
}

TEST_F(ContactsTest, AFallingBodyThroughABoxEntersOnceAndExitsOnce) {
  auto& plane = Ball("Plane", {0, 3, 0}, true);
  plane.radius = 0.25f;
  auto& body = *plane.AttachedBody();
  // Ball turns gravity off, so the speed stays at 5 units a second.
  body.velocity = Vec3(0, -5, 0);
  auto& box = w.CreateObject("Obstacle");
  // The turn is about the vertical axis and the ball falls along that axis, so the height at which
  // it enters and leaves does not change.
  box.SetRotation(EulerDeg(0, 30, 0));
  auto& shape = box.AddComponent<BoxCollider>();
  shape.size = Vec3(2, 1, 2);
  shape.isTrigger = true;
  Recorder& rp = Rec(plane);
  // Two seconds in frames shorter than a step, so some frames run no step at all; those must not
  // repeat or lose an event.
  for (int i = 0; i < 120; ++i) w.Tick(1.0f / 60);
  // Makes sure the ball has passed right through: it touches from 0.75 down to -0.75, half the
  // box's height plus its own radius of 0.25.
  ASSERT_LT(plane.Object().Position().y, -3);
  EXPECT_EQ(rp.Count("TriggerEnter:Obstacle"), 1);
  EXPECT_EQ(rp.Count("TriggerExit:Obstacle"), 1);
  // 1.5 m of overlap at 0.1 m per step: about fifteen steps inside.
  EXPECT_GE(rp.Count("TriggerStay:Obstacle"), 12);
  EXPECT_EQ(rp.heard.front(), "TriggerEnter:Obstacle");
  EXPECT_EQ(rp.heard.back(), "TriggerExit:Obstacle");
}

TEST_F(ContactsTest, AKindChangeEndsThePairAndBeginsItAgain) {
  auto& plane = Ball("Plane", {0, 0, 0}, true);
  auto& mine = Ball("Mine", {0.5f, 0, 0}, false);
  Recorder& rp = Rec(plane);
  w.Tick(kStep);
  mine.isTrigger = true;
  w.Tick(kStep);
  // Both events come in the second step: the Exit under the old kind, then the Enter under the new
  // one, with no Stay between.
  EXPECT_EQ(rp.heard, (Heard{"CollisionEnter:Mine", "CollisionExit:Mine", "TriggerEnter:Mine"}));
}

// One body-owned volume of each shape against one static volume per case.
struct ShapeCase {
  const char* name;
  // Adds the collider to the object it is given, and may also turn or scale that object first.
  std::function<Collider&(GameObject&)> moving;
  std::function<Collider&(GameObject&)> fixed;
  Vec3 fixedAt;
  bool overlap;
};

Collider& Sphere(GameObject& o, float r) {
  auto& c = o.AddComponent<SphereCollider>();
  c.radius = r;
  return c;
}
Collider& Box(GameObject& o, Vec3 size) {
  auto& c = o.AddComponent<BoxCollider>();
  c.size = size;
  return c;
}
// `h` is the full height, caps included, so the inner segment is h - 2r long. `dir` picks the
// axis: 0 is x, 1 is y.
Collider& Capsule(GameObject& o, float r, float h, int dir) {
  auto& c = o.AddComponent<CapsuleCollider>();
  c.radius = r;
  c.height = h;
  c.direction = dir;
  return c;
}

void RunShapeCases(const std::vector<ShapeCase>& cases, Quat fixedRotation = Identity(),
                   Vec3 fixedScale = Vec3(1)) {
  for (const ShapeCase& k : cases) {
    SCOPED_TRACE(k.name);
    World world;
    auto& m = world.CreateObject("Moving");
    // A body is needed, as two static volumes are never tested; a kinematic one is not moved by
    // gravity during the step.
    m.AddComponent<Rigidbody>().isKinematic = true;
    k.moving(m);
    auto& f = world.CreateObject("Fixed");
    f.SetPosition(k.fixedAt);
    f.SetRotation(fixedRotation);
    f.SetLocalScale(fixedScale);
    k.fixed(f);
    world.Tick(kStep);
    // One pair at most can exist, so the count answers directly whether the two shapes overlap.
    EXPECT_EQ(world.GetPhysics().ContactCount(), k.overlap ? 1u : 0u);
  }
}

TEST(ContactShapes, CapsulesAreASegmentWithARadius) {
  auto cap = [](GameObject& o) -> Collider& { return Capsule(o, 0.5f, 2, 1); };  // y -0.5..0.5
  auto ball = [](GameObject& o) -> Collider& { return Sphere(o, 0.2f); };
  // Segment x -1.25..1.25. Crossing the upright capsule, it touches while the gap in z is below
  // 0.5 + 0.25 = 0.75.
  auto capX = [](GameObject& o) -> Collider& { return Capsule(o, 0.25f, 3, 0); };
  auto flat = [](GameObject& o) -> Collider& { return Box(o, {2, 0.2f, 2}); };
  // Each pair of cases brackets a limit. The small sphere touches within 0.7 of the segment: 1.15
  // - 0.5 = 0.65 hits, 1.25 - 0.5 = 0.75 misses. For the box corners, 0.3 on both axes is 0.42
  // away, inside the radius of 0.5, while 0.4 on both is 0.57 away.
  RunShapeCases({
      {"sphere over the cap", cap, ball, {0, 1.15f, 0}, true},
      {"sphere above the cap", cap, ball, {0, 1.25f, 0}, false},
      {"sphere at the side", cap, ball, {0.65f, 0.3f, 0}, true},
      {"sphere off the side", cap, ball, {0.75f, 0.3f, 0}, false},
      {"crossing capsule", cap, capX, {0, 0.3f, 0.7f}, true},
      {"passing capsule", cap, capX, {0, 0.3f, 0.8f}, false},
      {"box under the cap", cap, flat, {0, -1.05f, 0}, true},
      {"box below the cap", cap, flat, {0, -1.15f, 0}, false},
      {"box corner near the rim", cap, flat, {1.4f, 0, 1.4f}, false},
      {"box corner under the rim", cap, flat, {1.3f, 0, 1.3f}, true},
  });
}

TEST(ContactShapes, ScaleGrowsCapsulesAndSpheres) {
  auto cap = [](GameObject& o) -> Collider& {
    o.SetLocalScale({1, 2, 1});  // height 4: segment y -1.5..1.5
    return Capsule(o, 0.5f, 2, 1);
  };
  auto ball = [](GameObject& o) -> Collider& { return Sphere(o, 0.1f); };
  // The scaled capsule ends at y 2, so the ball's reach is 2.1; unscaled it would end at 1 and
  // both cases would miss.
  RunShapeCases({
      {"beyond the unscaled end", cap, ball, {0, 2.05f, 0}, true},
      {"beyond the scaled end", cap, ball, {0, 2.15f, 0}, false},
  });
  auto dot = [](GameObject& o) -> Collider& { return Sphere(o, 0.1f); };
  auto grown = [](GameObject& o) -> Collider& { return Sphere(o, 0.5f); };
  // The largest axis scale, 2, sets the sphere's radius: 0.5 grows to 1 even along x, where the
  // scale is 1. With the dot's 0.1 the reach is 1.1.
  RunShapeCases({{"scaled sphere reaches", dot, grown, {1.05f, 0, 0}, true},
                 {"scaled sphere falls short", dot, grown, {1.15f, 0, 0}, false}},
                Identity(), Vec3(1, 2, 0.5f));
}

TEST(ContactShapes, BoxesAreOrientedNotAxisAligned) {
  // Turned 45 degrees about y, a unit box reaches 0.707 along x but only 0.5
  // towards the diagonal, where its AABB still reaches 0.707.
  auto ball = [](GameObject& o) -> Collider& { return Sphere(o, 0.05f); };
  auto box = [](GameObject& o) -> Collider& { return Box(o, Vec3(1)); };
  // On the diagonal, 0.45 on both axes is 0.64 from the centre, beyond 0.5 + 0.05; 0.36 on both is
  // 0.51 and touches.
  RunShapeCases(
      {
          {"along x, inside the corner", ball, box, {0.65f, 0, 0}, true},
          {"diagonal, inside the AABB only", ball, box, {0.45f, 0, 0.45f}, false},
          {"diagonal, on the face", ball, box, {0.36f, 0, 0.36f}, true},
      },
      EulerDeg(0, 45, 0));
  auto cube = [](GameObject& o) -> Collider& { return Box(o, Vec3(1)); };
  // A corner reaches 0.707 and a face 0.5, so both directions touch below 1.207. On the diagonal
  // 0.95 gives 1.34 and misses; 0.8 gives 1.13 and hits.
  RunShapeCases(
      {
          {"corner into face", cube, box, {1.15f, 0, 0}, true},
          {"corner short of face", cube, box, {1.25f, 0, 0}, false},
          {"diagonal gap between AABBs overlap", cube, box, {0.95f, 0, 0.95f}, false},
          {"diagonal faces touch", cube, box, {0.8f, 0, 0.8f}, true},
      },
      EulerDeg(0, 45, 0));
}

TEST(ContactShapes, BoxesCanBeSeparatedByAnEdgePairOnly) {
  // Tipped about x and turned about y: along every face normal the boxes
  // overlap, yet an axis across one edge of each separates them.
  auto tipped = [](GameObject& o) -> Collider& {
    o.SetRotation(EulerDeg(45, 0, 0));
    return Box(o, Vec3(1));
  };
  auto box = [](GameObject& o) -> Collider& { return Box(o, Vec3(1)); };
  // The deciding axis is (1, 1, 1), the cross product of one edge of each box. Along it the two
  // half extents add up to 1.39; the first offset measures 1.67 and is apart, the second 1.17 and
  // overlaps.
  RunShapeCases(
      {
          {"edges apart", tipped, box, {-1.1f, -1.1f, -0.7f}, false},
          {"edges crossed", tipped, box, {-0.77f, -0.77f, -0.49f}, true},
      },
      EulerDeg(0, 45, 0));
}

TEST(ContactShapes, MeshCollidersUseTheMeshBounds) {
  auto mesh = std::make_shared<Mesh>();
  // One slanted triangle with bounds from (-1, 0, -1) to (1, 2, 1).
  mesh->positions = {{-1, 0, -1}, {1, 0, -1}, {0, 2, 1}};
  mesh->indices = {0, 1, 2};
  mesh->Finish();
  auto ball = [](GameObject& o) -> Collider& { return Sphere(o, 0.1f); };
  auto meshed = [mesh](GameObject& o) -> Collider& {
    auto& c = o.AddComponent<MeshCollider>();
    c.mesh = mesh;
    return c;
  };
  auto bare = [](GameObject& o) -> Collider& { return o.AddComponent<MeshCollider>(); };
  // In the first case the bounds span y -1.85 to 0.15 around the ball, though the triangle itself
  // does not touch it: the bounds count, not the surface. The other two offsets leave a gap of
  // 0.2, more than the radius of 0.1.
  RunShapeCases({
      {"inside the top of the bounds", ball, meshed, {0, -1.85f, 0}, true},
      {"above the bounds", ball, meshed, {0, -2.2f, 0}, false},
      {"below the bounds", ball, meshed, {0, 0.2f, 0}, false},
      {"no mesh, no volume", ball, bare, {0, 0, 0}, false},
  });

  // Swapping the mesh swaps the volume.
  World w;
  auto& m = w.CreateObject("Moving");
  m.AddComponent<Rigidbody>().isKinematic = true;
  Sphere(m, 0.1f);
  // One unit above the first mesh's top at y 2, and inside the bounds once the top is at 4.
  m.SetPosition({0, 3, 0});
  auto& f = w.CreateObject("Fixed");
  auto& c = f.AddComponent<MeshCollider>();
  c.mesh = mesh;
  w.Tick(kStep);
  EXPECT_EQ(w.GetPhysics().ContactCount(), 0u);
  // A copy, so the mesh the collider still holds is left as it was and the change arrives only
  // through the new pointer.
  auto tall = std::make_shared<Mesh>(*mesh);
  tall->positions[2].y = 4;
  tall->Finish();
  c.mesh = tall;
  w.Tick(kStep);
  // Neither object has moved since the last step, so only the new mesh can bring this contact.
  EXPECT_EQ(w.GetPhysics().ContactCount(), 1u);
  EXPECT_NEAR(c.WorldBounds().max.y, 4, 1e-6f);
}

}  // namespace
}  // namespace engine
