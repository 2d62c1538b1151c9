/*
 * Plays the game without a screen from a seed and stops at the first broken rule. A Phone holds
 * what survives a launch, and each launch builds a new world that points into it. Every frame
 * draws one event by weight, lets it act, ticks the world, moves the simulated clock, runs the
 * invariants and then counts what happened. A quit or relaunch tears the world down at the end of
 * the frame and builds another on the same store. The Context carries the random stream, the clock
 * and the checks' baselines between the event and invariant tables.
 */
#include "tools/monkey/Monkey.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/Log.h"
#include "engine/MemoryGameServices.h"
#include "engine/Random.h"
#include "engine/RecordingDevices.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "game/config/AdsConfig.h"
#include "game/config/Config.h"
#include "game/core/GameManager.h"
#include "game/scene/Scene.h"
#include "game/services/LocalAdNetwork.h"
#include "platform/common/OsFileStore.h"
#include "tools/monkey/MonkeyContext.h"

namespace monkey {
namespace {

// The phone's clock, moved by simulated time only, so a seed replays exactly.
class SimulatedClock final : public engine::Clock {
 public:
  int64_t now = 1767225600000;  // 2026-01-01 00:00:00
  int64_t NowLocalMs() const override { return now; }
};

// Quit only raises the flag, and Run acts on it after the frame's checks, so the world is never
// destroyed inside its own tick. The bool must outlive this object.
class QuitFlag final : public engine::AppControl {
 public:
  explicit QuitFlag(bool& flag) : flag_(flag) {}
  void Quit() override { flag_ = true; }

 private:
  bool& flag_;
};

// The result depends on order as well as values, so the same events drawn in another sequence give
// another digest.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// What a player might already have when the monkey picks up the phone.
constexpr int kStartingBalances[] = {0, 0, 120, 2500, 100000};

// Everything that outlives a launch: the stored settings, the files, the
// devices. A relaunch builds a fresh world on them.
struct Phone {
  engine::MemorySettingsStore store;
  SimulatedClock clock;
  engine::AudioTap audio{nullptr};
  engine::RecordingHaptics haptics;
  engine::RecordingLinks links;
  std::unique_ptr<engine::MemoryGameServices> services;
  // A fresh ad network each launch, as a fresh process would have.
  std::unique_ptr<game::LocalAdNetwork> ads;
  std::string folder;
  game::Config config;
};

std::unique_ptr<engine::World> Launch(Phone& phone, QuitFlag& quit) {
  auto world = std::make_unique<engine::World>();
  phone.ads = std::make_unique<game::LocalAdNetwork>(game::AdNetworkSettings(phone.config));
  world->services.settings = &phone.store;
  world->services.clock = &phone.clock;
  world->services.links = &phone.links;
  world->services.haptics = &phone.haptics;
  world->services.app = &quit;
  world->services.audio = &phone.audio;
  world->services.gameServices = phone.services.get();
  world->services.ads = phone.ads.get();
  world->services.files = &platform::OsFileStore::Shared();
  world->services.dataFolder = phone.folder;
  phone.ads->Attach(*world);
  game::BuildScene(*world, phone.config);
  return world;
}

// The baselines that belong to one launch; the balance carries over, as the
// store does.
void ForgetLaunch(Context& c) {
  // Zero, empty and false tell the checks to measure or search again. The saved pointers lead into
  // the destroyed world, so a kept one would dangle.
  c.ringRadius = 0;
  c.framesStuck = 0;
  c.crystalCounters.clear();
  c.countersFound = false;
  c.poolSizes.clear();
  c.objectsAtStart = 0;
  c.fingerDown = false;
  c.wardrobeFound = false;
  c.shop = nullptr;
  c.planeSwitch = nullptr;
  c.texturesAtLaunch.clear();
  c.framesUnseen = 0;
  c.crystals.clear();
  c.crystalsFound = false;
  c.gameOverPanel = c.continueCanvas = nullptr;
  c.panelsFound = false;
  c.runLoops.clear();
  c.loopsFound = false;
  // The switch list needs no clearing here, as its check empties it when this flag is false.
  c.switchesFound = false;
}

}  // namespace

volatile int64_t currentFrame = 0;
const char* const kRelaunchLine = "monkey: relaunch";

Result Run(const Options& options) {
  Result result;
  Phone phone;
  phone.services = std::make_unique<engine::MemoryGameServices>(&phone.clock);
  std::string error;
  std::optional<game::Config> config = game::LoadConfig(game::DefaultConfigPath(), error);
  if (!config) {
    result.failed = "configuration";
    result.detail = error;
    return result;
  }
  phone.config = std::move(*config);

  bool tempFolder = false;
  if (options.data.empty()) {
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real folder name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyfold-monkey-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      result.failed = "data folder";
      result.detail = "cannot make a temporary folder";
      return result;
    }
    phone.folder = pattern;
    tempFolder = true;
  } else {
    std::filesystem::create_directories(options.data);
    phone.folder = options.data;
  }

  Context c;
  c.seed = options.seed;
  c.fps = options.fps;
  c.clockMs = &phone.clock.now;
  // The monkey's stream and the game's are seeded apart, so adding a kind of
  // input changes what the monkey does, never how the game draws.
  c.rng = Rng(options.seed ^ 0x6D6F6E6B6579ull);
  engine::Random::Seed(options.seed);
  engine::Log::SetEcho(false);
  engine::Log::Clear();

  // Two of the five entries are 0, so about two runs in five start with no balance written at all.
  const int balance = int(kStartingBalances[c.rng.Int(0, std::size(kStartingBalances) - 1)]);
  if (balance > 0) {
    phone.store.SetInt("Crystals", balance);
    phone.store.Save();
  }
  for (const auto& [key, value] : options.stored) {
    if (const auto* i = std::get_if<int32_t>(&value))
      phone.store.SetInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value))
      phone.store.SetFloat(key, *f);
    else
      phone.store.SetString(key, std::get<std::string>(value));
  }
  phone.store.Save();
  // The balance the game will load: whatever "Crystals" holds as an int.
  c.lastBalance = phone.store.GetInt("Crystals", 0);
  c.lastSpent = phone.store.GetInt("CrystalsSpent", 0);

  QuitFlag quit(c.quitRequested);
  std::unique_ptr<engine::World> world = Launch(phone, quit);
  c.world = world.get();

  const std::span<const Event> events = Events();
  int64_t totalWeight = 0;
  for (const Event& e : events) totalWeight += e.weight;
  const float dt = 1.0f / float(options.fps);
  // Kept as a double because a frame at 60 fps is 16.67 ms; cutting each step to whole
  // milliseconds would lose about 40 ms a second.
  double clockMs = double(phone.clock.now);
  bool wasPlaying = false;
  bool wasShopping = false;
  int lastSpent = 0;
  bool firstFrame = true;

  for (int64_t f = 1; f <= options.frames; ++f) {
    currentFrame = f;
    if (f == options.plantFrame && options.plant) options.plant(c);
    // Each weight is subtracted until the pick falls inside one. With the present table, 9100 less
    // 8993 leaves 107, which is below 250, so "finger down" is drawn. The pick is below the total,
    // so the walk ends within the table.
    int64_t pick = c.rng.Int(0, totalWeight - 1);
    size_t index = 0;
    while (pick >= events[index].weight) pick -= events[index++].weight;
    events[index].act(c);
    // Index 0 must stay the "nothing" entry, or this count goes wrong.
    if (index != 0) ++result.events;
    result.digest = Mix(result.digest, index);

    world->Tick(dt);
    c.frame = f;
    result.frames = f;
    // A pause event moves phone.clock.now directly; the larger value takes up that jump, and
    // otherwise the fraction is kept.
    clockMs = std::max(clockMs, double(phone.clock.now)) + 1000.0 / options.fps;
    phone.clock.now = int64_t(clockMs);

    c.plays.clear();
    phone.audio.Take(c.plays);
    // Counted from the log before it is cleared below, so the number covers this frame for the
    // crystal ledger.
    c.gifts = 0;
    for (const engine::LogLine& line : engine::Log::All())
      c.gifts += line.text.rfind("HandleRewardedAdRewarded", 0) == 0;
    // Table order matters: the crystal ledger sets pickupsThisFrame, which a later check reads.
    // The first failure ends the pass.
    for (const Invariant& inv : Invariants()) {
      std::string detail;
      if (!inv.check(c, detail)) {
        result.failed = inv.name;
        result.failedFrame = f;
        result.detail = detail;
        break;
      }
    }
    // Runs before the loop is left, so a failing frame's log lines are counted and kept too.
    for (const engine::LogLine& line : engine::Log::All()) {
      result.errorLines += line.error;
      if (options.keepLog) result.log.push_back((line.error ? "error: " : "") + line.text);
    }
    engine::Log::Clear();
    phone.haptics.pulses.clear();
    phone.links.opened.clear();
    if (result.failed) break;

    if (const game::GameManager* gm = game::GameManager::ManagerInstance) {
      // Counts the flag's rise, so a run lasting many frames counts once.
      if (gm->StartGame && !wasPlaying) ++result.runsStarted;
      wasPlaying = gm->StartGame;
      if (gm->MarketPlace && !wasShopping) ++result.shopVisits;
      wasShopping = gm->MarketPlace;
      // The first frame after a launch loads the stored total; that is no purchase.
      if (gm->TotalCrystalsSpent > lastSpent && !firstFrame) ++result.purchases;
      lastSpent = gm->TotalCrystalsSpent;
      firstFrame = false;
      if (f % 60 == 0)
        result.digest =
            Mix(Mix(result.digest, uint64_t(gm->Score)), uint64_t(gm->TotalCrystalsCollected));
    }
    if (c.quitRequested || c.relaunch) {
      // The game hears of the quit while its world and services still stand. Then the store is
      // saved, and the world goes before the ad network it points to.
      world->AppQuit();
      phone.store.Save();
      world.reset();
      phone.ads.reset();
      c.quitRequested = c.relaunch = false;
      ForgetLaunch(c);
      world = Launch(phone, quit);
      c.world = world.get();
      if (options.keepLog) result.log.push_back(kRelaunchLine);
      wasPlaying = wasShopping = false;
      firstFrame = true;
      ++result.relaunches;
    }
    if (options.progressEvery > 0 && f % options.progressEvery == 0)
      std::fprintf(stderr, "monkey: seed %llu frame %lld\n", (unsigned long long)options.seed,
                   (long long)f);
  }
  // The world goes first, so nothing in it can still use the folder when it is removed.
  world.reset();
  if (tempFolder) {
    std::error_code ignored;
    std::filesystem::remove_all(phone.folder, ignored);
  }
  return result;
}

// Needs result.failed to be set, as it is dereferenced. The failing frame serves as the replay's
// frame count, so the replay ends on it.
std::string FailureReport(const Options& options, const Result& result) {
  std::ostringstream out;
  out << "monkey: seed " << options.seed << " frame " << result.failedFrame << ": invariant "
      << *result.failed << " failed: " << result.detail << "\n"
      << "monkey: replay with: ./run monkey --seed " << options.seed << " --frames "
      << result.failedFrame << "\n";
  return out.str();
}

}  // namespace monkey
