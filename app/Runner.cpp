#include "app/Runner.h"

#include <algorithm>
#include <cmath>
#ifndef SKYFOLD_NO_IOSTREAMS
#include <iostream>
#endif
#include <string>
#include <string_view>

#include "game/config/AdsConfig.h"
#include "game/scene/GameCommands.h"
#include "platform/common/OsFileStore.h"

namespace app {

int FixedSteps::Take(double dt, double step) {
  debt_ += dt;
  int steps = int(std::floor(debt_ / step + 0.5));
  debt_ -= steps * step;
  if (steps > kMaxPerFrame) {
    steps = kMaxPerFrame;
    debt_ = 0;  // after a stall, carry on from now instead of racing
  }
  return steps;
}

#ifndef SKYFOLD_NO_IOSTREAMS
// A console script played against real frames. Lines are read and checked
// by the console itself, so a script means the same here as headless; only
// `wait` and `frames` let real time or real frames pass.
class Runner::Script {
 public:
  Script(std::istream& in, engine::Console& console) : in_(in), console_(console) {}

  // Runs lines until one asks for frames to pass; false once the script is
  // over (its end, quit, or an error, which is printed and sets the status).
  bool Advance(double frameSeconds) {
    if (framesLeft_ > 0) {
      --framesLeft_;
      return true;
    }
    if (secondsLeft_ > 0) {
      secondsLeft_ -= frameSeconds;
      if (secondsLeft_ > 1e-9) return true;
      secondsLeft_ = 0;
    }
    std::string raw;
    std::string_view line;
    std::string error;
    while (!console_.QuitRequested() &&
           engine::Console::NextLine(in_, raw, line, lineNo_, error)) {
      engine::Console::TimeRequest time;
      error = console_.ReadTimeRequest(line, time);
      if (error.empty()) {
        using Kind = engine::Console::TimeRequest::Kind;
        if (time.kind == Kind::Frames && time.frames > 0) {
          framesLeft_ = time.frames - 1;
          return true;
        }
        if (time.kind == Kind::Seconds && time.seconds > 0) {
          secondsLeft_ = time.seconds;
          return true;
        }
        if (time.kind != Kind::None) continue;  // no time at all passes
        error = console_.Execute(line, std::cout);
      }
      if (!error.empty()) break;
    }
    if (!error.empty()) {
      engine::Console::ReportError(std::cout, std::cerr, lineNo_, error);
      status_ = engine::Console::kExitError;
    }
    return false;
  }
  int Status() const { return status_; }

 private:
  std::istream& in_;
  engine::Console& console_;
  int64_t lineNo_ = 0;
  int64_t framesLeft_ = 0;
  double secondsLeft_ = 0;
  int status_ = engine::Console::kExitOk;
};
#else
// The browser build has no streams and takes its console lines from the page.
class Runner::Script {
 public:
  bool Advance(double) { return false; }
  int Status() const { return engine::Console::kExitOk; }
};
#endif

Runner::Runner(const Devices& devices, const game::Config& config, int fps)
    : clock_(devices.clock),
      ads_(game::AdNetworkSettings(config)),
      audioTap_(devices.audio),
      hapticsTap_(devices.haptics),
      gameServices_(
          platform::FileGameServices::Open(devices.dataFolder + "/services.txt", &clock_)),
      servicesTap_(gameServices_.get()),
      linksTap_(devices.links),
      online_(devices.online ? devices.online(&clock_) : nullptr),
      console_(world_, fps) {
  engine::Services& services = world_.services;
  services.settings = devices.settings;
  services.clock = &clock_;
  services.links = &linksTap_;
  services.haptics = &hapticsTap_;
  services.app = devices.app ? devices.app : &consoleQuit_;
  services.audio = &audioTap_;
  services.gameServices = &servicesTap_;
  services.ads = &ads_;
  services.dataFolder = devices.dataFolder;
  services.files = &platform::OsFileStore::Shared();
  services.online = online_.get();
  services.prompt = devices.prompt;
  // A device that joins late hears the volumes the mixer already has.
  audioTap_.MixerChanged(world_.Mixer());
  ads_.Attach(world_);
  // The daily tower and "Watch best run" move the world to another session.
  sessions_ = std::make_unique<game::SessionHost>(world_, config,
                                                  [this](engine::World& w) { ads_.Attach(w); });
  game::RegisterGameCommands(console_, {audioTap_, hapticsTap_, &servicesTap_, &ads_, &clock_,
                                        &linksTap_, online_.get()});
  console_.SetAfterFrame([this, after = devices.afterConsoleFrame] {
    if (after) after();
    sessions_->Update();
  });
}

Runner::~Runner() = default;

void Runner::Start() {
  sessions_->BuildFirst();
}

#ifndef SKYFOLD_NO_IOSTREAMS
void Runner::PlayScript(std::istream& in) {
  script_ = std::make_unique<Script>(in, console_);
}
#endif

void Runner::ApplySize(FrameSize size) {
  size_ = size;
  // Without a size (minimised) the layout keeps the last real one.
  if (size.width > 0 && size.height > 0)
    world_.GetInput().SetScreenSize(engine::Vec2(float(size.width), float(size.height)));
  world_.SetCameraAspect(float(size.width) / float(std::max(size.height, 1)));
}

bool Runner::Frame(FrontEnd& front) {
  if (!front.PollInput(world_)) return false;
  FrameTiming t;
  t.start = front.Now();
  t.step = front.Step();
  // As World::Tick takes it: a float.
  t.dt = double(lastStart_ ? float(std::max(0.0, t.start - *lastStart_)) : float(t.step));
  lastStart_ = t.start;
  ApplySize(front.Sizes());
  if (script_ && !script_->Advance(t.dt)) {
    status_ = script_->Status();
    return false;
  }
  t.steps = steps_.Take(t.dt, t.step);
  for (int i = 0; i < t.steps; ++i) {
    world_.Tick(float(t.step));
    if (sessions_->Update()) ApplySize(size_);  // a new session's cameras
  }
  front.Pump();
  front.Present(world_, size_);
  t.end = front.Now();
  t.number = ++framesDrawn_;
  front.Measured(t);
  front.Pace(t);
  return true;
}

int Runner::Run(FrontEnd& front) {
  while (Frame(front)) {
  }
  Finish();
  return status_;
}

}  // namespace app
