/*
 * Checks how an Animator plays its named states: when timed events fire, what poses the tracks
 * write, and when restarts, transitions and parameters take hold. The fixture gives a test a fresh
 * world with one object and its animator. A test either steps the animator directly with Advance,
 * to choose the exact step, or ticks the world, which brings in the time scale and the checks for
 * a live object and an enabled component. Results are read from the animated objects, from the
 * animator's own time and play count, or from variables that the event callbacks change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
 protected:
  // Goes through World::Tick and not Advance, so an animator that is disabled, on an inactive
  // object or stopped by the time scale stays where it is.
  void TickFrames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // The two references below are initialised from the world, in declaration order, so the world
  // has to stay first.
  World world;
  GameObject& object = world.CreateObject("Banner");
  Animator& anim = object.AddComponent<Animator>();
};

TEST_F(AnimatorTest, EventAtTheEndFiresOnceInTheFrameThatReachesIt) {
  AnimState& s = anim.AddState("BonusFade", 0.5f);
  std::vector<double> firedAt;
  s.events.push_back({0.5f, [&] { firedAt.push_back(world.time.time); }});
  anim.Play("BonusFade");

  // 29 frames are about 0.483 s. The 31 after them bring the total to 1 s, half a second past the
  // event, so a second firing would show in the count.
  TickFrames(29);
  EXPECT_TRUE(firedAt.empty()) << "fired before 0.5 s";
  TickFrames(31);
  ASSERT_EQ(firedAt.size(), 1u);
  // The small slack below 0.5 is for the rounding of summed float steps. The upper bound of one
  // frame catches an event that fires a frame late.
  EXPECT_GE(firedAt[0], 0.5 - 1e-4);
  EXPECT_LT(firedAt[0], 0.5 + kFrame);
  EXPECT_FLOAT_EQ(anim.StateTime(), 0.5f) << "a non-looping state stays at its end";
}

// Summed 60 fps steps fall a hair short of 0.75 s and 1 s; the event still
// fires in the frame whose nominal time reaches it, not one frame late.
TEST_F(AnimatorTest, EventsFireInTheFrameThatNominallyReachesThem) {
  AnimState& s = anim.AddState("ContinueTimer", 1);
  // The callbacks capture these by reference, so each one notes the number of the tick that is
  // running when it fires.
  int frame = 0, threeQuarters = 0, end = 0;
  s.events.push_back({0.75f, [&] { threeQuarters = frame; }});
  s.events.push_back({1, [&] { end = frame; }});
  anim.Play("ContinueTimer");
  // The loop counts with the outer variable for the callbacks' sake. At 60 frames a second 0.75 s
  // is frame 45 and 1 s is frame 60; going on to 70 lets a late event record its wrong frame
  // instead of leaving a 0.
  for (frame = 1; frame <= 70; ++frame) world.Tick(kFrame);
  EXPECT_EQ(threeQuarters, 45);
  EXPECT_EQ(end, 60);
}

TEST_F(AnimatorTest, PlayRestartsTheStateAndItsEvents) {
  AnimState& s = anim.AddState("StageUp", 0.5f);
  int start = 0, end = 0;
  s.events.push_back({0, [&] { ++start; }});
  s.events.push_back({0.5f, [&] { ++end; }});

  anim.Play("StageUp");
  // A step of zero length is enough to fire an event at time 0; Play by itself fires nothing.
  anim.Advance(0);
  EXPECT_EQ(start, 1) << "an event at 0 fires on the first advance after Play";
  anim.Advance(0.3f);
  anim.Play("StageUp");  // restart before the end
  EXPECT_FLOAT_EQ(anim.StateTime(), 0);
  // Without the restart the two steps of 0.3 s would add up to 0.6 s and pass the end event at 0.5
  // s. Counted from the restart the state is only at 0.3 s.
  anim.Advance(0.3f);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 0) << "the restart moved the end 0.5 s away again";
  anim.Advance(0.3f);
  EXPECT_EQ(end, 1);
  anim.Advance(1);
  EXPECT_EQ(end, 1) << "once per play";

  anim.Play("StageUp");
  // One step longer than the whole state crosses both events, so the start and the end fire in the
  // same advance.
  anim.Advance(1);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(anim.PlayCount(), 3);
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventsEveryLoop) {
  AnimState& s = anim.AddState("MineFlicker", 0.25f, true);
  int atStart = 0, atTenth = 0;
  // The later event is added first, so the counts can't depend on the list being in time order.
  s.events.push_back({0.1f, [&] { ++atTenth; }});
  s.events.push_back({0, [&] { ++atStart; }});
  anim.Play("MineFlicker");

  for (int i = 0; i < 19; ++i) anim.Advance(0.05f);  // 0.95 s
  EXPECT_EQ(atStart, 4);                             // loops begin at 0, .25, .5, .75
  EXPECT_EQ(atTenth, 4);                             // .1, .35, .6, .85
  // 0.95 s less three whole loops of 0.25 s leaves 0.2 s.
  EXPECT_NEAR(anim.StateTime(), 0.2f, 1e-4f);

  // One long step over several loops still fires each crossing once.
  anim.Play("MineFlicker");
  // Play fires nothing until the next advance, so clearing the counters here loses no event of the
  // new play.
  atStart = atTenth = 0;
  // 0.55 s is two loops and 0.05 s: the start is met at 0, 0.25 and 0.5, and the other event at
  // 0.1 and 0.35. Its next time, 0.6, is not reached.
  anim.Advance(0.55f);
  EXPECT_EQ(atStart, 3);
  EXPECT_EQ(atTenth, 2);
  EXPECT_NEAR(anim.StateTime(), 0.05f, 1e-4f);
}

TEST_F(AnimatorTest, EventsInOneStepFireInTimeOrder) {
  AnimState& s = anim.AddState("S", 1);
  std::string order;
  // The events are listed as c, a, b and one step crosses all three, so the expected order can
  // come from their times alone.
  s.events.push_back({0.6f, [&] { order += 'c'; }});
  s.events.push_back({0.2f, [&] { order += 'a'; }});
  s.events.push_back({0.4f, [&] { order += 'b'; }});
  anim.Play("S");
  anim.Advance(1);
  EXPECT_EQ(order, "abc");
}

TEST_F(AnimatorTest, TracksInterpolateBetweenKeys) {
  struct Case {
    AnimTrack::Kind kind;
    float at;
    Vec3 expected;
  };
  const Case cases[] = {
      {AnimTrack::Kind::Scale, 0.25f, Vec3(1.5f)},   // halfway between the first two keys
      {AnimTrack::Kind::Scale, 0.75f, Vec3(1.5f)},   // halfway back down
      {AnimTrack::Kind::Offset, 0.25f, Vec3(1.5f)},  // offsets are absolute local positions
      {AnimTrack::Kind::Scale, 1.0f, Vec3(1)},       // clamped at the end: the last key
  };
  for (const Case& c : cases) {
    // A world per case keeps the pose written by one case out of the next.
    World w;
    GameObject& o = w.CreateObject("Pickup");
    // The starting position shows whether an offset replaces or adds: replacing gives 1.5 on x,
    // adding would give 11.5.
    o.SetLocalPosition(Vec3(10, 20, 30));
    Animator& a = o.AddComponent<Animator>();
    AnimState& s = a.AddState("Pop", 1);
    // A null target means the animator's own object. The value goes from 1 to 2 at 0.5 s and back
    // to 1 at 1 s, so 0.25 s is halfway up: 1 + 0.5 * (2 - 1) = 1.5.
    s.tracks.push_back({c.kind, nullptr, {{0, Vec4(1)}, {0.5f, Vec4(2)}, {1, Vec4(1)}}});
    a.Play("Pop");
    a.Advance(c.at);
    const Vec3 got = c.kind == AnimTrack::Kind::Scale ? o.LocalScale() : o.LocalPosition();
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << "at " << c.at;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << "at " << c.at;
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << "at " << c.at;
  }
}

TEST_F(AnimatorTest, RotationTrackSetsLocalEulerDegrees) {
  GameObject& child = world.CreateObject("Blade", &object);
  AnimState& s = anim.AddState("Spin", 1);
  // The key's x, y and z are Euler angles in degrees. Halfway through the state y is 90, which
  // takes forward from +z to +x.
  s.tracks.push_back({AnimTrack::Kind::Rotation, &child, {{0, Vec4(0)}, {1, Vec4(0, 180, 0, 0)}}});
  anim.Play("Spin");
  anim.Advance(0.5f);
  const Vec3 forward = child.LocalRotation() * kForward;
  EXPECT_NEAR(forward.x, 1, 1e-5f) << "90 degrees about y turns forward to the right";
  EXPECT_NEAR(forward.z, 0, 1e-5f);
  EXPECT_EQ(object.LocalRotation(), Identity()) << "the track moved its target only";
}

TEST_F(AnimatorTest, AlphaTrackFadesThePanelAndItsChildren) {
  GameObject& panel = world.CreateObject("FadePanel");
  Image& image = panel.AddComponent<Image>();
  GameObject& label = world.CreateObject("Label", &panel);
  Text& text = label.AddComponent<Text>();
  GameObject& deep = world.CreateObject("Deep", &label);
  Text& deepText = deep.AddComponent<Text>();
  deep.SetActive(false);  // hidden children fade too, so they match when shown
  Animator& fade = panel.AddComponent<Animator>();
  AnimState& s = fade.AddState("FadePanel", 0.5f);
  s.tracks.push_back({AnimTrack::Kind::Alpha, nullptr, {{0, Vec4(1)}, {0.5f, Vec4(0)}}});
  fade.Play("FadePanel");

  // 15 frames are 0.25 s, half of the fade, so alpha is about 0.5 on the panel, its child and its
  // inactive grandchild.
  TickFrames(15);
  EXPECT_NEAR(image.color.w, 0.5f, 1e-3f);
  EXPECT_NEAR(text.color.w, 0.5f, 1e-3f);
  EXPECT_NEAR(deepText.color.w, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(text.color.x, 1) << "only alpha changes";
  // 35 frames in all pass the 0.5 s end, and the last key holds: alpha is exactly 0, with no
  // remainder from the final step.
  TickFrames(20);
  EXPECT_FLOAT_EQ(image.color.w, 0);
  EXPECT_FLOAT_EQ(text.color.w, 0);
}

// The fade finds its targets once per shape of the tree: what is added below
// the panel mid-fade is faded from the next frame on, what is taken away is
// left alone, and a tree too big to keep is still faded whole.
TEST_F(AnimatorTest, AlphaFollowsThePanelsTreeAsItChanges) {
  GameObject& panel = world.CreateObject("FadePanel");
  Image& image = panel.AddComponent<Image>();
  Animator& fade = panel.AddComponent<Animator>();
  AnimState& s = fade.AddState("FadePanel", 1.0f);
  s.tracks.push_back({AnimTrack::Kind::Alpha, nullptr, {{0, Vec4(1)}, {1.0f, Vec4(0)}}});
  fade.Play("FadePanel");
  TickFrames(6);
  GameObject& label = world.CreateObject("Label", &panel);
  Text& text = label.AddComponent<Text>();
  TickFrames(1);
  EXPECT_FLOAT_EQ(text.color.w, image.color.w) << "a label added mid-fade";
  // The icon starts outside the panel and gets its image there, so it is SetParent alone that
  // brings it into the fade.
  GameObject& icon = world.CreateObject("Icon");
  Image& iconImage = icon.AddComponent<Image>();
  icon.SetParent(&label);
  // This adds a component to an object that is already being faded. The tree's objects stay the
  // same, yet the list of targets has to grow.
  Image& late = label.AddComponent<Image>();
  TickFrames(1);
  EXPECT_FLOAT_EQ(iconImage.color.w, image.color.w) << "an object moved in";
  EXPECT_FLOAT_EQ(late.color.w, image.color.w) << "a component added below";
  icon.SetParent(nullptr);
  // Taken after the move out and before the next tick, this is the alpha the icon must keep while
  // the panel's goes on falling.
  const float left = iconImage.color.w;
  TickFrames(3);
  EXPECT_FLOAT_EQ(iconImage.color.w, left) << "moved out: no longer faded";
  EXPECT_LT(image.color.w, left);
  // More targets than are kept: every one is faded all the same.
  std::vector<Image*> many;
  // The rows alone exceed the limit by four, whatever else below the panel is counted.
  for (int i = 0; i < AnimTrack::Memo::kMaxAlphaTargets + 4; ++i)
    many.push_back(&world.CreateObject("Row", &panel).AddComponent<Image>());
  // 13 frames have run by now, so the fade is still moving, at 1 - 13/60 or about 0.78, and a row
  // that was passed over wouldn't match it.
  TickFrames(2);
  for (Image* row : many) EXPECT_FLOAT_EQ(row->color.w, image.color.w);
}

// A rotation track builds each axis's turn only when its angle changes, and
// the product is what EulerDeg gives, to the bit, -0 included.
TEST_F(AnimatorTest, RotationPosesAreExactlyTheEulerTurns) {
  AnimState& s = anim.AddState("Spin", 1.0f, true);
  // In the first half z stays at 30 while y turns, so an axis with an unchanged angle is covered;
  // in the second half all three change. The negative zeros are there because their sign survives
  // in the bits of a result.
  s.tracks.push_back({AnimTrack::Kind::Rotation, nullptr,
                      {{0, Vec4(-0.0f, 0, 30, 0)}, {0.5f, Vec4(0, 180, 30, 0)}, {1, Vec4(45, 360, -0.0f, 0)}}});
  anim.Play("Spin");
  // 150 frames are two and a half loops, so the poses are also checked after the time has wrapped.
  for (int i = 0; i < 150; ++i) {
    TickFrames(1);
    const float t = anim.StateTime();
    Vec3 euler;
    // The expected angles repeat the track's interpolation between the same keys. The comparison
    // is exact, so a formula that is equal on paper but rounds differently would fail it.
    if (t <= 0.5f)
      euler = glm::mix(Vec3(-0.0f, 0, 30), Vec3(0, 180, 30), t / 0.5f);
    else
      euler = glm::mix(Vec3(0, 180, 30), Vec3(45, 360, -0.0f), (t - 0.5f) / 0.5f);
    const Quat want = glm::normalize(EulerDeg(euler));
    const Quat got = object.LocalRotation();
    // Comparing bytes tells -0 from 0, which == on floats does not.
    ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << "frame " << i << " at " << t;
  }
}

TEST_F(AnimatorTest, FinishedStateStopsWritingItsPose) {
  AnimState& s = anim.AddState("Pop", 0.5f);
  s.tracks.push_back({AnimTrack::Kind::Scale, nullptr, {{0, Vec4(0)}, {0.5f, Vec4(2)}}});
  anim.Play("Pop");
  // 40 frames are about 0.67 s, past the 0.5 s end, so the last key has been written before the
  // scale is changed by hand.
  TickFrames(40);
  EXPECT_FLOAT_EQ(object.LocalScale().x, 2);
  object.SetLocalScale(Vec3(1));  // game code takes over after the animation
  TickFrames(5);
  EXPECT_FLOAT_EQ(object.LocalScale().x, 1);
}

// A pose blended by a parameter: the plane's pitch follows its vertical speed.
TEST_F(AnimatorTest, ATrackNamingAParameterIsSampledAtItsValue) {
  anim.AddFloat("vSpeed", 0);
  AnimState& s = anim.AddState("Climb", 0.5f);  // not looping: it ends, the pose goes on
  // With a parameter named, the keys' first numbers are values of that parameter and not seconds.
  // At 0.5 the pitch is 20 - 40 * (0.5 + 1) / 2 = -10; at 3, beyond the last key, it stays at -20.
  s.tracks.push_back({.kind = AnimTrack::Kind::Rotation,
                      .keys = {{-1, Vec4(20, 0, 0, 0)}, {1, Vec4(-20, 0, 0, 0)}},
                      .parameter = "vSpeed"});
  s.tracks.push_back({AnimTrack::Kind::Scale, nullptr, {{0, Vec4(1)}, {0.5f, Vec4(2)}}});
  anim.Play("Climb");
  struct Case {
    float vSpeed;
    float pitch;  // Euler x, degrees
  };
  for (const Case c : {Case{0.5f, -10}, Case{-1, 20}, Case{3, -20}, Case{0, 0}}) {
    anim.SetFloat("vSpeed", c.vSpeed);
    TickFrames(1);
    const Vec3 forward = object.LocalRotation() * kForward;
    // A positive turn about x tips forward downwards, hence the minus sign: a pitch of -10 gives y
    // = +0.17.
    EXPECT_NEAR(forward.y, -std::sin(glm::radians(c.pitch)), 1e-4f) << c.vSpeed;
  }
  TickFrames(40);  // past the state's end: the time track is done
  EXPECT_FLOAT_EQ(object.LocalScale().x, 2);
  object.SetLocalScale(Vec3(1));
  // The state is over by now, so a new pitch can only come from the parameter: 1 selects the last
  // key, -20 degrees, and forward points up by sin 20.
  anim.SetFloat("vSpeed", 1);
  TickFrames(1);
  EXPECT_NEAR((object.LocalRotation() * kForward).y, std::sin(glm::radians(20.0f)), 1e-4f)
      << "the parameter's pose still follows";
  EXPECT_FLOAT_EQ(object.LocalScale().x, 1) << "the time track stopped writing";
}

TEST_F(AnimatorTest, TransitionsFollowABoolParameter) {
  anim.AddBool("Flash", true);
  AnimState& flash = anim.AddState("HaloFlash", 0.3f, true);
  // A transition names a parameter, the value it waits for and the state to go to. The two states
  // wait for opposite values, so the flag alone decides which one runs.
  flash.transitions.push_back({"Flash", false, "HaloPulse"});
  AnimState& pulse = anim.AddState("HaloPulse", 0.6f, true);
  pulse.transitions.push_back({"Flash", true, "HaloFlash"});
  anim.Play("HaloFlash");
  // 30 frames are 0.5 s, more than one loop of 0.3 s: looping neither takes the transition nor
  // counts as another play.
  TickFrames(30);
  EXPECT_EQ(anim.CurrentState(), "HaloFlash") << "no transition while the flag holds";
  EXPECT_EQ(anim.PlayCount(), 1);
  anim.SetBool("Flash", false);
  TickFrames(1);
  EXPECT_EQ(anim.CurrentState(), "HaloPulse");
  EXPECT_NEAR(anim.StateTime(), kFrame, 1e-6f) << "the new state moves in the same advance";
  // The flag stays false and HaloPulse waits for true, so the count stays at 2: the one Play and
  // the one transition.
  TickFrames(30);
  EXPECT_EQ(anim.PlayCount(), 2);
  anim.SetBool("Flash", true);
  TickFrames(1);
  EXPECT_EQ(anim.CurrentState(), "HaloFlash");
  EXPECT_EQ(anim.PlayCount(), 3);
}

TEST_F(AnimatorTest, AlphaReachesRenderersThroughTheirOwnMaterial) {
  auto shared = std::make_shared<Material>();
  // Red, green and blue differ from one another and from the track's values, so a write to the
  // wrong channel would be noticed.
  shared->baseColor = Color(1, 0.9f, 0.5f, 0.55f);
  Renderer& ring = object.AddComponent<Renderer>();
  ring.sharedMaterial = shared;
  AnimState& s = anim.AddState("Blink", 0.2f);
  s.tracks.push_back({AnimTrack::Kind::Alpha, nullptr, {{0, Vec4(0.55f)}, {0.2f, Vec4(0.1f)}}});
  anim.Play("Blink");
  // 12 frames are the whole 0.2 s, so the renderer ends at the last key's alpha of 0.1.
  TickFrames(12);
  ASSERT_TRUE(ring.HasOwnMaterial());
  EXPECT_NEAR(ring.EffectiveMaterial()->baseColor.w, 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(ring.EffectiveMaterial()->baseColor.y, 0.9f) << "only alpha changes";
  EXPECT_FLOAT_EQ(shared->baseColor.w, 0.55f) << "the shared material is left alone";
}

TEST_F(AnimatorTest, CallbackMayReplayOrDeactivate) {
  anim.AddState("A", 0.2f);
  anim.AddState("B", 1);
  // The states are fetched by index after both have been added, so neither reference is in use
  // while AddState extends the collection.
  AnimState& a = anim.states[0];
  AnimState& b = anim.states[1];
  int bStarts = 0, afterReplay = 0;
  // Both events lie at 0.2 s, so the step that fires the replay has also reached the one after it.
  a.events.push_back({0.2f, [&] { anim.Play("B"); }});
  a.events.push_back({0.2f, [&] { ++afterReplay; }});
  b.events.push_back({0, [&] { ++bStarts; }});
  anim.Play("A");
  // The step goes 0.3 s past A's event. That rest is not spent on B, whose event at 0 waits for
  // the next advance.
  anim.Advance(0.5f);
  EXPECT_EQ(anim.CurrentState(), "B");
  EXPECT_EQ(afterReplay, 0) << "the old play's remaining events are dropped";
  EXPECT_EQ(bStarts, 0) << "the new state starts on the next advance";
  anim.Advance(kFrame);
  EXPECT_EQ(bStarts, 1);

  AnimState& c = anim.AddState("C", 1);
  int second = 0;
  c.events.push_back({0.1f, [&] { object.SetActive(false); }});
  c.events.push_back({0.2f, [&] { ++second; }});
  anim.Play("C");
  anim.Advance(0.05f);
  // The step runs from 0.05 to 0.25 s. Firing must stop as soon as a callback makes the object
  // inactive, even with another event already due.
  anim.Advance(0.2f);  // crosses both events; the first one hides the object
  EXPECT_FALSE(object.IsLive());
  EXPECT_EQ(second, 0);
  world.Tick(0.1f);
  EXPECT_EQ(second, 0) << "an inactive object's animator does not advance";
  EXPECT_EQ(anim.CurrentState(), "C");
}

TEST_F(AnimatorTest, UnknownStateLogsAndChangesNothing) {
  anim.AddState("Idle", 1);
  anim.Play("Idle");
  anim.Advance(0.3f);
  // The log is shared by the whole program, so it is emptied first to make the count below that of
  // this Play alone, and again at the end for later tests.
  Log::Clear();
  anim.Play("Nope");
  ASSERT_EQ(Log::All().size(), 1u);
  EXPECT_TRUE(Log::All()[0].error);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  EXPECT_FLOAT_EQ(anim.StateTime(), 0.3f);
  EXPECT_EQ(anim.PlayCount(), 1);
  Log::Clear();
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenTheObjectBecomesLive) {
  GameObject& mine = world.CreateObject("Mine");
  mine.SetActive(false);
  // Added while the object is inactive, the animator plays nothing yet, which leaves time to set
  // the default state before the first activation.
  Animator& a = mine.AddComponent<Animator>();
  a.AddState("Idle", 1, true);
  a.defaultState = "Idle";
  EXPECT_EQ(a.CurrentState(), "");
  mine.SetActive(true);
  EXPECT_EQ(a.CurrentState(), "Idle");
  // Moves the state to 0.1 s, so that the return to 0 after reactivation can be seen.
  world.Tick(0.25f * 0.4f);
  mine.SetActive(false);
  mine.SetActive(true);
  EXPECT_FLOAT_EQ(a.StateTime(), 0) << "each activation starts the default state afresh";
  EXPECT_EQ(a.PlayCount(), 2);
}

TEST_F(AnimatorTest, OnlyLiveEnabledAnimatorsAdvance) {
  anim.AddState("S", 10);
  anim.Play("S");
  // Disabling holds the state without ending it: after enabling, the same play goes on from 0 with
  // no new Play.
  anim.SetEnabled(false);
  world.Tick(0.05f);
  EXPECT_FLOAT_EQ(anim.StateTime(), 0);
  anim.SetEnabled(true);
  world.Tick(0.05f);
  EXPECT_FLOAT_EQ(anim.StateTime(), 0.05f);
}

TEST_F(AnimatorTest, PausedGameStopsScaledAnimatorsOnly) {
  GameObject& menu = world.CreateObject("PausePanel");
  Animator& real = menu.AddComponent<Animator>();
  real.unscaledTime = true;
  real.AddState("S", 10);
  real.Play("S");
  anim.AddState("S", 10);
  anim.Play("S");
  // A time scale of 0 makes the scaled step 0, while the animator on unscaled time still gets the
  // full 0.05 s.
  world.time.timeScale = 0;
  world.Tick(0.05f);
  EXPECT_FLOAT_EQ(anim.StateTime(), 0);
  EXPECT_FLOAT_EQ(real.StateTime(), 0.05f);
}

TEST_F(AnimatorTest, DampedFloatApproachesTheTargetMonotonically) {
  anim.AddFloat("vSpeed", 0);
  float last = 0;
  // 180 frames are 3 s, twelve times the damping time of 0.25 s, enough to come within 0.001 of
  // the target.
  for (int i = 0; i < 180; ++i) {
    anim.SetFloat("vSpeed", 1, 0.25f, kFrame);
    const float v = anim.GetFloat("vSpeed");
    ASSERT_GE(v, last) << "frame " << i;
    ASSERT_LE(v, 1.0f) << "overshoot at frame " << i;
    last = v;
  }
  EXPECT_NEAR(last, 1, 1e-3f);

  // Four times the step over a damping time of 1 s is clearly faster than one.
  Animator& slow = world.CreateObject("Slow").AddComponent<Animator>();
  Animator& fast = world.CreateObject("Fast").AddComponent<Animator>();
  // Both make 30 calls, but slow covers 0.5 s and fast 2 s. The value must follow the time passed
  // in and not the number of calls.
  for (int i = 0; i < 30; ++i) {
    slow.SetFloat("vSpeed", 1, 1, kFrame);
    fast.SetFloat("vSpeed", 1, 1, kFrame * 4);
  }
  EXPECT_GT(slow.GetFloat("vSpeed"), 0);
  EXPECT_GT(fast.GetFloat("vSpeed"), slow.GetFloat("vSpeed") + 0.2f);
}

TEST_F(AnimatorTest, ImmediateSetDropsTheDampingVelocity) {
  // Ten damped steps towards 5 build up a velocity that the plain set has to clear.
  for (int i = 0; i < 10; ++i) anim.SetFloat("vSpeed", 5, 0.5f, kFrame);
  anim.SetFloat("vSpeed", 0.6f);
  EXPECT_FLOAT_EQ(anim.GetFloat("vSpeed"), 0.6f);
  // The target equals the current value, so any movement here would come from leftover velocity.
  anim.SetFloat("vSpeed", 0.6f, 0.5f, kFrame);
  EXPECT_NEAR(anim.GetFloat("vSpeed"), 0.6f, 1e-6f) << "no momentum left from before the set";
}

TEST_F(AnimatorTest, ParametersDefaultAndDeclare) {
  // Reading a name that was not declared gives 0 or false, with no need to add it first.
  EXPECT_FLOAT_EQ(anim.GetFloat("missing"), 0);
  EXPECT_FALSE(anim.GetBool("missing"));
  anim.AddFloat("speed", 2);
  anim.AddBool("Flash", true);
  EXPECT_FLOAT_EQ(anim.GetFloat("speed"), 2);
  EXPECT_TRUE(anim.GetBool("Flash"));
  anim.SetBool("Flash", false);
  anim.SetBool("Other", true);  // declares it
  anim.SetFloat("late", 3);
  EXPECT_FALSE(anim.GetBool("Flash"));
  EXPECT_TRUE(anim.GetBool("Other"));
  EXPECT_FLOAT_EQ(anim.GetFloat("late"), 3);
}

TEST_F(AnimatorTest, ReflectsStateAndParameters) {
  anim.AddState("Hover", 1, true);
  anim.AddFloat("vSpeed", 0.6f);
  FieldTable t;
  anim.Reflect(t);
  const OpAccess* play = t.FindOp("Play");
  ASSERT_NE(play, nullptr);
  // An empty string is the answer of a call that went through; the state read below confirms it.
  EXPECT_EQ(play->call({"Hover"}), "");
  ASSERT_NE(t.FindField("state"), nullptr);
  EXPECT_EQ(t.FindField("state")->get(), "Hover");
  // The state is read-only as a field: set refuses and returns false, and changing it goes through
  // the Play op.
  EXPECT_FALSE(t.FindField("state")->set(Json("Other")));
  EXPECT_FLOAT_EQ(t.FindField("parameters")->get()["vSpeed"].get<float>(), 0.6f);
}

TEST_F(AnimatorTest, RegistryFollowsTheComponent) {
  ASSERT_EQ(world.animators.size(), 1u);
  EXPECT_EQ(world.animators[0], &anim);
  // Destroying the object must take its animator out of the world's list at once, with no tick in
  // between, since the list holds plain pointers.
  world.Destroy(object);
  EXPECT_TRUE(world.animators.empty());
}

}  // namespace
}  // namespace engine
