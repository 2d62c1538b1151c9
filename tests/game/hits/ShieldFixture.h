#pragma once
// The hits' fixture with the shield and magnet part of the scene on top, and
// helpers that find when a clip played or a flag changed.

#include <functional>

#include "HitsFixture.h"
#include "game/player/Flight.h"
#include "game/hits/Magnet.h"
#include "game/hits/Shield.h"
#include "game/hits/ShieldCollision.h"
#include "game/hits/WrightShield.h"
#include "game/scene/ShieldScene.h"

namespace game {

class ShieldFixture : public HitsFixture {
 protected:
  ShieldScene shields;

  void BuildAfterHits(SceneRefs&) override { shields = BuildShieldScene(world, scene); }

  // A run whose plane holds its height, so that a long timing test does not
  // end in a sink out of the view.
  void Play(int choice = -1) {
    HitsFixture::Play(choice);
    flight::Freeze(&PaperBody());
    flight::Freeze(&WrightBody());
  }

  // Ticks until `seconds` after `from`, noting the time of each frame in
  // which `clip` was played.
  std::vector<double> PlaysUntil(double from, double seconds, std::string_view clip) {
    std::vector<double> at;
    size_t seen = audio.played.size();
    while (Now() - from < seconds - kSlack) {
      Tick();
      for (; seen < audio.played.size(); ++seen)
        if (audio.played[seen].clip == clip) at.push_back(Now() - from);
    }
    return at;
  }
  // Ticks until `pred` holds (at most `limit` seconds), and says when, from `from`.
  double When(double from, const std::function<bool()>& pred, double limit = 20) {
    while (!pred() && Now() - from < limit) Tick();
    return Now() - from;
  }
};

}  // namespace game
