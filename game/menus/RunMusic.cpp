#include "game/menus/RunMusic.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

const char* TuneName(RunMusic::Tune t) {
  switch (t) {
    case RunMusic::Tune::Menu:
      return "Menu";
    case RunMusic::Tune::Run:
      return "Run";
    case RunMusic::Tune::Quiet:
      return "Quiet";
  }
  return "";
}

}  // namespace

void RunMusic::OnStart() {
  if (!GMI) GMI = GameManager::ManagerInstance;
}

RunMusic::Tune RunMusic::Wanted() const {
  if (!GMI || GMI->Demo) return Tune::Menu;
  if (GameOverPanel && GameOverPanel->IsLive()) return Tune::Quiet;
  // Home's way back, before the menu's fade: no flag of a run is up, and the
  // run's tune must not start again for half a second.
  if (!GMI->StartGame && !GMI->Dead && !GMI->Restart) return playing_;
  return Tune::Run;
}

void RunMusic::OnFrame() {
  const Tune wanted = Wanted();
  if (wanted == playing_ || !MusicSource) return;
  playing_ = wanted;
  if (wanted == Tune::Quiet) {
    MusicSource->Stop();
    return;
  }
  MusicSource->clip = wanted == Tune::Run ? GameMusic : MenuMusic;
  MusicSource->Play();
}

void RunMusic::Reflect(engine::Reflector& r) {
  r.Field("MusicSource", MusicSource);
  r.Field("MenuMusic", MenuMusic);
  r.Field("GameMusic", GameMusic);
  r.Field("GameOverPanel", GameOverPanel);
  r.Value("playing", [this] { return engine::Json(TuneName(playing_)); });
}

}  // namespace game
