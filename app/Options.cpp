/*
 * Turns the argument list into one Options value, or into one sentence about the first mistake
 * found. A first pass reads each argument, checks its value alone and notes which modes were asked
 * for; only then are the combinations judged, so the order of the arguments does not matter. The
 * mode is settled by elimination: help, erasing and replaying return early, and what is left is
 * window, headless or the default attract mode. Small strict number parsers serve the first pass,
 * and the usage text stands apart as a plain string.
 */
#include "app/Options.h"

#include "engine/Services.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace app {
namespace {

// The --fps error takes its number from here, but UsageText spells out 1000 by hand, so change
// both together.
constexpr int kMaxFps = 1000;

// The whole string must be the number: for "12x" the parse stops at the x, short of the end, and
// is refused. So are an empty string, a leading space or plus sign, and a value too big for 64
// bits.
bool ParseInt(const std::string& s, int64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// As ParseInt, but from_chars takes no minus sign for an unsigned type, so "-1" is refused instead
// of wrapping round to a huge seed.
bool ParseUnsigned(const std::string& s, uint64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// strtod also reads "inf" and "nan", and turns "1e999" into infinity; the finite check refuses all
// three. "1e3" passes as 1000. v is written even when the result is false, so callers must look at
// the result first.
bool ParseSeconds(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v) && v >= 0;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // Only noted during the loop: a conflict such as --headless with --attract can't be judged until
  // every argument is read.
  bool headless = false, attract = false, erase = false, window = false;
  std::set<std::string> seen;
  // Returns nullopt, which converts to the function's own result, so each mistake sets error and
  // leaves in one statement.
  auto fail = [&error](std::string why) {
    error = std::move(why);
    return std::nullopt;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // "--seed=5" becomes flag "--seed" and value "5". Only the first equals sign splits, so
    // "--data=a=b" names the folder "a=b".
    if (flag.rfind("--", 0) == 0)
      if (size_t eq = flag.find('='); eq != std::string::npos) {
        inlineValue = flag.substr(eq + 1);
        flag.resize(eq);
      }
    // Renamed before the duplicate check, so -h together with --help counts as given twice.
    if (flag == "-h") flag = "--help";
    // The set is needed after the loop too: o.fps holds 60 whether or not --fps was given, so only
    // this tells the two apart.
    if (!seen.insert(flag).second) return fail(flag + " is given twice");

    const bool takesValue = flag == "--data" || flag == "--seed" || flag == "--fps" ||
                            flag == "--script" || flag == "--seconds" || flag == "--journal" ||
                            flag == "--replay" || flag == "--score-server";
    std::string value;
    if (takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, and the step of i keeps it from being
        // read as a flag. "--seed -1" thus reaches the seed check and is refused there.
        value = args[++i];
      } else {
        return fail(flag + " needs a value");
      }
    } else if (inlineValue) {
      return fail(flag + " takes no value");
    }

    if (flag == "--help") {
      o.mode = Options::Mode::Help;
    } else if (flag == "--headless") {
      headless = true;
    } else if (flag == "--attract") {
      attract = true;
    } else if (flag == "--window") {
      window = true;
    } else if (flag == "--erase-settings") {
      erase = true;
    } else if (flag == "--fast") {
      o.fast = true;
    } else if (flag == "--data") {
      if (value.empty()) return fail("--data needs a folder name");
      o.data = value;
    } else if (flag == "--seed") {
      uint64_t seed = 0;
      if (!ParseUnsigned(value, seed))
        return fail("--seed takes a whole number from 0 to 18446744073709551615, not '" + value +
                    "'");
      o.seed = seed;
    } else if (flag == "--fps") {
      int64_t fps = 0;
      // The range is checked on the 64-bit value, before it is narrowed to int.
      if (!ParseInt(value, fps) || fps < 1 || fps > kMaxFps)
        return fail("--fps takes a whole number from 1 to " + std::to_string(kMaxFps) + ", not '" +
                    value + "'");
      o.fps = int(fps);
    } else if (flag == "--script") {
      if (value.empty()) return fail("--script needs a file name");
      o.script = value;
    } else if (flag == "--replay") {
      if (value.empty()) return fail("--replay needs a file name");
      o.replay = value;
    } else if (flag == "--journal") {
      if (value.empty()) return fail("--journal needs a file name");
      o.journal = value;
    } else if (flag == "--score-server") {
      // "" turns the shared boards off for this launch.
      if (!value.empty() && !engine::IsWebAddress(value))
        return fail("--score-server takes an http or https address with a host, not '" + value + "'");
      // Stored even when empty: a set but empty value keeps StartOnline from looking at the
      // environment.
      o.scoreServer = value;
    } else if (flag == "--seconds") {
      double s = 0;
      if (!ParseSeconds(value, s))
        return fail("--seconds takes a number of seconds, 0 or more, not '" + value + "'");
      o.seconds = s;
    } else {
      return fail("unknown option '" + args[i] + "' (see skyfold --help)");
    }
  }

  // Help skips the checks on combinations, yet a bad argument anywhere in the list has already
  // failed in the loop.
  if (o.mode == Options::Mode::Help) return o;
  if (headless && attract) return fail("--headless and --attract exclude each other");
  if (erase) {
    if (headless || attract || window || o.seed || o.script || o.seconds || o.fast || o.replay ||
        o.scoreServer || seen.count("--fps"))
      return fail("--erase-settings takes no option but --data");
    o.mode = Options::Mode::EraseSettings;
    return o;
  }
  // Erasing has returned by now, so the two can't meet here.
  if (o.replay) {
    if (headless || attract || window || o.seed || o.script || o.seconds || o.fast ||
        o.journal || o.scoreServer || seen.count("--fps"))
      return fail("--replay takes no option but --data");
    o.mode = Options::Mode::Replay;
    return o;
  }
  if (window && (headless || attract)) return fail("--window excludes --headless and --attract");
  if (window && (o.seconds || o.fast))
    return fail(std::string(o.seconds ? "--seconds" : "--fast") + " is for --attract only");
  // At most one of window and headless is true from here on. With neither, the mode keeps its
  // default, Attract, so the attract flag matters only for the conflict checks.
  if (window) o.mode = Options::Mode::Window;
  if (headless) o.mode = Options::Mode::Headless;
  if (o.mode == Options::Mode::Headless && (o.seconds || o.fast))
    return fail(std::string(o.seconds ? "--seconds" : "--fast") + " is for --attract only");
  // Attract is also the mode when none is named, so --script on its own is refused here.
  if (o.mode == Options::Mode::Attract && o.script)
    return fail("--script is for --headless or --window only");
  if (o.journal && o.mode != Options::Mode::Headless) return fail("--journal is for --headless only");
  return o;
}

// A raw string: its line breaks and leading spaces are printed just as they stand here.
std::string UsageText() {
  return R"(Usage: skyfold [--attract] [--data DIR] [--seed N] [--fps N] [--seconds N] [--fast]
       skyfold --headless [--data DIR] [--seed N] [--fps N] [--script FILE] [--journal FILE]
                [--score-server URL]
       skyfold --window [--data DIR] [--seed N] [--script FILE] [--score-server URL]
       skyfold --erase-settings [--data DIR]
       skyfold --replay FILE [--data DIR]
       skyfold --help

Runs Skyfold in a window, or with no window.

  --window         play in a window (the default with no arguments when a
                   display is there); a --script runs between real frames,
                   its `wait` and `frames` letting real time pass
  --attract        (the default otherwise) play the menu's attract mode and print one
                   status line, a JSON object, per simulated second, paced at
                   real time; Ctrl-C ends it cleanly
  --headless       run console commands from FILE (or standard input), one per
                   line, at a fixed frame rate; every printed line is a JSON
                   object on standard output; see docs/console.md
  --data DIR       where the settings and save files live (default:
                   $SKYFOLD_DATA, else $XDG_DATA_HOME/skyfold, else
                   ~/.local/share/skyfold); created if missing
  --seed N         seed the random generator (default: from the clock)
  --fps N          frames per simulated second, 1 to 1000 (default 60)
  --script FILE    the console script (--headless or --window)
  --journal FILE   append what each settings flush makes durable to FILE
                   (--headless only; for the kill test, see docs/reliability.md)
  --score-server URL
                   send runs to the score server at URL and show its boards
                   (default: $SKYFOLD_SCORE_SERVER, else the ScoreServer
                   setting, else the configuration's scoreServer; "" turns
                   the shared boards off)
  --seconds N      stop after N simulated seconds (--attract only; default:
                   run until interrupted)
  --fast           do not wait between frames (--attract only)
  --erase-settings erase every stored setting (crystals, stages, planes and
                   skies bought, switches) for a fresh start, keep the save
                   files of bought colours and textures, and exit
  --replay FILE    play the recorded session FILE back with no window and
                   print {"replay": {"score": N, "frames": F}}; status 3 when it
                   no longer plays back the same in this build
  --help, -h       this text

Exit status: 0 when the run ends (end of input, quit, --seconds reached);
2 for a bad argument, an unusable data folder, a bad configuration, a bad
console line or an unusable replay file; 3 for a replay that plays back
differently. The game's log goes to standard error.
)";
}

}  // namespace app
