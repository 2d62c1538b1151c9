/*
 * Switches one world between the player's own session, the daily tower and a playback. A request
 * waits in one file-wide slot until Update, called between frames, takes it and has Build empty
 * the world, choose its services and build the scene again. Daily and playback sessions run on
 * guest settings and game services, with an overlay over the player's files, while home_ keeps the
 * player's own services to return to.
 */
#include "game/replay/SessionHost.h"

#include "engine/Log.h"
#include "engine/MemoryGameServices.h"
#include "game/replay/DailyTower.h"
#include "game/replay/OverlayFileStore.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scene/Scene.h"

namespace game {

SessionHost* SessionHost::instance = nullptr;

namespace {
// One slot, not a queue: a second request before the next Update replaces the first.
SessionKind pending = SessionKind::None;
}  // namespace

// What a daily or playback session has instead of the player's own.
struct SessionHost::Guest {
  explicit Guest(engine::FileStore* files, engine::Clock* clock) : services(clock), overlay(files) {}
  engine::MemorySettingsStore settings;
  engine::MemoryGameServices services;
  OverlayFileStore overlay;
};

SessionHost::SessionHost(engine::World& world, const Config& config,
                         std::function<void(engine::World&)> install)
    : world_(world), config_(config), install_(std::move(install)), home_(world.services) {
  instance = this;
  pending = SessionKind::None;
}

SessionHost::~SessionHost() {
  // A guest session's objects go while its services still live: a front end
  // quitting during a daily tower destroys the host before the world.
  if (guest_) {
    // The world holds plain pointers into guest_, so it gets home_ back before guest_ is freed.
    world_.Reset();
    world_.services = home_;
  }
  if (instance == this) instance = nullptr;
}

void SessionHost::Request(SessionKind kind) {
  pending = kind;
}

SessionKind SessionHost::Pending() {
  return pending;
}

void SessionHost::BuildFirst() {
  current_ = SessionKind::Ordinary;
  BuildScene(world_, config_);
}

void SessionHost::Build(SessionKind kind) {
  std::optional<ReplayFile> best;
  if (kind == SessionKind::Watch) {
    std::string error;
    if (home_.files)
      best = ReadReplay(*home_.files, home_.dataFolder + "/" + ReplayRecorder::kBestRunFile, error);
    else
      error = "this front end keeps no files";
    // The recording is read before the world is touched, so a failed read leaves the present
    // session running.
    if (!best) {
      engine::Log::Error("replay: " + error);
      return;
    }
  }
  if (world_.InFrame()) return;  // never happens: Update runs between frames
  world_.Reset();
  // Whatever the last session left in its guest services goes with it.
  guest_.reset();
  world_.services = home_;
  if (install_) install_(world_);
  heldFrames_ = 0;
  current_ = kind;
  if (kind != SessionKind::Ordinary) {
    // The clock and data folder stay the player's.
    guest_ = std::make_unique<Guest>(home_.files, home_.clock);
    world_.services.settings = &guest_->settings;
    world_.services.gameServices = &guest_->services;
    world_.services.files = &guest_->overlay;
  }
  if (kind == SessionKind::Daily) {
    for (const auto& [key, value] : DailySettings(*home_.settings)) {
      // The value holds one type at a time, so at most one of these three lines stores it.
      if (const auto* i = std::get_if<int32_t>(&value)) guest_->settings.SetInt(key, *i);
      if (const auto* f = std::get_if<float>(&value)) guest_->settings.SetFloat(key, *f);
      if (const auto* s = std::get_if<std::string>(&value)) guest_->settings.SetString(key, *s);
    }
    DailyTower::PlayNext(DailyDay(home_.clock ? home_.clock->NowUtcMs() : 0), home_.settings);
  } else if (kind == SessionKind::Watch) {
    for (const auto& [key, value] : best->settings) {
      if (const auto* i = std::get_if<int32_t>(&value)) guest_->settings.SetInt(key, *i);
      if (const auto* f = std::get_if<float>(&value)) guest_->settings.SetFloat(key, *f);
      if (const auto* s = std::get_if<std::string>(&value)) guest_->settings.SetString(key, *s);
    }
    ReplayRecorder::PlayNext(std::move(*best));
  }
  // PlayNext has to come first: the recorder picks up the waiting recording while the scene is
  // built.
  BuildScene(world_, config_);
  engine::Log::Line(kind == SessionKind::Daily   ? "session: the daily tower"
                    : kind == SessionKind::Watch ? "session: watching the best run"
                                                 : "session: the player's own");
}

bool SessionHost::Update() {
  if (current_ == SessionKind::Watch) {
    const ReplayRecorder* rec = ReplayRecorder::instance;
    // Counting starts once the playback is done: the 120th such Update asks for the ordinary
    // session, unless another request is already waiting.
    if ((!rec || rec->PlaybackDone()) && ++heldFrames_ >= kHoldAfterPlayback && pending == SessionKind::None)
      pending = SessionKind::Ordinary;
  }
  if (pending == SessionKind::None || !home_.settings) return false;
  const SessionKind kind = pending;
  // Emptied before Build, so a request made during the build is kept for the next Update.
  pending = SessionKind::None;
  Build(kind);
  return true;
}

}  // namespace game
