/*
 * Registers a console command whose handler empties the tap and prints the addresses as one line
 * of JSON, while the count of dropped ones goes to the log.
 */
#include "game/menus/MenuCommands.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Reflect.h"

namespace game {

bool RegisterMenuCommands(engine::Console& console, engine::LinksTap& links) {
  return console.AddCommand(
      "links",
      [&links](const std::vector<std::string>& args, engine::ConsoleOut& out) -> std::string {
        // Arguments are refused before Take runs, so a mistyped call uses up none of the collected
        // addresses.
        if (!args.empty()) return "usage: links";
        std::vector<std::string> opened;
        if (const size_t dropped = links.Take(opened))
          engine::Log::Line(std::to_string(dropped) +
                            " older links were dropped before anyone listed them");
        engine::Json line = engine::Json::object();
        line["links"] = opened;
        // Addresses come from the configuration; never throw on a broken byte.
        out << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
        out.flush();
        return {};
      });
}

}  // namespace game
