// Recording a session of the whole scene and playing it back: the same score
// and state at every checkpoint; a recording that no longer matches, or one
// made under other rules, is reported instead of shown.

#include "game/replay/ReplayRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/player/Autopilot.h"
#include "game/replay/OverlayFileStore.h"
#include "game/replay/ReplayCommands.h"
#include "game/replay/ReplayPlayback.h"
#include "game/scene/Scene.h"
#include "support/TestDoubles.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class ReplayRecorderTest : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  engine::RecordingAudioDevice audio;
  engine::FixedClock clock;
  std::optional<Config> config;
  engine::World world;
  SceneRefs refs;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    std::string error;
    config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
  }

  // A session flown by the autopilot for `seconds` after the start control.
  ReplayFile Record(uint64_t seed, float seconds) {
    engine::Random::Seed(seed);
    store.SetInt("Crystals", 7);
    world.services.settings = &store;
    world.services.audio = &audio;
    world.services.clock = &clock;
    refs = BuildScene(world, *config);
    for (int i = 0; i < 20; ++i) world.Tick(kFrame);
    world.CreateObject("Autopilot").AddComponent<Autopilot>();
    world.GetInput().QueueTap(refs.playButton->Object().Id());
    // Up to the run's end at a death, as the kept best run is.
    for (int i = 0; i < int(seconds * 60) && !refs.gameManager->Dead; ++i) world.Tick(kFrame);
    ReplayRecorder* rec = ReplayRecorder::instance;
    EXPECT_TRUE(rec && rec->Recording);
    std::optional<ReplayFile> f = rec ? rec->Snapshot() : std::nullopt;
    EXPECT_TRUE(f);
    return f ? *f : ReplayFile{};
  }
};

TEST_F(ReplayRecorderTest, APlaybackEndsWithTheRecordedScoreAndState) {
  const ReplayFile f = Record(1, 20);
  EXPECT_GT(f.finalScore, 0) << "the autopilot scores in this run";
  EXPECT_GT(f.events.size(), 4u) << "the start control and some touches";
  EXPECT_EQ(f.settings.size(), 1u);
  EXPECT_EQ(f.step, kFrame);
  // The start control's click is kept by its path, not its id.
  ASSERT_EQ(f.events[0].kind, ReplayEvent::Kind::Click);
  ASSERT_LT(f.events[0].target, f.names.size());
  EXPECT_EQ(f.names[f.events[0].target], engine::ObjectPath(refs.playButton->Object()));
  const auto before = store.Snapshot();
  const PlaybackResult r = PlayBack(f, *config, nullptr, "", &clock);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.score, f.finalScore);
  EXPECT_EQ(r.frames, f.endFrame);
  // The player's own store was not touched by the playback.
  EXPECT_EQ(store.Snapshot(), before);
}

TEST_F(ReplayRecorderTest, ASessionThatPartsFromItsRecordingSaysWhere) {
  ReplayFile f = Record(12, 6);
  ASSERT_GE(f.checkpoints.size(), 3u);
  f.checkpoints[2].hash ^= 1;  // as if a rule had changed what happens by then
  const PlaybackResult r = PlayBack(f, *config, nullptr, "", &clock);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("no longer plays back the same"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("frame " + std::to_string(f.checkpoints[2].frame)), std::string::npos)
      << r.error;
  EXPECT_EQ(r.frames, f.checkpoints[2].frame) << "it stops there";
}

TEST_F(ReplayRecorderTest, OtherInputsGiveAnotherSessionThatIsCaught) {
  ReplayFile f = Record(13, 8);
  // Without its touches the plane sinks: the run parts from the recording.
  std::erase_if(f.events, [](const ReplayEvent& e) { return e.kind != ReplayEvent::Kind::Click; });
  const PlaybackResult r = PlayBack(f, *config, nullptr, "", &clock);
  EXPECT_FALSE(r.ok);
  EXPECT_LT(r.frames, f.endFrame);
}

TEST_F(ReplayRecorderTest, ARecordingUnderOtherRulesIsRefused) {
  ReplayFile f = Record(14, 2);
  f.rules = ReplayFile::kRules + 1;
  const PlaybackResult r = PlayBack(f, *config, nullptr, "", &clock);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("other rules"), std::string::npos) << r.error;
}

// A click whose path finds no live button in this build is a failure that
// names the frame and the path, in the playback's result and in
// `replay status`, never a run that quietly goes another way.
TEST_F(ReplayRecorderTest, AClickThatFindsNoButtonStopsThePlaybackThereAndSaysWhy) {
  const ReplayFile recorded = Record(16, 2);
  ASSERT_FALSE(recorded.names.empty());
  const uint32_t clickFrame = recorded.events[0].frame;
  const std::string play = recorded.names[recorded.events[0].target];
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {"Canvas/NoSuchButton", "finds no object"},
      {play.substr(0, play.rfind('/')), "finds an object that is not a button"},  // its panel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ReplayFile f = recorded;
    f.names[f.events[0].target] = c.path;
    const std::string says = "at frame " + std::to_string(clickFrame) + " its click on " + c.path + " " + c.why;
    const PlaybackResult r = PlayBack(f, *config, nullptr, "", &clock);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(says), std::string::npos) << r.error;
    EXPECT_EQ(r.frames, clickFrame) << "it stops at the click";

    world.Reset();
    ReplayRecorder::PlayNext(f);
    BuildScene(world, *config);
    engine::Console console(world, 60);
    ASSERT_TRUE(RegisterReplayCommands(console));
    for (uint32_t i = 0; i < clickFrame; ++i) world.Tick(kFrame);
    std::ostringstream out;
    ASSERT_EQ(console.Execute("replay status", out), "");
    const engine::Json status = engine::Json::parse(out.str())["replay"];
    EXPECT_TRUE(status["playing"].get<bool>());
    EXPECT_NE(status["failure"].get<std::string>().find(says), std::string::npos) << status;
  }
}

// A click whose button is there but cannot be clicked (hidden) does not stop
// the playback by itself: a playback runs on guest services, where a button
// only the player's services show (the online boards' tabs) is hidden, and
// such a click changed nothing of the run. One that mattered parts at the
// next checkpoint, and the failure names it.
TEST_F(ReplayRecorderTest, AClickOnAHiddenButtonGoesOnAndIsNamedIfTheRunParts) {
  const ReplayFile recorded = Record(17, 3);
  const uint32_t clickFrame = recorded.events[0].frame;
  std::string resume;  // hidden outside a pause
  for (const auto& o : world.Objects())
    if (o->Name() == "ResumeButton") resume = engine::ObjectPath(*o);
  ASSERT_FALSE(resume.empty());

  ReplayFile harmless = recorded;
  harmless.names.push_back(resume);
  harmless.events.insert(harmless.events.begin(),
                         {clickFrame - 5, ReplayEvent::Kind::Click, uint32_t(harmless.names.size() - 1)});
  engine::Log::Clear();
  const PlaybackResult ok = PlayBack(harmless, *config, nullptr, "", &clock);
  EXPECT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.frames, recorded.endFrame);
  const std::string said = "at frame " + std::to_string(clickFrame - 5) + " its click on " + resume +
                           " finds a button that is not live";
  const auto& lines = engine::Log::All();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const engine::LogLine& l) { return l.text.find(said) != std::string::npos; }));

  ReplayFile harmful = recorded;
  harmful.names[harmful.events[0].target] = resume;  // the start control's click lost: no run
  const PlaybackResult parted = PlayBack(harmful, *config, nullptr, "", &clock);
  EXPECT_FALSE(parted.ok);
  EXPECT_GT(parted.frames, clickFrame);
  EXPECT_NE(parted.error.find("parts from the recording at frame " + std::to_string(parted.frames) + "; at frame " +
                              std::to_string(clickFrame) + " its click on " + resume +
                              " finds a button that is not live"),
            std::string::npos)
      << parted.error;
}

// The proof of the point: a session kept in the test data, with a click on
// the close button the ad network makes at run time, plays back the same
// when objects are added to the scene before the run and during it, which
// moves that button's object id.
TEST_F(ReplayRecorderTest, AStoredSessionStillClicksTheAdsCloseButtonWhenObjectsAreAdded) {
  const std::string dir = std::string(SKYFOLD_TEST_DATA) + "/replays/";
  std::ifstream in(dir + "continue.replay", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const std::optional<ReplayFile> file = ReplayFile::Decode(bytes, error);
  ASSERT_TRUE(file) << error;
  ASSERT_NE(std::find_if(file->names.begin(), file->names.end(),
                         [](const std::string& n) { return n.ends_with("/AdCloseButton"); }),
            file->names.end())
      << "the session closes an advertisement";
  std::ifstream json(dir + "continue.json");
  const engine::Json expected = engine::Json::parse(json);

  // Notes the close button's id; with `added`, objects come first.
  auto playBack = [&](bool added, uint32_t& closeId) {
    closeId = 0;
    return PlayBack(*file, *config, nullptr, "", &clock, [&](engine::World& w) {
      if (added && w.time.frameCount == 0) {
        engine::GameObject& extra = w.CreateObject("Unrelated");
        w.CreateObject("UnrelatedChild", &extra);
      }
      if (added && w.time.frameCount == 600) w.CreateObject("LateComer");
      if (const engine::GameObject* close = w.Find("AdCloseButton"); close && !closeId) closeId = close->Id();
    });
  };
  uint32_t plainId = 0, movedId = 0;
  const PlaybackResult plain = playBack(false, plainId);
  const PlaybackResult moved = playBack(true, movedId);
  ASSERT_NE(plainId, 0u) << "the advertisement was shown";
  EXPECT_NE(movedId, plainId) << "the added objects moved its id";
  for (const PlaybackResult* r : {&plain, &moved}) {
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->score, expected["score"].get<int32_t>());
    EXPECT_EQ(r->frames, expected["frames"].get<uint32_t>());
  }
}

// Sessions stored by the build before (rules 2, clicks by object id) still
// read, and are refused by their rules, by name: a playback says so, and a
// best run kept by that build is not offered, so this build's next run
// replaces it.
TEST_F(ReplayRecorderTest, ASessionOfTheRulesBeforeIsReadAndRefusedByItsRules) {
  std::ifstream in(std::string(SKYFOLD_TEST_DATA) + "/old-replays/continue-rules2.replay", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const std::optional<ReplayFile> old = ReplayFile::Decode(bytes, error);
  ASSERT_TRUE(old) << error;
  ASSERT_EQ(old->rules, 2);
  const PlaybackResult r = PlayBack(*old, *config, nullptr, "", &clock);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("other rules (2; this build has 3)"), std::string::npos) << r.error;
  EXPECT_EQ(r.frames, 0u);

  OverlayFileStore files(nullptr);
  world.services.files = &files;
  world.services.dataFolder = "data";
  const std::string path = "data/" + std::string(ReplayRecorder::kBestRunFile);
  ASSERT_TRUE(files.WriteAtomic(path, bytes));
  world.services.settings = &store;
  refs = BuildScene(world, *config);
  world.Tick(kFrame);
  ReplayRecorder* rec = ReplayRecorder::instance;
  ASSERT_TRUE(rec && rec->Recording);
  EXPECT_EQ(rec->BestRunScore, -1);
  ASSERT_TRUE(rec->WatchButton);
  EXPECT_FALSE(rec->WatchButton->interactable);
  const auto& lines = engine::Log::All();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
    return l.text.find("kept best run was recorded by a build with other rules (2)") != std::string::npos;
  }));
  EXPECT_EQ(files.Read(path, ReplayFile::kMaxBytes), bytes) << "left as it is until a run replaces it";
}

TEST_F(ReplayRecorderTest, TheAppsPausesBetweenFramesArePlayedBackToo) {
  Record(2, 3);
  // The app leaves and comes back half a second later: the run pauses.
  world.AppPause(true);
  for (int i = 0; i < 30; ++i) world.Tick(kFrame);
  world.AppPause(false);
  for (int i = 0; i < 60; ++i) world.Tick(kFrame);
  ReplayRecorder* rec = ReplayRecorder::instance;
  ASSERT_TRUE(rec);
  const std::optional<ReplayFile> f = rec->Snapshot();
  ASSERT_TRUE(f);
  const auto pauses = std::count_if(f->events.begin(), f->events.end(), [](const ReplayEvent& e) {
    return e.kind == ReplayEvent::Kind::AppPause || e.kind == ReplayEvent::Kind::AppResume;
  });
  EXPECT_EQ(pauses, 2);
  const PlaybackResult r = PlayBack(*f, *config, nullptr, "", &clock);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.frames, f->endFrame);
  // Without them the playback would have run on through the pause.
  ReplayFile unpaused = *f;
  std::erase_if(unpaused.events, [](const ReplayEvent& e) { return e.kind >= ReplayEvent::Kind::AppPause; });
  EXPECT_FALSE(PlayBack(unpaused, *config, nullptr, "", &clock).ok);
}

TEST_F(ReplayRecorderTest, FrameTimesThatVaryStopTheRecording) {
  engine::Random::Seed(15);
  world.services.settings = &store;
  BuildScene(world, *config);
  world.Tick(kFrame);
  world.Tick(kFrame * 1.5f);
  ReplayRecorder* rec = ReplayRecorder::instance;
  ASSERT_TRUE(rec);
  EXPECT_FALSE(rec->Recording);
  EXPECT_FALSE(rec->Snapshot());
}

// What the recorder writes, the reader reads: a session whose settings
// snapshot breaks the reader's limits, or whose score no run reaches, is not
// written, and the best run kept before it stays readable.
TEST_F(ReplayRecorderTest, ASessionTheReaderWouldRefuseIsNeverWritten) {
  OverlayFileStore files(nullptr);  // in memory
  world.services.files = &files;
  world.services.dataFolder = "data";
  const std::string path = "data/" + std::string(ReplayRecorder::kBestRunFile);
  ReplayFile f = Record(3, 2);
  ASSERT_EQ(ReplayRecorder::instance->Save(path), "");
  const auto kept = files.Read(path, ReplayFile::kMaxBytes);
  ASSERT_TRUE(kept);

  struct Case {
    const char* what;
    void (*harm)(engine::MemorySettingsStore&);
    bool topScore;  // the score set at the top of the int range, as the console can
    const char* says;
  };
  const Case cases[] = {
      {"a long stored string",
       [](engine::MemorySettingsStore& s) { s.SetString("Note", std::string(ReplayFile::kMaxText + 1, 'x')); },
       false, "setting Note"},
      {"600 keys",
       [](engine::MemorySettingsStore& s) {
         for (int i = 0; i < 600; ++i) s.SetInt("Key" + std::to_string(1000 + i), i);
       },
       false, "too many settings"},
      {"a score set at the top", [](engine::MemorySettingsStore&) {}, true, "out of reach"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.Reset();
    store.DeleteAll();
    c.harm(store);
    engine::Random::Seed(4);
    BuildScene(world, *config);
    world.Tick(kFrame);
    if (c.topScore) GameManager::ManagerInstance->Score = INT_MAX;
    for (int i = 0; i < 40; ++i) world.Tick(kFrame);
    ReplayRecorder* rec = ReplayRecorder::instance;
    ASSERT_TRUE(rec && rec->Recording);
    const std::string error = rec->Save(path);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(files.Read(path, ReplayFile::kMaxBytes), kept) << "the kept run is untouched";
    std::string why;
    EXPECT_TRUE(ReplayFile::Decode(*files.Read(path, ReplayFile::kMaxBytes), why)) << why;
  }
}

// Replays are written into the data folder beside the game's own files: a
// name that could be one of them is refused, and nothing is written.
TEST_F(ReplayRecorderTest, ReplaySaveRefusesTheGamesOwnFileNames) {
  OverlayFileStore files(nullptr);
  world.services.files = &files;
  world.services.dataFolder = "data";
  engine::Console console(world, 60);
  ASSERT_TRUE(RegisterReplayCommands(console));
  Record(5, 1);
  const char* refused[] = {"settings.db", "settings.txt", "services.txt", "ColorDictionary.bin",
                           "LastTextureDictionary.bin", "best-run.replay", ".replay", "run.replay.tmp",
                           "replay", "a.REPLAY"};
  for (const char* name : refused) {
    std::ostringstream out;
    const std::string error = console.Execute(std::string("replay save ") + name, out);
    EXPECT_NE(error.find("must end in .replay"), std::string::npos) << name << ": " << error;
    EXPECT_FALSE(files.Read(std::string("data/") + name, ReplayFile::kMaxBytes)) << name;
  }
  std::ostringstream out;
  EXPECT_EQ(console.Execute("replay save flight.replay", out), "");
  EXPECT_TRUE(files.Read("data/flight.replay", ReplayFile::kMaxBytes));
}

}  // namespace
}  // namespace game
