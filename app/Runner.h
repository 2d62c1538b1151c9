#pragma once
// One runner for every front end (the headless console, the window, the
// browser tab). It puts the game's service bundle together once: the clock the
// console's `clock` moves, the taps in front of the devices so the console
// lists what was heard, pulsed and opened, the game services' records, the ad
// network, the shared boards' client, the console with the game's commands and
// the session host. And it owns the order of a drawn frame once (input, sizes,
// the script's lines, the ticks on the fixed step with the session swap after
// each, the pumps, the drawing, the measuring, the pacing), so a front end only
// does what is its own: its devices, its events, its sizes, its drawing and
// its pacing.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/AppControl.h"
#include "engine/Audio.h"
#include "engine/AudioTap.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/GameServicesTap.h"
#include "engine/Haptics.h"
#include "engine/HapticsTap.h"
#include "engine/Links.h"
#include "engine/LinksTap.h"
#include "engine/SettingsStore.h"
#include "engine/TextPrompt.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/replay/SessionHost.h"
#include "game/services/LocalAdNetwork.h"
#include "game/services/ScoreClient.h"
#include "platform/common/FileGameServices.h"

namespace app {

// Fixed steps however long a frame really took, so a session replays
// exactly: the debt rounds to the nearest step, so the small jitter of a
// steady display ticks once a frame.
class FixedSteps {
 public:
  // A frame catches up at most this many steps (the world's own 0.1 s clamp).
  static constexpr int kMaxPerFrame = 6;
  // The steps this frame of dt seconds owes.
  int Take(double dt, double step);

 private:
  double debt_ = 0;  // seconds not yet simulated
};

struct FrameSize {
  int width = 0;  // drawable pixels; 0 while there is none (a minimised window)
  int height = 0;
};

// One drawn frame's times, in seconds of the front end's clock.
struct FrameTiming {
  int64_t number = 0;  // 1 for the first frame drawn
  double start = 0;    // after the events were polled
  double end = 0;      // once the frame was shown
  double dt = 0;       // since the last frame's start (the step on the first)
  double step = 0;     // the simulated step
  int steps = 0;       // ticks this frame
};

// What a front end does in the frames the runner runs, in this order.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Events become game input; false ends the run (the window was closed,
  // the game or the console asked to quit).
  virtual bool PollInput(engine::World& world) = 0;
  // Seconds on the front end's steady clock.
  virtual double Now() = 0;
  // The simulated step of this frame (the display's period).
  virtual double Step() = 0;
  // The drawable size this frame.
  virtual FrameSize Sizes() = 0;
  // The devices' once-a-frame work (finished sounds, exited link openers).
  virtual void Pump() = 0;
  // Draws the world and shows it.
  virtual void Present(const engine::World& world, FrameSize size) = 0;
  // The frame is shown: its stats, the governor, the first frame's notes.
  virtual void Measured(const FrameTiming& timing) = 0;
  // Waits out the rest of the frame where nothing else paces the loop.
  virtual void Pace(const FrameTiming& timing) = 0;
};

// The front end's own devices. Each must outlive the runner: components may
// still write settings and play sounds while the world is torn down.
struct Devices {
  engine::SettingsStore* settings = nullptr;
  const engine::Clock* clock = nullptr;  // the real clock; the runner's shift moves it
  engine::AudioDevice* audio = nullptr;
  engine::Haptics* haptics = nullptr;
  engine::Links* links = nullptr;
  engine::AppControl* app = nullptr;  // null: the game's quit ends the console's run
  engine::TextPrompt* prompt = nullptr;
  std::string dataFolder;
  // Makes the shared boards' client on the runner's clock (its transport is
  // the front end's and outlives the client); null or none made: no boards.
  std::function<std::unique_ptr<game::ScoreClient>(const engine::Clock* clock)> online;
  // After every frame the console ticks, before the session host looks.
  std::function<void()> afterConsoleFrame;
};

class Runner {
 public:
  // config must outlive the runner (the session host rebuilds from it).
  Runner(const Devices& devices, const game::Config& config, int fps);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Builds the first session. Sizes and commands the scene should see at
  // once go in before.
  void Start();

  // Console lines played between frames: `wait` and `frames` let real
  // seconds or real frames pass instead of simulated ones. The stream must
  // outlive the run.
  void PlayScript(std::istream& in);

  // One drawn frame; false once the run is over (the front end's input
  // says so, or the script ended), nothing drawn then.
  bool Frame(FrontEnd& front);
  // Frames until the run is over, then Finish; the exit status.
  int Run(FrontEnd& front);
  // Delivers the app's quit to the world and saves the settings, once.
  void Finish() { console_.Finish(); }

  // The next frame measures its time from now (after a hidden page).
  void RestartClock(double now) { lastStart_ = now; }
  // The layout size and the cameras' aspect; kept for a new session's cameras.
  void ApplySize(FrameSize size);
  int64_t FramesDrawn() const { return framesDrawn_; }
  // The script's status: the console's kExitError after a bad line.
  int Status() const { return status_; }

  engine::World& GetWorld() { return world_; }
  engine::Console& GetConsole() { return console_; }
  game::SessionHost& Sessions() { return *sessions_; }
  game::LocalAdNetwork& Ads() { return ads_; }
  engine::ClockShift& Shift() { return clock_; }
  engine::AudioTap& Sounds() { return audioTap_; }
  engine::HapticsTap& Pulses() { return hapticsTap_; }
  engine::LinksTap& Opened() { return linksTap_; }
  game::ScoreClient* Online() { return online_.get(); }

 private:
  class Script;
  class ConsoleQuit final : public engine::AppControl {
   public:
    explicit ConsoleQuit(engine::Console& console) : console_(console) {}
    void Quit() override { console_.RequestQuit(); }

   private:
    engine::Console& console_;
  };

  // Declared in the order they are made; the world goes before everything it uses.
  engine::ClockShift clock_;
  game::LocalAdNetwork ads_;
  engine::AudioTap audioTap_;
  engine::HapticsTap hapticsTap_;
  std::unique_ptr<platform::FileGameServices> gameServices_;
  engine::GameServicesTap servicesTap_;
  engine::LinksTap linksTap_;
  std::unique_ptr<game::ScoreClient> online_;
  engine::World world_;
  engine::Console console_;
  ConsoleQuit consoleQuit_{console_};
  // Made once the world's services are set: they are the player's own.
  std::unique_ptr<game::SessionHost> sessions_;
  std::unique_ptr<Script> script_;
  FixedSteps steps_;
  FrameSize size_;
  std::optional<double> lastStart_;
  int64_t framesDrawn_ = 0;
  int status_ = engine::Console::kExitOk;
};

}  // namespace app
