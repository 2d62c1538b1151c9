#pragma once
// Hands the player's runs to the shared boards: at each death of a recorded
// session (the player's own or a daily tower, never a playback) whose score
// beats what this device already sent to that board, the session up to that
// frame goes to the score server, which flies it again before it ranks it.
// It also gives the boards' client its frame (answers are picked up and the
// next request started on the main loop). With no server configured it does
// nothing.

#include <cstdint>

#include "engine/Component.h"

namespace game {

class OnlineScores final : public engine::Component {
  SKY_COMPONENT(OnlineScores)
 public:
  static OnlineScores* instance;

  int Submitted = 0;  // runs handed to the client in this session

  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

 private:
  bool wasDead_ = false;
};

}  // namespace game
