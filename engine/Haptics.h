#pragma once
// Vibration, as a port (platform/ implements it).

namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace engine
