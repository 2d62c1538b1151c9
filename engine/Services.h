#pragma once
// What the game may ask of the outside world. engine/ declares these; platform/
// implements them; tests use the null or recording versions below.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsStore;
class AudioDevice;
class FileStore;

class Clock {
 public:
  virtual ~Clock() = default;
  // The device's local wall-clock time in milliseconds since the Unix epoch.
  virtual int64_t NowLocalMs() const = 0;
};

class Links {
 public:
  virtual ~Links() = default;
  // Opens a web page; returns false (after a log line) when the address is refused.
  virtual bool Open(std::string_view url) = 0;
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual void Quit() = 0;
  // Frame-rate and vertical-sync requests; platforms honour what they can.
  virtual void SetTargetFrameRate(int fps) { (void)fps; }
  virtual void SetVSync(int count) { (void)count; }
};

// Recording doubles, used headless and in tests.
class FixedClock final : public Clock {
 public:
  int64_t now = 1767225600000;  // 2026-01-01 00:00:00
  int64_t NowLocalMs() const override { return now; }
};

class RecordingLinks final : public Links {
 public:
  std::vector<std::string> opened;
  bool Open(std::string_view url) override;
};

class RecordingHaptics final : public Haptics {
 public:
  std::vector<int> pulses;
  void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
};

class RecordingApp final : public AppControl {
 public:
  bool quitRequested = false;
  int targetFrameRate = -1;
  int vSync = -1;
  void Quit() override { quitRequested = true; }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  void SetVSync(int count) override { vSync = count; }
};

// True for http:// and https:// addresses with a host; links accept nothing else.
bool IsWebAddress(std::string_view url);

// Non-owning pointers to the platform's services; the World hands them to components.
struct Services {
  SettingsStore* settings = nullptr;
  Clock* clock = nullptr;
  Links* links = nullptr;
  Haptics* haptics = nullptr;
  AppControl* app = nullptr;
  AudioDevice* audio = nullptr;
  FileStore* files = nullptr;  // how save files are read and written; null means "no files"
  std::string dataFolder;      // where save files live; empty means "no files"
};

}  // namespace engine
