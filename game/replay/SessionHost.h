#pragma once
// Which session of the game the world holds: the player's own, the daily
// tower, or the playback of the kept best run. A move to another session
// rebuilds the world from scratch (World::Reset, then the scene), since a
// session replays only from a freshly built scene. The front end makes the
// host, lets it build the first session, and calls Update after each frame;
// buttons ask for a move with Request.

#include <functional>
#include <memory>
#include <string>

#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"

namespace game {

enum class SessionKind { None, Ordinary, Daily, Watch };

class SessionHost {
 public:
  // Frames the end of a playback stays on screen before the menu comes back.
  static constexpr int kHoldAfterPlayback = 120;

  // The world's services as the front end set them are the player's own;
  // install runs after every rebuild, before the scene (the ad network's Attach).
  SessionHost(engine::World& world, const Config& config,
              std::function<void(engine::World&)> install = {});
  ~SessionHost();

  static void Request(SessionKind kind);
  static SessionKind Pending();
  // The host in charge, if any (the console's `daily` and `replay watch`).
  static SessionHost* instance;

  void BuildFirst();
  // Moves to a requested session; true when the world was rebuilt.
  bool Update();
  SessionKind Current() const { return current_; }
  // The player's own services, also while a guest session runs on others.
  const engine::Services& Home() const { return home_; }

 private:
  void Build(SessionKind kind);

  engine::World& world_;
  const Config& config_;
  std::function<void(engine::World&)> install_;
  engine::Services home_;
  struct Guest;
  std::unique_ptr<Guest> guest_;
  SessionKind current_ = SessionKind::None;
  int heldFrames_ = 0;
};

}  // namespace game
