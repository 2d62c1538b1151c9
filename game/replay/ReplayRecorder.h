#pragma once
// Records the session from the moment its scene was built, or plays a
// recorded one back and checks it as it goes. A session replays exactly when
// every frame simulates the same step: the front ends tick at a fixed step,
// and a session whose frame times vary is not kept. The best run of a
// recorded session is written to the data folder as it ends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/replay/ReplayFile.h"

namespace game {

// A hash of what a run is made of (score, stage, flags, the plane's height,
// the random generator): two sessions that have parted differ in it.
uint32_t ReplayStateHash(engine::World& world);

class ReplayRecorder final : public engine::Component, private engine::InputRecorder {
  SKY_COMPONENT(ReplayRecorder)
 public:
  static constexpr const char* kBestRunFile = "best-run.replay";
  static constexpr uint32_t kCheckpointEvery = ReplayFile::kCheckpointEvery;  // frames
  // Preallocated, so recording never allocates in play: a session of 16384
  // inputs is hours of play; one that fills them stops recording.
  static constexpr size_t kMaxEvents = ReplayFile::kMaxEvents;
  static constexpr size_t kMaxCheckpoints = ReplayFile::kMaxCheckpoints;
  static ReplayRecorder* instance;

  // Called as the scene's build begins: notes the generator and the settings,
  // or, for a playback, puts them where the recording had them.
  static void NoteSessionStart(engine::World& world);
  // The next scene built plays this recording back instead of recording.
  static void PlayNext(ReplayFile file);

  // ---- fields; the references are set in the scene ----
  engine::Button* WatchButton = nullptr;  // "Watch best run": usable once a run is kept
  engine::GameObject* Cover = nullptr;    // over everything while playing back
  engine::Text* MessageText = nullptr;    // what is shown, or why it stopped
  int BestRunScore = -1;  // the score of the kept best run (-1: none yet)
  bool Recording = false;
  bool Playing = false;

  // The session so far, ending now, with the score of now.
  std::optional<ReplayFile> Snapshot() const;
  // Writes Snapshot() to path through files (nullptr: the world's); an error sentence or "".
  std::string Save(const std::string& path, engine::FileStore* files = nullptr) const;

  // Playback: done when the last recorded frame has run; failure set when the
  // session parted from the recording (a sentence naming the frame).
  bool PlaybackDone() const { return done_; }
  const std::string& PlaybackFailure() const { return failure_; }
  int32_t PlaybackScore() const { return score_; }
  const ReplayFile& File() const { return file_; }

  void OnCreate() override;
  void OnStart() override;
  void OnLateFrame() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void Reflect(engine::Reflector& r) override;

 private:
  void OnClick(const engine::GameObject& button) override;
  void OnTouch(bool down) override;
  void OnBack() override;
  void OnTapMissed(std::string_view path, engine::TapMiss why) override;
  // "; at frame N its click on PATH finds ..." for the first click that
  // missed a button it found, or "".
  std::string MissedClick() const;
  // The index of path among the names clicked so far, adding it; -1 when
  // the session has no room for another.
  int NameIndex(std::string_view path);
  // A back key beyond the ones the recording queued is the player's: it ends
  // the playback, which would otherwise hold them until its last frame.
  void EndPlaybackOnPlayersBack();
  uint32_t Frame() const;
  void Add(ReplayEvent::Kind kind, uint32_t target, uint32_t frame);
  void QueueFrame(uint32_t frame);
  void Stop(const std::string& why);
  void Verify(uint32_t frame);
  void ShowMessage();

  ReplayFile file_;
  // While recording, the clicked buttons' paths, end to end in one reserved
  // text (nameEnds_ marks where each ends), so a click allocates nothing;
  // the file's names are made from them when it is taken.
  static constexpr size_t kNamesText = 64u << 10;
  std::string namesText_;
  std::vector<uint32_t> nameEnds_;
  std::string path_;  // the clicked button's path, built in place
  size_t nextEvent_ = 0;
  size_t nextCheckpoint_ = 0;
  bool wasDead_ = false;
  bool done_ = false;
  int32_t score_ = 0;
  std::string failure_;
  std::string missed_;  // the first click whose button could not be clicked
  uint32_t lastFrame_ = 0;  // the last recorded frame's state, taken in the frame
  int32_t lastScore_ = 0;
  uint32_t lastHash_ = 0;
  int backsQueued_ = 0;  // in a playback: the backs queued for this frame, and the backs it saw
  int backsSeen_ = 0;
  bool keepFailed_ = false;  // a best run that could not be kept was said once
};

}  // namespace game
