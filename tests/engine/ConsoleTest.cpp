/*
 * Drives the engine's Console with text scripts and checks the JSON lines it prints, its error
 * text, its exit status and what the commands did to a World. The fixture builds a world in which
 * one object, Box, carries a Gadget, a component that reflects fields and operations for the
 * console to reach and keeps counters of its own for the tests to read. A test either passes a
 * whole script to Run, which goes through to the end of input, or passes single lines to Exec,
 * which leaves the console open so that effects can be looked at between commands. Both share one
 * console, created on first use and kept until it is reset or Run asks for another frame rate, so
 * state carries over from call to call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
namespace {

// One field of every kind the console prints, and operations with 0 and 1 arguments.
class Gadget final : public Component {
  SKY_COMPONENT(Gadget)
 public:
  int Count = 0;
  float Speed = 1.5f;
  bool Flag = false;
  std::string Label = "hi";
  GameObject* Target = nullptr;
  RoutineHandle Handle;
  std::vector<int> Numbers;

  // The members from here on are not passed to Reflect, so dump does not show them. The tests read
  // and set them directly.
  int resets = 0;
  std::vector<bool> pauses;
  int quits = 0;
  std::vector<int64_t> frames;
  std::vector<bool> backSeen;
  Console* quitAt = nullptr;  // asks the console to quit in frame quitFrame
  int64_t quitFrame = 0;

  void Reset() {
    ++resets;
    Count = 0;
  }
  void Add(int n) { Count += n; }
  // The loop never finishes, so the handle is still held when a later command reads it and prints
  // true.
  void StartLoop() { Handle = StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) co_await NextFrame();
  }

  // The order of the Field calls is part of the contract: the dump test expects the same names in
  // the same order. A field added here has to be added there too.
  void Reflect(Reflector& r) override {
    r.Field("Count", Count);
    r.Field("Speed", Speed);
    r.Field("Flag", Flag);
    r.Field("Label", Label);
    r.Field("Target", Target);
    r.Field("Handle", Handle);
    r.Field("Numbers", Numbers);
    r.Op("Reset", this, &Gadget::Reset);
    r.Op("Add", this, &Gadget::Add);
    r.Op("StartLoop", this, &Gadget::StartLoop);
  }
  void OnFrame() override {
    frames.push_back(GetWorld().time.frameCount);
    // Adds one entry per frame, which lets a test tell a key that is down for one frame from one
    // that stays down.
    backSeen.push_back(GetWorld().GetInput().BackKeyDown());
    // Asks for the quit while the frame is still running, the case in which the console has to
    // stop in the middle of a frames command.
    if (quitAt && GetWorld().time.frameCount == quitFrame) quitAt->RequestQuit();
  }
  void OnAppPause(bool paused) override { pauses.push_back(paused); }
  void OnAppQuit() override { ++quits; }
};

// The other kinds of list and a vector, for the range checks.
class Rack final : public Component {
  SKY_COMPONENT(Rack)
 public:
  // The starting values are not empty or zero, so a refused set that cleared or partly wrote a
  // field would show.
  std::vector<int> Numbers{5};
  std::vector<float> Weights{0.25f};
  Vec3 Velocity{1, 2, 3};
  void Reflect(Reflector& r) override {
    r.Field("Numbers", Numbers);
    r.Field("Weights", Weights);
    r.Field("Velocity", Velocity);
  }
};

struct Result {
  // Starts at a value no test expects, so a Result that was never filled in cannot pass for a good
  // run.
  int status = -1;
  std::vector<Json> lines;  // stdout, one JSON object per line
  std::string err;
};

// Google Test builds a new fixture for every test, so objects and preferences do not leak from one
// test to the next. Log and Random are static and shared, and need their own care.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    // The log is shared by the whole process. Without the clearing, lines written by an earlier
    // test would turn up in the output of the log command.
    Log::SetEcho(false);
    Log::Clear();
    // The world is given the address of the fixture's store, so a test can read back what the
    // console wrote or set the pointer to null to take the store away.
    world.services.settings = &store;
    gadgetObject = &world.CreateObject("Box");
    gadget = &gadgetObject->AddComponent<Gadget>();
  }
  // Turns the echo back on for whatever else runs in the same process.
  ~ConsoleTest() override { Log::SetEcho(true); }

  // Feeds the script as standard input and collects status, output and errors. The console is
  // replaced when the frame rate differs and otherwise reused, so a test that wants a fresh one
  // calls console.reset() first. A pointer to the console stays valid across a call with the same
  // rate.
  Result Run(const std::string& script, int fps = 60) {
    if (!console || console->Fps() != fps) console = std::make_unique<Console>(world, fps);
    std::istringstream in(script);
    std::ostringstream out, err;
    Result r;
    r.status = console->Run(in, out, err);
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) {
      // With exceptions turned off, bad text parses to a discarded value that is not an object.
      // The check below then reports the offending line instead of the test dying on a throw.
      Json j = Json::parse(l, nullptr, false);
      EXPECT_TRUE(j.is_object()) << "not one JSON object: " << l;
      r.lines.push_back(j);
    }
    r.err = err.str();
    return r;
  }
  // Runs single lines against a console that stays open (no end-of-input quit).
  std::string Exec(const std::string& line, std::string* printed = nullptr) {
    // An existing console is used whatever its frame rate. The 60 applies when there is none yet.
    if (!console) console = std::make_unique<Console>(world, 60);
    std::ostringstream out;
    // An empty string means success; otherwise this is the message, without the "skyfold: line N:
    // " that Run puts before it.
    std::string error = console->Execute(line, out);
    if (printed) *printed = out.str();
    return error;
  }

  World world;
  MemorySettingsStore store;
  GameObject* gadgetObject = nullptr;
  Gadget* gadget = nullptr;
  // Declared last and therefore destroyed first, before the world and the store it works on.
  std::unique_ptr<Console> console;
};

TEST_F(ConsoleTest, SetThenGetRoundTripsEveryKind) {
  struct Case {
    std::string field, value;
    Json expected;
  };
  const std::vector<Case> cases = {
      {"Count", "7", 7},
      {"Count", "-3", -3},
      {"Speed", "0.25", 0.25},
      {"Speed", "0.1", 0.1},  // a float prints shortest, not as 0.10000000149...
      {"Speed", "3", 3.0},    // an int is a fine float
      {"Flag", "true", true},
      {"Label", "\"two words\"", "two words"},
      {"Label", "bare words stay text", "bare words stay text"},
      {"Label", "[1, 2", "[1, 2"},  // not JSON: kept as text
      {"Numbers", "[1, 2, 3]", Json::array({1, 2, 3})},
      {"Numbers", "[]", Json::array()},
      {"Numbers", "[2147483647, -2147483648]", Json::array({2147483647, -2147483648LL})},
  };
  for (const Case& c : cases) {
    // A successful set prints nothing, so the one line expected below comes from the get.
    Result r = Run("set Gadget." + c.field + " " + c.value + "\nget Gadget." + c.field + "\n");
    ASSERT_EQ(r.status, 0) << c.value << ": " << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    // A braced list holding a name and value pair becomes a JSON object, here {"Gadget.Count": 7}
    // for the first case. The extra parentheses keep the macro from splitting its argument at the
    // commas inside the braces.
    EXPECT_EQ(r.lines[0], (Json{{"Gadget." + c.field, c.expected}})) << c.value;
  }
}

TEST_F(ConsoleTest, ReferencesPrintAsNamesAndRoutineHandlesAsHeld) {
  // Uses both ways to name a target. The printed key repeats the target as it was typed, so the
  // second line is keyed Box/Gadget.Handle.
  Result r = Run("get Gadget.Target\nget Box/Gadget.Handle\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], (Json{{"Gadget.Target", nullptr}}));
  EXPECT_EQ(r.lines[1], (Json{{"Box/Gadget.Handle", false}}));

  // Goal carries no Gadget, so the bare class name in the next script still means one live
  // instance.
  gadget->Target = &world.CreateObject("Goal");
  r = Run("call Gadget.StartLoop\nget Gadget.Target\nget Gadget.Handle\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], (Json{{"Gadget.Target", "Goal"}}));
  EXPECT_EQ(r.lines[1], (Json{{"Gadget.Handle", true}}));
}

TEST_F(ConsoleTest, CallPassesArgumentsToOperations) {
  // Calls print nothing, so the two output lines are the two gets: 5 - 2 = 3, and then 0 after
  // Reset.
  Result r =
      Run("call Gadget.Add 5\ncall Gadget.Add -2\nget Gadget.Count\ncall Gadget.Reset\n"
          "get Gadget.Count\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], (Json{{"Gadget.Count", 3}}));
  EXPECT_EQ(r.lines[1], (Json{{"Gadget.Count", 0}}));
  EXPECT_EQ(gadget->resets, 1);
}

TEST_F(ConsoleTest, DumpListsFieldsInRegistrationOrderWithTimeAndFrame) {
  Result r = Run("frames 3\ndump Gadget\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 1u);
  const Json& d = r.lines[0];
  std::vector<std::string> keys, fieldNames;
  // The expected keys are not in alphabetical order, so this holds only while Json keeps insertion
  // order. A sorted object would give "fields" first.
  for (const auto& [k, v] : d.items()) keys.push_back(k);
  for (const auto& [k, v] : d["fields"].items()) fieldNames.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"target", "time", "frame", "fields"}));
  EXPECT_EQ(fieldNames, (std::vector<std::string>{"Count", "Speed", "Flag", "Label", "Target",
                                                  "Handle", "Numbers"}));
  EXPECT_EQ(d["target"], "Gadget");
  EXPECT_EQ(d["frame"], 3);
  EXPECT_DOUBLE_EQ(d["time"].get<double>(), world.time.time);
  // Three frames at 60 per second make 3/60 = 0.05 s. The tolerance is there because the frame
  // time is a float and 1/60 has no exact value; the line above asks for the world's own clock
  // reading.
  EXPECT_NEAR(d["time"].get<double>(), 0.05, 1e-6);
  EXPECT_EQ(d["fields"]["Speed"], 1.5);
  EXPECT_EQ(d["fields"]["Label"], "hi");
}

TEST_F(ConsoleTest, EveryErrorNamesItsLineAndEndsTheRunWithStatus2) {
  world.CreateObject("Plain");
  // Twin is switched on for the ambiguous case alone. While it is inactive it does not count as a
  // live instance.
  world.CreateObject("Twin").AddComponent<Gadget>();  // makes "Gadget" ambiguous in one case
  struct Case {
    std::string line, message;
    bool ambiguous = false;
  };
  // Messages are compared whole, so the wording, the quoting and the order of the checks all
  // matter. For example, "get Gadget" is refused for its missing dot before any object is looked
  // up, and 5000000000 gets the range message rather than the type message because it is a whole
  // number, only larger than 2147483647.
  const std::vector<Case> cases = {
      {"jump 3", "unknown command 'jump'"},
      {"get Nobody.Count", "unknown target 'Nobody': no live object carries a Nobody"},
      {"get Gadget.Count",
       "target 'Gadget' is ambiguous: 2 live instances (name one as "
       "OBJECT/Gadget)",
       true},
      {"get Ghost/Gadget.Count", "unknown target 'Ghost/Gadget': no live object named 'Ghost'"},
      {"get Plain/Gadget.Count", "unknown target 'Plain/Gadget': 'Plain' has no Gadget"},
      {"get /Gadget.Count", "bad target '/Gadget' (expected Class or OBJECT/Class)"},
      {"get Gadget", "expected TARGET.NAME, got 'Gadget'"},
      {"get Box/Gadget.Missing", "Box/Gadget has no field 'Missing'"},
      {"set Box/Gadget.Missing 1", "Box/Gadget has no field 'Missing'"},
      {"call Box/Gadget.Missing", "Box/Gadget has no operation 'Missing'"},
      {"call Box/Gadget.Count", "Box/Gadget has no operation 'Count'"},
      {"set Box/Gadget.Count abc", "Box/Gadget.Count holds an int, not a string (abc)"},
      {"set Box/Gadget.Count 1.5", "Box/Gadget.Count holds an int, not a float (1.5)"},
      {"set Box/Gadget.Flag 1", "Box/Gadget.Flag holds a bool, not an int (1)"},
      {"set Box/Gadget.Numbers [1, \"a\"]", "Box/Gadget.Numbers cannot be set to [1, \"a\"]"},
      {"set Box/Gadget.Target Box", "Box/Gadget.Target cannot be set to Box"},
      {"set Box/Gadget.Handle true", "Box/Gadget.Handle cannot be set to true"},
      {"set Box/Gadget.Count 5000000000", "5000000000 is out of range for Box/Gadget.Count"},
      {"set Box/Gadget.Speed 1e40", "1e40 is out of range for Box/Gadget.Speed"},
      {"set Box/Gadget.Count", "usage: set TARGET.FIELD VALUE"},
      {"call Box/Gadget.Add", "call Box/Gadget.Add: takes 1 argument(s), got 0"},
      {"call Box/Gadget.Reset 1", "call Box/Gadget.Reset: takes 0 argument(s), got 1"},
      {"call Box/Gadget.Add many", "call Box/Gadget.Add: bad argument 'many'"},
      {"dump Nobody", "unknown target 'Nobody': no live object carries a Nobody"},
      {"frames", "usage: frames N (N a whole number of frames, 0 or more)"},
      {"frames -1", "usage: frames N (N a whole number of frames, 0 or more)"},
      {"frames 2.5", "usage: frames N (N a whole number of frames, 0 or more)"},
      {"wait -0.5", "usage: wait S (S seconds, 0 or more)"},
      {"wait soon", "usage: wait S (S seconds, 0 or more)"},
      {"wait nan", "usage: wait S (S seconds, 0 or more)"},
      {"press now", "usage: press"},
      {"tap Ghost", "tap: no live object named 'Ghost'"},
      {"tap Plain", "tap: 'Plain' is not a button"},
      {"app sideways", "usage: app pause|resume|quit"},
      {"app", "usage: app pause|resume|quit"},
      {"active", "usage: active NAME"},
      {"text a b", "usage: text NAME"},
      {"rect", "usage: rect NAME [WIDTHxHEIGHT]"},
      {"rect Ghost", "rect: no live object named 'Ghost'"},
      {"rect Plain", "rect: 'Plain' is not on a canvas"},
      {"texts a b", "usage: texts [WIDTHxHEIGHT]"},
      {"texts 10x10", "texts: a size is WIDTHxHEIGHT, 16 to 8192 pixels each, not 10x10"},
      {"pref Key int", "usage: pref KEY int|float|string VALUE"},
      {"pref Key int abc", "pref Key: 'abc' is not a 32-bit int"},
      {"pref Key int 3000000000", "pref Key: '3000000000' is not a 32-bit int"},
      {"pref Key float inf", "pref Key: 'inf' is not a finite float"},
      {"pref Key bool true", "pref Key: the type must be int, float or string, not 'bool'"},
      {"seed -3", "usage: seed N (N a whole number, 0 or more)"},
      {"log more", "usage: log"},
      {"quit now", "usage: quit"},
      {"text \"Main Camera", "unterminated quoted word \"Main Camera"},
  };
  for (const Case& c : cases) {
    // The ambiguous case needs both gadgets live; every other case addresses Box only.
    for (const auto& o : world.Objects())
      if (o->Name() == "Twin") o->SetActive(c.ambiguous);
    // Restores both values before each case, because a failed EXPECT lets the loop go on and a
    // wrong value would otherwise fail the later cases as well.
    gadget->Count = 0;
    gadget->Speed = 1.5f;
    console.reset();
    // A comment and a blank line count as lines; the good line before prints.
    Result r = Run("# heading\n\nactive Box\n" + c.line + "\ncall Box/Gadget.Add 9\n");
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.err, "skyfold: line 4: " + c.message + "\n") << c.line;
    ASSERT_EQ(r.lines.size(), 1u) << c.line;
    EXPECT_EQ(r.lines[0], (Json{{"active", {{"Box", true}}}}));
    EXPECT_EQ(gadget->Count, 0) << c.line << ": the line after the error ran";
    EXPECT_EQ(gadget->Speed, 1.5f) << c.line << ": a refused value was kept";
    // A run that stops on an error skips the quit that the end of input brings, so OnAppQuit is
    // not called.
    EXPECT_EQ(gadget->quits, 0) << c.line << ": an error is not a quit";
  }
}

TEST_F(ConsoleTest, WaitRunsCeilOfSecondsTimesFps) {
  struct Case {
    int fps;
    std::string seconds;
    int64_t frames;
  };
  // The product is rounded up: 0.01 s at 60 is 0.6, so 1 frame, and 0.05 s at 30 is 1.5, so 2. The
  // 0.1 case guards precision: as a double, 0.1 * 60 gives 6, but a value that had passed through
  // a float would land just above 6 and run 7 frames.
  const std::vector<Case> cases = {
      {60, "0.5", 30}, {60, "0.01", 1},  {60, "0", 0},    {60, "0.1", 6},
      {60, "1", 60},   {60, "2.5", 150}, {30, "0.05", 2}, {1000, "0.0015", 2},
  };
  for (const Case& c : cases) {
    // A new world for each case starts the frame count at 0, so it can be compared directly.
    World w;
    Console con(w, c.fps);
    std::ostringstream out;
    ASSERT_EQ(con.Execute("wait " + c.seconds, out), "");
    EXPECT_EQ(w.time.frameCount, c.frames) << c.seconds << " s at " << c.fps;
  }
}

TEST_F(ConsoleTest, EachFrameIsExactlyOneOverFps) {
  for (int fps : {60, 30, 144}) {
    World w;
    Console con(w, fps);
    std::ostringstream out;
    ASSERT_EQ(con.Execute("frames 10", out), "");
    EXPECT_EQ(w.time.frameCount, 10);
    // Compared for exact equality, so the console has to arrive at the same float as this
    // division. 1/144 and 1/30 have no exact value, and a step computed by another route could
    // differ in the last bit.
    EXPECT_EQ(w.time.deltaTime, 1.0f / float(fps));
  }
}

TEST_F(ConsoleTest, PressAndReleaseReachTheTouchControlInTheNextFrame) {
  std::vector<std::string> calls;
  auto& touch = world.CreateObject("Touch").AddComponent<TouchControl>();
  touch.onPress.push_back(
      [&] { calls.push_back("press@" + std::to_string(world.time.frameCount)); });
  touch.onRelease.push_back(
      [&] { calls.push_back("release@" + std::to_string(world.time.frameCount)); });
  // With two frames done, the press is seen in frame 3 and the release in frame 4. The final two
  // frames run to 5, which shows that the release is not delivered twice.
  ASSERT_EQ(Exec("frames 2"), "");
  ASSERT_EQ(Exec("press"), "");
  EXPECT_TRUE(calls.empty()) << "press acted before the next frame";
  ASSERT_EQ(Exec("frames 1"), "");
  ASSERT_EQ(Exec("release"), "");
  EXPECT_EQ(calls, (std::vector<std::string>{"press@3"}));
  ASSERT_EQ(Exec("frames 2"), "");
  EXPECT_EQ(calls, (std::vector<std::string>{"press@3", "release@4"}));
}

TEST_F(ConsoleTest, TapClicksTheLiveButtonInTheNextFrame) {
  std::vector<int64_t> clicks;
  auto& play = world.CreateObject("Play");
  play.AddComponent<Button>().onClick.push_back([&] { clicks.push_back(world.time.frameCount); });
  ASSERT_EQ(Exec("frames 1"), "");
  ASSERT_EQ(Exec("tap Play"), "");
  EXPECT_TRUE(clicks.empty());
  ASSERT_EQ(Exec("frames 2"), "");
  // The tap came after frame 1 and two frames followed. One entry for frame 2 means that the click
  // was delivered once and not repeated in frame 3.
  EXPECT_EQ(clicks, (std::vector<int64_t>{2}));

  play.SetActive(false);
  // An inactive object is reported in the same words as a missing one, and at once, without
  // waiting for a frame.
  EXPECT_EQ(Exec("tap Play"), "tap: no live object named 'Play'");
}

// Where two buttons share a name, a path from the root names either one.
TEST_F(ConsoleTest, TapTakesAPathToAButtonWhoseNameIsShared) {
  std::vector<std::string> clicks;
  // GameOverPanel is created first, so its button is the one a plain RetryButton finds.
  for (const char* panel : {"GameOverPanel", "PausePanel"}) {
    auto& p = world.CreateObject(panel);
    // The panel name is captured by value because the loop variable is gone by the time the click
    // arrives; clicks outlives the loop and is captured by reference.
    world.CreateObject("RetryButton", &p).AddComponent<Button>().onClick.push_back([&clicks, panel] {
      clicks.push_back(panel);
    });
  }
  // Taps the button that was created second, so a lookup that ignored the path would click the
  // wrong one.
  ASSERT_EQ(Exec("tap PausePanel/RetryButton"), "");
  ASSERT_EQ(Exec("frames 1"), "");
  ASSERT_EQ(Exec("tap RetryButton"), "") << "a plain name is the first live one, as ever";
  ASSERT_EQ(Exec("frames 1"), "");
  EXPECT_EQ(clicks, (std::vector<std::string>{"PausePanel", "GameOverPanel"}));
  // Switching off the panel is enough: a button under an inactive parent is not live, although the
  // button itself was never switched off.
  world.Find("PausePanel")->SetActive(false);
  EXPECT_EQ(Exec("tap PausePanel/RetryButton"), "tap: no live object named 'PausePanel/RetryButton'");
  EXPECT_EQ(Exec("tap PausePanel/Nothing"), "tap: no live object named 'PausePanel/Nothing'");
}

TEST_F(ConsoleTest, BackIsDownForTheNextFrameOnly) {
  ASSERT_EQ(Exec("back"), "");
  // The command by itself runs no frame, so the gadget has seen nothing yet.
  EXPECT_TRUE(gadget->backSeen.empty());
  ASSERT_EQ(Exec("frames 2"), "");
  EXPECT_EQ(gadget->backSeen, (std::vector<bool>{true, false}));
}

TEST_F(ConsoleTest, ActiveAndTextReadLiveObjectsOnly) {
  auto& label = world.CreateObject("Score");
  label.AddComponent<Text>().SetText("42");
  auto& hidden = world.CreateObject("Hidden");
  hidden.AddComponent<Text>().SetText("secret");
  hidden.SetActive(false);
  // A name with a space has to be quoted in the script; unquoted, the text command would see two
  // words and answer with its usage.
  world.CreateObject("Main Camera").AddComponent<Text>().SetText("spaced");

  Result r =
      Run("active Score\nactive Hidden\nactive Nowhere\n"
          "text Score\ntext Hidden\ntext Nowhere\ntext Box\ntext \"Main Camera\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // These two commands answer for objects they cannot find instead of failing as tap does. Active
  // gives false for a missing object, and text gives null for a hidden one, a missing one and one
  // without a Text, such as Box.
  const std::vector<Json> expected = {
      {{"active", {{"Score", true}}}},    {{"active", {{"Hidden", false}}}},
      {{"active", {{"Nowhere", false}}}}, {{"text", {{"Score", "42"}}}},
      {{"text", {{"Hidden", nullptr}}}},  {{"text", {{"Nowhere", nullptr}}}},
      {{"text", {{"Box", nullptr}}}},     {{"text", {{"Main Camera", "spaced"}}}},
  };
  EXPECT_EQ(r.lines, expected);
}

// A control's rect is given from the top left, for the screen or another size,
// and asking for another size leaves the screen as it was.
TEST_F(ConsoleTest, RectGivesWhereAControlLiesFromTheTopLeft) {
  world.GetInput().SetScreenSize(Vec2(1080, 1920));
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& badge = world.CreateObject("Badge");
  badge.SetParent(&canvas);
  auto& image = badge.AddComponent<Image>();
  // Anchor and pivot both sit at the top centre, so x is 1080/2 - 200/2 = 440. The offset of -100
  // points down from the top edge, which gives y = 100 when measured from the top left.
  image.anchorMin = image.anchorMax = Vec2(0.5f, 1.0f);  // top centre
  image.pivot = Vec2(0.5f, 1.0f);
  image.anchoredPosition = Vec2(0, -100);
  image.sizeDelta = Vec2(200, 50);

  // The half-size screen halves all four numbers. The refused 3x3 comes last because an error ends
  // the run, and the two answers before it must still be printed.
  Result r = Run("rect Badge\nrect Badge 540x960\nrect Badge 3x3\n");
  ASSERT_NE(r.status, 0);
  const std::vector<Json> expected = {
      {{"rect", {{"Badge", {{"x", 440}, {"y", 100}, {"w", 200}, {"h", 50}}}}}},
      {{"rect", {{"Badge", {{"x", 220}, {"y", 50}, {"w", 100}, {"h", 25}}}}}},
  };
  EXPECT_EQ(r.lines, expected);
  EXPECT_NE(r.err.find("rect: a size is WIDTHxHEIGHT"), std::string::npos) << r.err;
  // The second rect was worked out for 540x960, so this shows that the other size did not stay
  // behind.
  EXPECT_EQ(world.GetInput().ScreenSize(), Vec2(1080, 1920));
}

// `texts` lists what a player can read on the screen now: live, non-empty,
// visible texts of screen canvases, each with its rect from the top left.
TEST_F(ConsoleTest, TextsListsTheTextsOnTheScreenWithTheirRects) {
  world.GetInput().SetScreenSize(Vec2(1080, 1920));
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // Returns the text so that a caller can spoil one property of an otherwise visible label.
  auto label = [&](const char* name, GameObject* parent, std::string_view words) -> Text& {
    auto& o = world.CreateObject(name, parent);
    auto& t = o.AddComponent<Text>();
    t.anchorMin = t.anchorMax = t.pivot = Vec2(0.5f, 1.0f);  // top centre
    t.anchoredPosition = Vec2(0, -100);
    t.sizeDelta = Vec2(200, 50);
    t.SetText(words);
    return t;
  };
  // Shown meets every condition. Each label after it breaks one: no words, zero alpha, a place far
  // off the screen, a hidden parent, a world-space canvas, or no canvas at all.
  label("Shown", &canvas, "7");
  label("Empty", &canvas, "");
  label("Clear", &canvas, "gone").color.w = 0;
  label("Away", &canvas, "far").anchoredPosition = Vec2(5000, 0);
  auto& hiddenPanel = world.CreateObject("HiddenPanel", &canvas);
  label("UnderHidden", &hiddenPanel, "hidden");
  // Hides the panel, not the label, so the listing has to take the state of the parents into
  // account.
  hiddenPanel.SetActive(false);
  auto& inWorld = world.CreateObject("WorldCanvas");
  inWorld.AddComponent<Canvas>().worldSpace = true;
  label("InWorld", &inWorld, "+1");
  label("NoCanvas", nullptr, "loose");

  Result r = Run("texts\ntexts 540x960\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The size of 48 and the centred alignment are the defaults of Text, since the helper sets
  // neither. At half the screen size the font size is halved along with the rect, to 24.
  const std::vector<Json> expected = {
      {{"texts",
        {{{"name", "Shown"}, {"text", "7"}, {"x", 440}, {"y", 100}, {"w", 200}, {"h", 50},
          {"size", 48}, {"align", "center"}}}}},
      {{"texts",
        {{{"name", "Shown"}, {"text", "7"}, {"x", 220}, {"y", 50}, {"w", 100}, {"h", 25},
          {"size", 24}, {"align", "center"}}}}},
  };
  EXPECT_EQ(r.lines, expected);
  EXPECT_EQ(world.GetInput().ScreenSize(), Vec2(1080, 1920));
}

TEST_F(ConsoleTest, PrefWritesAndFlushesAndPrefsPrintsTheWholeStore) {
  // Written past the console, to show that prefs lists the whole store and not just the keys this
  // script set.
  store.SetInt("Existing", 4);
  Result r =
      Run("pref Crystals int 250\npref Volume float 0.1\npref Name string two words\n"
          "pref Empty string \"\"\npref Padded string \"  x \"\nprefs\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(store.GetInt("Crystals"), 250);
  EXPECT_EQ(store.GetFloat("Volume"), 0.1f);
  EXPECT_EQ(store.GetString("Name"), "two words");
  // Asks whether the key exists, because an empty value alone would not prove that anything was
  // stored.
  EXPECT_TRUE(store.HasKey("Empty"));
  EXPECT_EQ(store.GetString("Padded"), "  x ");
  // Five writes, each flushed, then the end of input flushes once more.
  EXPECT_EQ(store.Saves(), 6);
  ASSERT_EQ(r.lines.size(), 1u);
  // Compares the exact text. The keys come out in alphabetical order, not in the order of writing:
  // Existing was stored first and is printed third.
  EXPECT_EQ(r.lines[0].dump(),
            R"({"prefs":{"Crystals":250,"Empty":"","Existing":4,"Name":"two words",)"
            R"("Padded":"  x ","Volume":0.1}})");
}

TEST_F(ConsoleTest, PrefWithoutAStoreIsAnError) {
  world.services.settings = nullptr;
  Result r = Run("prefs\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "skyfold: line 1: prefs: there is no settings store\n");
}

TEST_F(ConsoleTest, LogPrintsTheLinesSinceTheLastLog) {
  Log::Line("first");
  // The second log finds nothing new and prints an empty array, not the same line again.
  Result r = Run("log\nlog\n");
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], (Json{{"log", {"first"}}}));
  EXPECT_EQ(r.lines[1], (Json{{"log", Json::array()}}));

  // The new console does not print "first" again, so what counts as already printed does not
  // depend on the console object.
  console.reset();
  Log::Line("plain");
  Log::Error("broken");
  r = Run("log\n");
  EXPECT_EQ(r.lines[0], (Json{{"log", {"plain", "error: broken"}}}));
}

TEST_F(ConsoleTest, SeedSeedsTheSharedGenerator) {
  ASSERT_EQ(Exec("seed 1234"), "");
  // The two declarations are evaluated from left to right, so a is the first number after the seed
  // and b the second.
  const uint32_t a = Random::Next(), b = Random::Next();
  Random::Seed(1234);
  EXPECT_EQ(Random::Next(), a);
  EXPECT_EQ(Random::Next(), b);
  // This is 2^64 - 1. A seed read through a signed or 32-bit type could not hold it.
  ASSERT_EQ(Exec("seed 18446744073709551615"), "");  // the whole 64-bit range
}

TEST_F(ConsoleTest, AppPauseAndResumeReachTheComponents) {
  Result r = Run("app pause\napp resume\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(gadget->pauses, (std::vector<bool>{true, false}));
}

TEST_F(ConsoleTest, QuitAppQuitAndEndOfInputEndTheRunTheSameWay) {
  // The first two scripts quit by command with a line still to come, and the third simply runs
  // out. All three must give one OnAppQuit, one save and status 0.
  for (const std::string script : {"frames 2\nquit\ncall Gadget.Add 1\n",
                                   "frames 2\napp quit\ncall Gadget.Add 1\n", "frames 2\n"}) {
    // Each script gets its own world, store and console, so the counts of quits, saves and frames
    // start from zero.
    World w;
    MemorySettingsStore s;
    w.services.settings = &s;
    auto& g = w.CreateObject("G").AddComponent<Gadget>();
    Console con(w, 60);
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(con.Run(in, out, err), 0) << script;
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(g.quits, 1) << script;
    EXPECT_EQ(g.Count, 0) << script << ": a line after the quit ran";
    EXPECT_EQ(s.Saves(), 1) << script;
    EXPECT_EQ(w.time.frameCount, 2);
  }
}

TEST_F(ConsoleTest, AQuitRequestFromInsideAFrameStopsTheFramesAndTheScript) {
  // Made before the script runs because the gadget needs its address. Run keeps this console,
  // since its rate is already 60.
  console = std::make_unique<Console>(world, 60);
  gadget->quitAt = console.get();
  gadget->quitFrame = 5;
  Result r = Run("frames 100\ncall Gadget.Add 1\n");
  EXPECT_EQ(r.status, 0);
  // Frame 5 is the one that asks to quit. The other 95 frames and the call on the next line are
  // dropped, and the run still ends as an ordinary quit.
  EXPECT_EQ(world.time.frameCount, 5);
  EXPECT_EQ(gadget->Count, 0);
  EXPECT_EQ(gadget->quits, 1);
  EXPECT_EQ(store.Saves(), 1);
}

TEST_F(ConsoleTest, ClassTargetsCountOnlyLiveObjectsAndObjectTargetsTakeTheFirst) {
  // This inactive second Gadget must not make the class name ambiguous, nor have its 8 printed.
  auto& pooled = world.CreateObject("Pooled");
  pooled.AddComponent<Gadget>().Count = 8;
  pooled.SetActive(false);
  Result r = Run("get Gadget.Count\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], (Json{{"Gadget.Count", 0}}));

  console.reset();
  // Now two live objects are named Box. Unlike a class target, an object target is not refused as
  // ambiguous but takes the first.
  auto& second = world.CreateObject("Box");
  second.AddComponent<Gadget>().Count = 5;
  gadget->Count = 1;
  r = Run("get Box/Gadget.Count\n");
  EXPECT_EQ(r.lines[0], (Json{{"Box/Gadget.Count", 1}}));

  console.reset();
  // With the first Box inactive, the same target moves on to the next live one, which holds 5.
  gadgetObject->SetActive(false);
  r = Run("get Box/Gadget.Count\n");
  EXPECT_EQ(r.lines[0], (Json{{"Box/Gadget.Count", 5}}));
}

TEST_F(ConsoleTest, AddedCommandsGetTheirWordsAndMayFail) {
  console = std::make_unique<Console>(world, 60);
  // The handler receives the words after the command name with the quotes removed, and the string
  // it returns is the error, empty for success.
  EXPECT_TRUE(
      console->AddCommand("echo", [](const std::vector<std::string>& args, std::ostream& out) {
        out << Json{{"echo", args}}.dump() << '\n';
        return args.empty() ? std::string("echo needs words") : std::string();
      }));
  // AddCommand returns false for a name already taken, whether by a built-in or by an earlier
  // addition.
  EXPECT_FALSE(console->AddCommand("frames", [](const auto&, std::ostream&) {
    return std::string();
  })) << "a built-in command must keep its meaning";
  EXPECT_FALSE(
      console->AddCommand("echo", [](const auto&, std::ostream&) { return std::string(); }));
  Result r = Run("echo a \"b c\"\necho\n");
  EXPECT_EQ(r.status, 2);
  // At least one line and not exactly one, because echo writes its output before it reports the
  // error.
  ASSERT_GE(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], (Json{{"echo", {"a", "b c"}}}));
  EXPECT_EQ(r.err, "skyfold: line 2: echo needs words\n");
}

TEST_F(ConsoleTest, ListAndVectorElementsThatDoNotFitAreRefused) {
  Rack& rack = world.CreateObject("Shelf").AddComponent<Rack>();
  struct Case {
    std::string field, value;
  };
  const std::vector<Case> refused = {
      {"Numbers", "[4294967297]"},      // would be cut to 1
      {"Numbers", "[1, -2147483649]"},  // below 32 bits
      {"Weights", "[1e39]"},            // would be infinity
      {"Weights", "[0, -3.5e38]"},      // so would this
      {"Velocity", "[1e39, 0, 0]"},     // beyond the float range
      {"Velocity", "[0, 3.5e38, 0]"},   // finite, but the physics would make NaNs of it
      {"Velocity", "[0, 0, -1000001]"},
  };
  // The message repeats the whole list as typed, even when a single element is at fault.
  for (const Case& c : refused)
    EXPECT_EQ(Exec("set Rack." + c.field + " " + c.value),
              c.value + " is out of range for Rack." + c.field);
  // A list with one bad element is refused as a whole: [1, -2147483649] must not leave the 1
  // behind.
  EXPECT_EQ(rack.Numbers, std::vector<int>{5});
  EXPECT_EQ(rack.Weights, std::vector<float>{0.25f});
  EXPECT_EQ(rack.Velocity, Vec3(1, 2, 3));

  // Values at or just inside the limits. Velocity accepts 1000000 in both directions, while
  // -1000001 is refused above; 3.4e+38 is just below the largest float.
  const std::vector<Case> taken = {
      {"Numbers", "[2147483647, -2147483648]"},
      {"Weights", "[0.5, 3.4e+38]"},
      {"Velocity", "[1000000, -1000000, 0.5]"},
  };
  for (const Case& c : taken) {
    ASSERT_EQ(Exec("set Rack." + c.field + " " + c.value), "") << c.value;
    std::string printed;
    ASSERT_EQ(Exec("get Rack." + c.field, &printed), "");
    // Both sides are parsed, so spacing does not matter, but the numbers must be equal as doubles.
    // This works because floats are printed in their shortest form.
    EXPECT_EQ(Json::parse(printed)["Rack." + c.field], Json::parse(c.value)) << c.value;
  }
}

TEST_F(ConsoleTest, ABodyKeepsAFinitePositionWhateverVelocityTheConsoleTries) {
  GameObject& o = world.CreateObject("Dart");
  Rigidbody& body = o.AddComponent<Rigidbody>();
  // Without gravity, the velocity is all that moves the body, so the distance can be predicted.
  body.useGravity = false;
  EXPECT_NE(Exec("set Dart/Rigidbody.velocity [3.5e38, 3.5e38, 3.5e38]"), "");
  ASSERT_EQ(Exec("set Dart/Rigidbody.velocity [1000000, -1000000, 1000000]"), "");
  ASSERT_EQ(Exec("wait 1"), "");  // 50 steps
  const Vec3 p = o.Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // Each step covers 1000000/50 = 20000 units, and floats near a million are 0.0625 apart, so a
  // tolerance of 1 leaves room for the rounding of the steps.
  EXPECT_NEAR(p.x, 1e6f, 1.0f);
}

TEST_F(ConsoleTest, ErrorsEchoAHugeWordCutShort) {
  // About a million letters, far more than an error should echo.
  const std::string huge(1 << 20, 'x');
  const std::string cut = std::string(Console::kEchoLimit, 'x') + "...";
  EXPECT_EQ(Exec(huge), "unknown command '" + cut + "'");
  EXPECT_EQ(Exec("tap " + huge), "tap: no live object named '" + cut + "'");
  EXPECT_EQ(Exec("set Box/Gadget.Count " + huge),
            "Box/Gadget.Count holds an int, not a string (" + cut + ")");
  EXPECT_EQ(Exec("call Box/Gadget.Add " + huge), "call Box/Gadget.Add: bad argument '" + cut + "'");
  // This message names both the target and the class, so the cut word can appear twice; three
  // times its length leaves room for the fixed text around them.
  EXPECT_LT(Exec("get " + huge + ".Count").size(), 3 * cut.size());
  // Cut at a character, never inside one: 'a' and then two-byte letters.
  std::string accents = "a";
  // The leading one-byte letter puts the character boundaries at odd byte counts. The echo limit
  // therefore falls in the middle of a letter, and the cut has to be one byte earlier.
  for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";
  const std::string error = Exec(accents);
  EXPECT_EQ(error, "unknown command '" + accents.substr(0, Console::kEchoLimit - 1) + "...'");
  // Whatever an added command says, no error line is longer than the limit (and its "...").
  console->AddCommand("loud",
                      [&huge](const std::vector<std::string>&, std::ostream&) { return huge; });
  EXPECT_EQ(Exec("loud").size(), Console::kErrorLimit + 3);
}

TEST_F(ConsoleTest, TimeRequestsReadFramesAndWaitAsTheBuiltinsDo) {
  using Kind = Console::TimeRequest::Kind;
  struct Case {
    std::string line;
    std::string error;  // empty: read as kind, frames, seconds
    Kind kind = Kind::None;
    int64_t frames = 0;
    double seconds = 0;
  };
  const std::string framesUsage = "usage: frames N (N a whole number of frames, 0 or more)";
  const std::string waitUsage = "usage: wait S (S seconds, 0 or more)";
  // The frame count must be written in plain digits: 1e2 and 2.0 are refused although they are
  // whole numbers, while a quoted "4" is the same word as 4. The command word must match in full,
  // so framesx is not a time request, and reading it reports no error.
  const std::vector<Case> cases = {
      {"frames 3", "", Kind::Frames, 3},
      {"frames 0", "", Kind::Frames, 0},
      {"frames \"4\"", "", Kind::Frames, 4},
      {"wait 0.1", "", Kind::Seconds, 6, 0.1},
      {"wait 0", "", Kind::Seconds, 0, 0},
      {"tap PlayButton", "", Kind::None},
      {"framesx 3", "", Kind::None},
      {"frames 1e2", framesUsage},
      {"frames 1e30", framesUsage},
      {"frames 99999999999999999999", framesUsage},
      {"frames 2.0", framesUsage},
      {"frames", framesUsage},
      {"frames 1 2", framesUsage},
      {"wait nan", waitUsage},
      {"wait -1", waitUsage},
      {"wait 1e30", "wait 1e30 is too long"},
      {"frames \"4", "unterminated quoted word \"4"},
  };
  console = std::make_unique<Console>(world, 60);
  for (const Case& c : cases) {
    Console::TimeRequest t;
    EXPECT_EQ(console->ReadTimeRequest(c.line, t), c.error) << c.line;
    // Nothing is checked in the request after an error.
    if (!c.error.empty()) continue;
    EXPECT_EQ(t.kind, c.kind) << c.line;
    EXPECT_EQ(t.frames, c.frames) << c.line;
    EXPECT_EQ(t.seconds, c.seconds) << c.line;
    // The built-in agrees: what reads as time runs, what is refused is refused alike.
    if (c.kind != Kind::None) {
      EXPECT_EQ(Exec(c.line), "") << c.line;
    }
  }
  // Runs the refused lines as commands, which must fail with the same text that reading them gave.
  for (const Case& c : cases) {
    if (!c.error.empty()) {
      EXPECT_EQ(Exec(c.line), c.error) << c.line;
    }
  }
  // Frames 3, 0 and 4 and the 6 frames of wait 0.1 add up to 13. Reading a request, or running a
  // refused one, must add none.
  EXPECT_EQ(world.time.frameCount, 3 + 4 + 6);
}

TEST_F(ConsoleTest, NextLineSkipsBlanksAndCommentsAndCountsEveryLine) {
  std::istringstream in("\n# note\n  frames 2 \r\n\n\tquit\n");
  std::string raw;
  std::string_view line;
  // The count belongs to the caller and is carried from one call to the next.
  int64_t lineNo = 0;
  std::string error;
  ASSERT_TRUE(Console::NextLine(in, raw, line, lineNo, error));
  EXPECT_EQ(line, "frames 2");
  EXPECT_EQ(lineNo, 3);
  ASSERT_TRUE(Console::NextLine(in, raw, line, lineNo, error));
  EXPECT_EQ(line, "quit");
  EXPECT_EQ(lineNo, 5);
  EXPECT_FALSE(Console::NextLine(in, raw, line, lineNo, error));
  // False with an empty error means that the input ended; a failure would leave a message here.
  EXPECT_EQ(error, "");
  // The last line needs no newline.
  std::istringstream last("get Box/Gadget.Count");
  ASSERT_TRUE(Console::NextLine(last, raw, line, lineNo, error));
  EXPECT_EQ(line, "get Box/Gadget.Count");
  EXPECT_FALSE(Console::NextLine(last, raw, line, lineNo, error));
}

TEST_F(ConsoleTest, ALineThatNeverEndsIsAnErrorNotAnEndlessRead) {
  // Endless bytes with no newline, like /dev/zero: read up to the limit, then refused.
  class Zeros final : public std::streambuf {
   protected:
    int_type underflow() override {
      // Offers the same block of zeros again each time it has been used up. The return value is
      // the block's first byte, 0, and not the end-of-file value, so the reader never sees an end.
      setg(block, block, block + sizeof block);
      return 0;
    }
    char block[4096] = {};
  } zeros;
  std::istream in(&zeros);
  std::ostringstream out, err;
  console = std::make_unique<Console>(world, 60);
  // The test could not finish if the console looked for a newline without a limit.
  EXPECT_EQ(console->Run(in, out, err), Console::kExitError);
  EXPECT_EQ(err.str(), "skyfold: line 1: the line is longer than 64 MiB\n");
  EXPECT_EQ(gadget->quits, 0);
}

TEST_F(ConsoleTest, BlankLinesCommentsAndCarriageReturnsAreSkipped) {
  Result r = Run("\r\n   \n# set Gadget.Count 9\n  # indented comment\r\nget Gadget.Count\r\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 1u);
  // The commented-out set would have made this 9.
  EXPECT_EQ(r.lines[0], (Json{{"Gadget.Count", 0}}));
}

}  // namespace
}  // namespace engine
