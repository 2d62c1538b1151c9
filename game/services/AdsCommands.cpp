/*
 * Adds two console commands, one to inspect and steer the local advertisements and one to shift
 * the clock. Each handler checks its words before acting, prints any result as a line of JSON, and
 * returns an empty string on success or the text of the complaint.
 */
#include "game/services/AdsCommands.h"

#include <cmath>
#include <string>

#include "engine/Reflect.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {

// Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8 where
// dump would otherwise throw.
void PrintLine(engine::ConsoleOut& out, const engine::Json& j) {
  out << j.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
  out.flush();
}

// The whole word must be a finite number.
bool ParseNumber(const std::string& word, double& out) {
  // As a view: the console's other parses read views, and one reader serves all.
  const engine::Json j = engine::Json::parse(std::string_view(word), nullptr, false);
  // JSON's grammar decides: "0.5" and "1e3" pass, ".5" and "+1" are discarded, and "true" parses
  // but is no number.
  if (j.is_discarded() || !j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out);
}

std::string Ads(LocalAdNetwork& network, const std::vector<std::string>& args,
                engine::ConsoleOut& out) {
  if (args.empty()) {
    // Without a manager both states read "none", while the fill rate still comes from the network.
    const AdsManager* am = AdsManager::AdManagerInstance;
    engine::Json ads = engine::Json::object();
    ads["interstitial"] = AdsManager::StateName(am ? am->interstitial.get() : nullptr);
    ads["rewarded"] = AdsManager::StateName(am ? am->rewardedAd.get() : nullptr);
    ads["fill"] = engine::FloatJson(network.Fill());
    PrintLine(out, engine::Json{{"ads", std::move(ads)}});
    return {};
  }
  const std::string& what = args[0];
  if (what == "fill") {
    double p = 0;
    if (args.size() != 2 || !ParseNumber(args[1], p) || p < 0 || p > 1)
      return "usage: ads fill P (a number from 0 to 1)";
    network.SetFill(float(p));
    return {};
  }
  if (what == "watch" || what == "close") {
    if (args.size() != 1) return "usage: ads " + what;
    const bool done = what == "watch" ? network.FinishShowing() : network.CloseShowing();
    if (!done) return "ads " + what + ": no advertisement is on screen";
    return {};
  }
  return "usage: ads [fill P | watch | close]";
}

std::string Clock(engine::ClockShift& clock, const std::vector<std::string>& args,
                  engine::ConsoleOut& out) {
  double s = 0;
  // A thousand years either way is more than any test needs, and stays exact.
  if (args.size() != 1 || !ParseNumber(args[0], s) || std::fabs(s) > 3.2e10)
    return "usage: clock S (seconds, negative to go back)";
  // Shift is given whole milliseconds, so 1.5 becomes 1500; the reading printed next already
  // includes the move.
  clock.Shift(std::llround(s * 1000.0));
  PrintLine(out, engine::Json{{"clock", clock.SecondsSinceYearOne()}});
  return {};
}

}  // namespace

bool RegisterAdsCommands(engine::Console& console, LocalAdNetwork& network,
                         engine::ClockShift& clock) {
  // The lambdas hold references, so network and clock must outlive the commands. Both are added
  // before the results are combined: a taken "ads" does not keep "clock" out.
  const bool a = console.AddCommand(
      "ads", [&network](const std::vector<std::string>& args, engine::ConsoleOut& out) {
        return Ads(network, args, out);
      });
  const bool b = console.AddCommand(
      "clock", [&clock](const std::vector<std::string>& args, engine::ConsoleOut& out) {
        return Clock(clock, args, out);
      });
  return a && b;
}

}  // namespace game
