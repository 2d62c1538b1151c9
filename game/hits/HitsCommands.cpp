/*
 * Adds a console command that finds a live object by name, sums the world's repeat counts over its
 * components and prints the total as one line of JSON.
 */
#include "game/hits/HitsCommands.h"

#include "engine/Reflect.h"
#include "engine/World.h"

namespace game {

namespace {

std::string Repeats(engine::World& world, const std::vector<std::string>& args,
                    engine::ConsoleOut& out) {
  // Failures come back as the returned text; only the count itself is written to out.
  if (args.size() != 1) return "usage: repeats NAME";
  const engine::GameObject* o = world.Find(args[0]);
  if (!o) return "repeats: no live object named \"" + args[0] + "\"";
  size_t n = 0;
  for (const auto& c : o->Components()) n += world.RepeatCountOf(*c);
  engine::Json j = engine::Json::object();
  j["repeats"][args[0]] = n;
  // Names come from the scene; never throw on a broken byte.
  out << j.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
  out.flush();
  return {};
}

}  // namespace

bool RegisterHitsCommands(engine::Console& console) {
  engine::World& world = console.GetWorld();
  // The handler holds the world by reference, so it must not run once that world is gone.
  return console.AddCommand(
      "repeats", [&world](const std::vector<std::string>& args, engine::ConsoleOut& out) {
        return Repeats(world, args, out);
      });
}

}  // namespace game
