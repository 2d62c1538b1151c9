/*
 * Adds three read-only console commands that report live scene state as JSON: an object's
 * children, the object pools' counts and a slider's value. RegisterTowerCommands binds each
 * handler to the console's world. A handler checks its arguments, looks up its target and builds
 * one JSON object, which PrintLine writes out. It returns an empty string on success, or a usage
 * or error text with nothing printed.
 */
#include "game/tower/TowerCommands.h"

#include "engine/Reflect.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/tower/ObjectPooler.h"

namespace game {

namespace {

// The indent of -1 keeps the whole document on one line, so each reply is exactly one line;
// invalid UTF-8 comes out as the replacement character.
void PrintLine(engine::ConsoleOut& out, const engine::Json& j) {
  // Names come from the scene; never throw on a broken byte.
  out << j.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
  out.flush();
}

std::string Children(engine::World& world, const std::vector<std::string>& args,
                     engine::ConsoleOut& out) {
  if (args.size() != 1) return "usage: children NAME";
  const engine::GameObject* o = world.Find(args[0]);
  if (!o) return "children: no live object named \"" + engine::Console::Echo(args[0]) + "\"";
  // Created as an array up front, so an object without children prints [] and not null.
  engine::Json list = engine::Json::array();
  for (const engine::GameObject* c : o->Children()) {
    engine::Json e = engine::Json::object();
    e["name"] = c->Name();
    e["tag"] = c->Tag();
    e["active"] = c->ActiveSelf();
    e["pos"] = engine::ToJson(c->Position());
    list.push_back(std::move(e));
  }
  engine::Json j = engine::Json::object();
  j["children"][args[0]] = std::move(list);
  PrintLine(out, j);
  return {};
}

std::string Pools(engine::World& world, const std::vector<std::string>& args,
                  engine::ConsoleOut& out) {
  if (!args.empty()) return "usage: pools";
  const ObjectPooler* pooler = world.FindComponent<ObjectPooler>();
  if (!pooler) return "pools: there is no object pooler in the scene";
  engine::Json pools = engine::Json::object();
  for (const ObjectPooler::Pool& p : pooler->Pools) {
    auto it = pooler->PoolDictionary.find(p.tag);
    // Pools gives the order of the walk and PoolDictionary the counts. A tag with no dictionary
    // entry is left out, and a repeated tag is reported once.
    if (it == pooler->PoolDictionary.end() || pools.contains(p.tag)) continue;
    pools[p.tag] = it->second.Count();
  }
  engine::Json j = engine::Json::object();
  j["pools"] = std::move(pools);
  PrintLine(out, j);
  return {};
}

std::string SliderOf(engine::World& world, const std::vector<std::string>& args,
                     engine::ConsoleOut& out) {
  if (args.size() != 1) return "usage: slider NAME";
  const engine::GameObject* o = world.Find(args[0]);
  if (!o) return "slider: no live object named \"" + args[0] + "\"";
  const engine::Slider* s = o->GetComponent<engine::Slider>();
  if (!s) return "slider: \"" + args[0] + "\" has no slider";
  engine::Json j = engine::Json::object();
  // Indexing a missing key creates it, so the nested objects need no setup.
  j["slider"][args[0]]["value"] = engine::FloatJson(s->Value());
  j["slider"][args[0]]["max"] = engine::FloatJson(s->maxValue);
  PrintLine(out, j);
  return {};
}

}  // namespace

// The handlers hold the world by reference, so it must outlive the commands. Each result is stored
// before the && so that one failed registration does not skip the others.
bool RegisterTowerCommands(engine::Console& console) {
  engine::World& world = console.GetWorld();
  const bool a = console.AddCommand(
      "children", [&world](const std::vector<std::string>& args, engine::ConsoleOut& out) {
        return Children(world, args, out);
      });
  const bool b = console.AddCommand(
      "pools", [&world](const std::vector<std::string>& args, engine::ConsoleOut& out) {
        return Pools(world, args, out);
      });
  const bool c = console.AddCommand(
      "slider", [&world](const std::vector<std::string>& args, engine::ConsoleOut& out) {
        return SliderOf(world, args, out);
      });
  return a && b && c;
}

}  // namespace game
