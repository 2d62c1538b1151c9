/*
 * Pumps the boards' client every frame and, on the late frame where the player dies, hands it the
 * recorded session if the score beats the best already submitted to that board.
 */
#include "game/services/OnlineScores.h"

#include <string>

#include "engine/OnlineBoards.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/replay/DailyTower.h"
#include "game/replay/ReplayRecorder.h"

namespace game {

OnlineScores* OnlineScores::instance = nullptr;

void OnlineScores::OnCreate() {
  instance = this;
}

void OnlineScores::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void OnlineScores::OnFrame() {
  if (engine::OnlineBoards* online = GetWorld().services.online) online->Pump();
}

void OnlineScores::OnLateFrame() {
  // Built after the recorder, so its late frame has already taken this frame.
  const GameManager* gm = GameManager::ManagerInstance;
  const bool dead = gm && gm->Dead && !gm->Demo;
  const bool died = dead && !wasDead_;
  // Updated before the early returns below, so a death counts on one frame only. Otherwise a
  // server set while the player is still dead would set off a submission late.
  wasDead_ = dead;
  engine::OnlineBoards* online = GetWorld().services.online;
  const ReplayRecorder* recorder = ReplayRecorder::instance;
  if (!died || !online || online->Server().empty() || !recorder || !recorder->Recording) return;
  const std::optional<ReplayFile> session = recorder->Snapshot();
  if (!session) return;
  const std::string board =
      session->dailyDay >= 0 ? "daily-" + DailyDate(session->dailyDay) : std::string("alltime");
  const int32_t score = session->finalScore;  // what the server will find
  // An equal score is not sent again: with a best of 500, a run of 500 stays and 501 goes.
  if (score <= 0 || score <= online->BestSubmitted(board)) return;
  const std::vector<uint8_t> bytes = session->Encode();
  online->Submit(board, score, bytes);
  ++Submitted;
}

void OnlineScores::Reflect(engine::Reflector& r) {
  r.Field("Submitted", Submitted);
}

}  // namespace game
