#include "game/scene/RunStatus.h"

#include <cmath>

namespace game {
namespace {

// The first component of the class on a live object, in creation order.
engine::Component* FindLive(const engine::World& world, std::string_view className) {
  for (const auto& o : world.Objects()) {
    if (!o->IsLive()) continue;
    for (const auto& c : o->Components())
      if (c->ClassName() == className) return c.get();
  }
  return nullptr;
}

bool Flag(const engine::FieldTable& table, std::string_view name, bool def) {
  const engine::FieldAccess* f = table.FindField(name);
  if (!f) return def;
  const engine::Json j = f->get();
  return j.is_boolean() ? j.get<bool>() : def;
}

// Heights to the centimetre: the line is for eyes, not for replay.
engine::Json Height(float y) {
  return engine::FloatJson(std::round(y * 100.0f) / 100.0f);
}

// Status key and the GameManager field it shows.
struct Shown {
  const char* key;
  const char* field;
};
constexpr Shown kShown[] = {
    {"score", "Score"},
    {"speed", "CylinderSpeed"},
    {"stage", "Stage"},
    {"tier", "DifficultyTier"},
    {"streak", "ScoreTierCounter"},
    {"multiplier", "ScoreMultiplier"},
    {"crystals", "TotalCrystalsCollected"},
};
// Modes listed by name while they are on.
constexpr const char* kModes[] = {"Boost", "Shield", "Fever", "LightningMode", "MarketPlace"};
// Plane components, paper plane first; the first live one is the plane shown.
constexpr const char* kPlanes[] = {"PlaneMovement", "WrightMovement"};

}  // namespace

std::string_view RunStateName(const RunFlags& f) {
  // The plane's Home raises EarlyRestart and nothing lowers it until the next
  // run, so the menu and the way there must win over it; a respawn or
  // continue follows a death, and Dead stays raised until it ends.
  if (f.demo && !f.startGame) return "Menu";
  if (f.restart || (f.earlyRestart && f.dead)) return "Respawning";
  if (f.dead) return f.startGame ? "Dying" : "Stopped";
  if (f.startGame) return "Playing";
  // Neither in a run nor back in the menu yet: the first half of the way home.
  return "Returning";
}

engine::Json RunStatus(const engine::World& world, int64_t seconds) {
  engine::Json status = engine::Json::object();
  status["time"] = seconds;
  status["state"] = nullptr;

  if (engine::Component* manager = FindLive(world, "GameManager")) {
    engine::FieldTable table;
    manager->Reflect(table);
    RunFlags flags;
    flags.startGame = Flag(table, "StartGame", flags.startGame);
    flags.demo = Flag(table, "Demo", flags.demo);
    flags.dead = Flag(table, "Dead", flags.dead);
    flags.restart = Flag(table, "Restart", flags.restart);
    flags.earlyRestart = Flag(table, "EarlyRestart", flags.earlyRestart);
    status["state"] = std::string(RunStateName(flags));
    for (const Shown& s : kShown)
      if (const engine::FieldAccess* f = table.FindField(s.field)) status[s.key] = f->get();
    engine::Json modes = engine::Json::array();
    for (const char* m : kModes)
      if (Flag(table, m, false)) modes.push_back(m);
    status["modes"] = std::move(modes);
  }

  engine::Json chunks = engine::Json::array();
  for (const auto& o : world.Objects()) {
    if (!o->IsLive()) continue;
    for (const auto& c : o->Components())
      if (c->ClassName() == "CylinderMove")
        chunks.push_back({{"name", o->Name()}, {"y", Height(o->Position().y)}});
  }
  status["chunks"] = std::move(chunks);

  for (const char* plane : kPlanes)
    if (engine::Component* p = FindLive(world, plane)) {
      status["plane"] = {{"name", p->Object().Name()}, {"y", Height(p->Object().Position().y)}};
      break;
    }
  return engine::Json{{"status", std::move(status)}};
}

}  // namespace game
