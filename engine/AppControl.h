#pragma once
// What the game may ask of the app itself (quit, frame pacing), as a port.

namespace engine {

class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual void Quit() = 0;
  // Frame-rate and vertical-sync requests; platforms honour what they can.
  virtual void SetTargetFrameRate(int fps) { (void)fps; }
  virtual void SetVSync(int count) { (void)count; }
};

}  // namespace engine
