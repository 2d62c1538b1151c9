#include "game/replay/ReplayRecorder.h"

#include <cstring>
#include <utility>

#include "engine/FileStore.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/replay/DailyTower.h"
#include "game/replay/SessionHost.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"

namespace game {

ReplayRecorder* ReplayRecorder::instance = nullptr;

namespace {

// What the build noted for the recorder the scene is about to create.
ReplayFile pendingStart;
// While this holds a file, the next recorder created plays it instead of recording; OnCreate
// empties it so that the session after is an ordinary one.
std::optional<ReplayFile> pendingPlayback;

// One FNV-1a round for each byte of v, lowest first, so the hash does not depend on the machine's
// byte order.
uint32_t Mix(uint32_t h, uint32_t v) {
  for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
  return h;
}
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

}  // namespace

uint32_t ReplayStateHash(engine::World& world) {
  (void)world;
  // The values mixed in and their order give stored checkpoints their meaning. Changing either
  // makes existing recordings fail at their first checkpoint.
  uint32_t h = 2166136261u;
  if (const GameManager* gm = GameManager::ManagerInstance) {
    for (int v : {gm->Score, gm->Stage, gm->DifficultyTier, gm->TotalCrystalsCollected,
                  gm->ColorIndex, gm->ScoreMultiplier})
      h = Mix(h, uint32_t(v));
    h = Mix(h, Bits(gm->CylinderSpeed));
    // One bit for each flag: Dead and Fever alone give 1 + 32 = 33.
    h = Mix(h, uint32_t(gm->Dead) | uint32_t(gm->StartGame) << 1 | uint32_t(gm->Demo) << 2 |
                   uint32_t(gm->Boost) << 3 | uint32_t(gm->Shield) << 4 |
                   uint32_t(gm->Fever) << 5 | uint32_t(gm->LightningMode) << 6);
  }
  if (PlaneMovement* p = PlaneMovement::instance) h = Mix(h, Bits(p->Object().Position().y));
  if (WrightMovement* w = WrightMovement::instance) h = Mix(h, Bits(w->Object().Position().y));
  // Any difference in what was drawn shows here first.
  for (uint32_t s : engine::Random::GetState().s) h = Mix(h, s);
  return h;
}

// Has to run before the scene draws its first random number, since it fixes where the generator
// starts: restored from the file for a playback, otherwise captured for the recording.
void ReplayRecorder::NoteSessionStart(engine::World& world) {
  if (pendingPlayback) {
    engine::Random::SetState(pendingPlayback->random);
    return;
  }
  pendingStart = ReplayFile{};
  // Every machine builds the day's tower from the same draws.
  if (const int32_t day = DailyTower::PendingDay(); day >= 0) {
    // Seeded before the state is captured below, so a playback of a daily session needs only the
    // stored state, not the day's seed.
    engine::Random::Seed(DailySeed(day));
    pendingStart.dailyDay = day;
  }
  pendingStart.random = engine::Random::GetState();
  // Taken before play can change a setting, so a playback starts from the same values. Without a
  // store the list stays empty.
  if (const engine::SettingsStore* store = world.services.settings)
    for (auto& [key, value] : store->Snapshot()) pendingStart.settings.emplace_back(key, value);
}

void ReplayRecorder::PlayNext(ReplayFile file) {
  pendingPlayback = std::move(file);
}

void ReplayRecorder::OnCreate() {
  instance = this;
  if (pendingPlayback) {
    file_ = std::move(*pendingPlayback);
    pendingPlayback.reset();
    Playing = true;
    GetWorld().GetInput().SetRecorder(this);  // to hear the player's back key
    if (file_.rules != ReplayFile::kRules) {
      failure_ = "this replay was recorded by a build with other rules (" +
                 std::to_string(file_.rules) + "; this build has " +
                 std::to_string(ReplayFile::kRules) + "), so it would not show the same run";
      done_ = true;
      engine::Log::Error("replay: " + failure_);
      return;
    }
    QueueFrame(1);
    return;
  }
  file_ = std::move(pendingStart);
  pendingStart = ReplayFile{};
  file_.step = 0;  // taken from the first frame
  file_.events.reserve(kMaxEvents);
  file_.checkpoints.reserve(kMaxCheckpoints);
  namesText_.reserve(kNamesText);
  nameEnds_.reserve(ReplayFile::kMaxNames);
  path_.reserve(ReplayFile::kMaxPath + 1);
  Recording = true;
  GetWorld().GetInput().SetRecorder(this);
}

void ReplayRecorder::OnStart() {
  const DailyTower* daily = DailyTower::instance;
  if (WatchButton) WatchButton->Object().SetActive(!Playing && !(daily && daily->Daily()));
  if (Playing) {
    if (Cover) Cover->SetActive(true);
    ShowMessage();
    return;
  }
  if (WatchButton) WatchButton->interactable = false;
  if (!Recording) return;
  engine::World& world = GetWorld();
  if (!world.services.files) return;
  std::string error;
  if (auto bytes = world.services.files->Read(world.services.dataFolder + "/" + kBestRunFile,
                                              ReplayFile::kMaxBytes)) {
    if (auto best = ReplayFile::Decode(*bytes, error); best && best->rules != ReplayFile::kRules) {
      // It would only be refused when watched, and would keep every lesser
      // run of this build from being kept: it counts as none.
      engine::Log::Line("replay: the kept best run was recorded by a build with other rules (" +
                        std::to_string(best->rules) + "); the next run replaces it");
    } else if (best) {
      BestRunScore = best->finalScore;
      if (WatchButton) WatchButton->interactable = true;
    } else
      engine::Log::Error(std::string("replay: the kept best run is unreadable (") + error +
                         "); the next run replaces it");
  }
}

void ReplayRecorder::OnDestroy() {
  if (Recording || Playing) GetWorld().GetInput().SetRecorder(nullptr);
  if (instance == this) instance = nullptr;
}

// Final for this session, as only OnCreate turns Recording on. Snapshot then gives nothing, and
// later deaths are no longer saved as best runs.
void ReplayRecorder::Stop(const std::string& why) {
  if (!Recording) return;
  Recording = false;
  GetWorld().GetInput().SetRecorder(nullptr);
  engine::Log::Line("replay: " + why + "; this session is no longer recorded");
}

void ReplayRecorder::Add(ReplayEvent::Kind kind, uint32_t target, uint32_t frame) {
  if (!Recording) return;
  if (file_.events.size() >= kMaxEvents) return Stop("the session has too many inputs to record");
  file_.events.push_back({frame, kind, target});
}

uint32_t ReplayRecorder::Frame() const { return uint32_t(GetWorld().time.frameCount); }

int ReplayRecorder::NameIndex(std::string_view path) {
  uint32_t begin = 0;
  for (size_t i = 0; i < nameEnds_.size(); ++i) {
    if (std::string_view(namesText_).substr(begin, nameEnds_[i] - begin) == path) return int(i);
    begin = nameEnds_[i];
  }
  if (nameEnds_.size() >= ReplayFile::kMaxNames || namesText_.size() + path.size() > kNamesText) return -1;
  namesText_.append(path);
  nameEnds_.push_back(uint32_t(namesText_.size()));
  return int(nameEnds_.size() - 1);
}

void ReplayRecorder::OnClick(const engine::GameObject& button) {
  if (!Recording) return;
  // By its path, which objects added elsewhere in the scene do not move; one
  // that would not find this very button again is not kept.
  path_.clear();
  engine::AppendObjectPath(button, path_);
  if (path_.size() > ReplayFile::kMaxPath) return Stop("a clicked button's path is too long to record");
  if (engine::FindByPath(GetWorld(), path_) != &button)
    return Stop("the clicked button " + path_ + " has no path that finds it alone");
  const int index = NameIndex(path_);
  if (index < 0) return Stop("the session clicks too many buttons to record");
  Add(ReplayEvent::Kind::Click, uint32_t(index), Frame());
}

void ReplayRecorder::OnTapMissed(std::string_view path, engine::TapMiss why) {
  // Only a playback queues taps by path; the first miss is the one to tell.
  if (!Playing || !failure_.empty()) return;
  const std::string what = "at frame " + std::to_string(Frame()) + " its click on " + std::string(path) + " " +
                           engine::TapMissText(why);
  if (why == engine::TapMiss::NoObject || why == engine::TapMiss::NotAButton) {
    // The path is wrong for this scene: nothing after it can be the same.
    failure_ = "this run no longer plays back the same in this build (" + what + ")";
    return;
  }
  // The button is there but cannot be clicked now. A playback runs on guest
  // services, so a button only the player's could show (the online boards'
  // tabs, the name card) is hidden in it, and its click changed nothing of
  // the run; one that mattered shows at the next checkpoint, which then
  // names this click too.
  if (!missed_.empty()) return;
  missed_ = what;
  engine::Log::Line("replay: " + what + "; the playback goes on");
}
void ReplayRecorder::OnTouch(bool down) {
  Add(down ? ReplayEvent::Kind::TouchDown : ReplayEvent::Kind::TouchUp, 0, Frame());
}
void ReplayRecorder::OnBack() {
  if (Playing) {
    ++backsSeen_;
    return;
  }
  Add(ReplayEvent::Kind::Back, 0, Frame());
}

void ReplayRecorder::EndPlaybackOnPlayersBack() {
  const bool players = backsSeen_ > backsQueued_;
  backsSeen_ = 0;
  backsQueued_ = 0;
  if (!players || !SessionHost::instance) return;
  done_ = true;
  engine::Log::Line("replay: the back key ends the playback");
  SessionHost::Request(SessionKind::Ordinary);
}

void ReplayRecorder::OnAppPause(bool paused) {
  // Only the app's own, between frames: the ad network's pause and resume
  // come from inside a frame, and a playback's network makes them again.
  if (GetWorld().InFrame()) return;
  // A pause after frame 120 is stored as 121, and playback gives it at the end of frame 120, when
  // it queues for 121.
  Add(paused ? ReplayEvent::Kind::AppPause : ReplayEvent::Kind::AppResume, 0, Frame() + 1);
}

void ReplayRecorder::QueueFrame(uint32_t frame) {
  engine::Input& in = GetWorld().GetInput();
  backsQueued_ = 0;
  for (; nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= frame; ++nextEvent_) {
    const ReplayEvent& e = file_.events[nextEvent_];
    switch (e.kind) {
      case ReplayEvent::Kind::Click:
        if (e.target < file_.names.size())
          in.QueueTapPath(file_.names[e.target]);
        else if (failure_.empty())
          failure_ = "this replay clicks a button it does not name (input " + std::to_string(nextEvent_) + ")";
        break;
      case ReplayEvent::Kind::TouchDown: in.QueueTouchPress(); break;
      case ReplayEvent::Kind::TouchUp: in.QueueTouchRelease(); break;
      case ReplayEvent::Kind::Back:
        in.QueueBack();
        ++backsQueued_;
        break;
      // Given at the end of the frame before, as near to "between frames" as a component gets.
      case ReplayEvent::Kind::AppPause: GetWorld().AppPause(true); break;
      case ReplayEvent::Kind::AppResume: GetWorld().AppPause(false); break;
    }
  }
}

std::string ReplayRecorder::MissedClick() const { return missed_.empty() ? "" : "; " + missed_; }

void ReplayRecorder::Verify(uint32_t frame) {
  const GameManager* gm = GameManager::ManagerInstance;
  score_ = gm ? gm->Score : 0;
  if (!failure_.empty()) {
    // Told in the frame (a click that found no button): reported here.
  } else if (file_.step != GetWorld().time.unscaledDeltaTime) {
    failure_ = "this replay needs frames of " + std::to_string(file_.step) + " s";
  } else if (nextCheckpoint_ < file_.checkpoints.size() &&
             file_.checkpoints[nextCheckpoint_].frame == frame) {
    const ReplayCheckpoint& c = file_.checkpoints[nextCheckpoint_++];
    if (c.score != score_ || c.hash != ReplayStateHash(GetWorld()))
      failure_ = "this run no longer plays back the same in this build (it parts from the "
                 "recording at frame " + std::to_string(frame) + MissedClick() + ")";
  }
  if (failure_.empty() && frame >= file_.endFrame && score_ != file_.finalScore)
    failure_ = "this run no longer plays back the same in this build (it ends with " +
               std::to_string(score_) + " instead of " + std::to_string(file_.finalScore) + MissedClick() + ")";
  if (!failure_.empty()) {
    done_ = true;
    engine::Log::Error("replay: " + failure_);
    ShowMessage();
  } else if (frame >= file_.endFrame) {
    done_ = true;
  }
}

void ReplayRecorder::ShowMessage() {
  if (!MessageText) return;
  MessageText->SetText(failure_.empty() ? "Replay of the best run" : "This replay no longer plays the same");
}

void ReplayRecorder::OnLateFrame() {
  engine::World& world = GetWorld();
  const uint32_t frame = uint32_t(world.time.frameCount);
  if (Playing) {
    // Before this frame's visibility: the recording's shape of screen.
    world.SetCameraAspect(file_.aspect);
    EndPlaybackOnPlayersBack();
    if (done_) return;
    Verify(frame);
    if (!done_) QueueFrame(frame + 1);
    return;
  }
  if (!Recording) return;
  const float aspect = world.mainCamera ? world.mainCamera->aspect : file_.aspect;
  if (file_.step == 0) {
    file_.step = world.time.unscaledDeltaTime;
    file_.aspect = aspect;
  }
  if (world.time.unscaledDeltaTime != file_.step) return Stop("the frame times vary");
  if (aspect != file_.aspect) return Stop("the screen changed shape");
  const GameManager* gm = GameManager::ManagerInstance;
  lastFrame_ = frame;
  lastScore_ = gm ? gm->Score : 0;
  lastHash_ = ReplayStateHash(world);
  if (frame % kCheckpointEvery == 0) {
    if (file_.checkpoints.size() >= kMaxCheckpoints) return Stop("the session is too long to record");
    file_.checkpoints.push_back({frame, lastScore_, lastHash_});
  }
  // A run ends at its death; the best one is kept.
  const bool dead = gm && gm->Dead && !gm->Demo;
  if (dead && !wasDead_ && gm->Score > BestRunScore) {
    const std::string path = world.services.dataFolder + "/" + kBestRunFile;
    if (const std::string error = Save(path); error.empty()) {
      BestRunScore = gm->Score;
      if (WatchButton) WatchButton->interactable = true;
      engine::Log::Line("replay: kept the best run (" + std::to_string(gm->Score) + ")");
    } else if (!keepFailed_) {
      keepFailed_ = true;  // once a session: the next best fails the same way
      engine::Log::Line("replay: the best run (" + std::to_string(gm->Score) + ") is not kept: " + error);
    }
  }
  wasDead_ = dead;
}

std::optional<ReplayFile> ReplayRecorder::Snapshot() const {
  if (!Recording && !Playing) return std::nullopt;
  if (Playing) return file_;
  ReplayFile f;
  // A copy outside play: the recorder's own lists keep their reserve.
  f.format = file_.format;
  f.rules = file_.rules;
  f.step = file_.step == 0 ? 1.0f / 60.0f : file_.step;
  f.dailyDay = file_.dailyDay;
  f.aspect = file_.aspect;
  f.random = file_.random;
  f.settings = file_.settings;
  f.names.reserve(nameEnds_.size());
  uint32_t begin = 0;
  for (uint32_t end : nameEnds_) {
    f.names.emplace_back(namesText_, begin, end - begin);
    begin = end;
  }
  f.events = file_.events;
  f.checkpoints = file_.checkpoints;
  // The end is the last frame's state as a playback sees it, in the frame.
  f.endFrame = lastFrame_;
  f.finalScore = lastScore_;
  if (f.endFrame > 0 && (f.checkpoints.empty() || f.checkpoints.back().frame != f.endFrame))
    f.checkpoints.push_back({f.endFrame, lastScore_, lastHash_});
  return f;
}

std::string ReplayRecorder::Save(const std::string& path, engine::FileStore* files) const {
  if (Playing) return "a playback is not recorded";
  const std::optional<ReplayFile> f = Snapshot();
  if (!f) return "this session is not recorded";
  if (f->endFrame == 0) return "nothing is recorded before the first frame";
  if (!files) files = GetWorld().services.files;
  if (!files) return "this front end keeps no files";
  // Never a file the reader would refuse (a long stored string, too many
  // settings, a score set by hand): it would read as unusable and be replaced.
  if (const std::string why = f->Unreadable(); !why.empty()) return "the session would not read back: " + why;
  const std::vector<uint8_t> bytes = f->Encode();
  if (bytes.size() > ReplayFile::kMaxBytes) return "the session is larger than a replay may be";
  if (!files->WriteAtomic(path, bytes)) return "cannot write " + path;
  return "";
}

void ReplayRecorder::Reflect(engine::Reflector& r) {
  r.Field("BestRunScore", BestRunScore);
  r.Field("Recording", Recording);
  r.Field("Playing", Playing);
}

}  // namespace game
