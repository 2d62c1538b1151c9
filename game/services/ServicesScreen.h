#pragma once
// What the leaderboard and the achievements screens share: each is a
// full-screen panel over the menu that fills itself from the game-services
// client when it opens, and closes with its close control or the back key.

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace game {

class ServicesScreen : public engine::Component {
 public:
  // Shows the panel (the component's own object) and fills it.
  void Open();
  void Close();

  void OnEnable() override { Fill(); }
  // The back key closes the screen.
  void OnFrame() override;

  // "YYYY-MM-DD HH:MM" of a local-clock reading in milliseconds since the epoch.
  static std::string LocalTimeText(int64_t localMs);

 protected:
  virtual void Fill() = 0;
};

}  // namespace game
