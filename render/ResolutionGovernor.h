#pragma once
// How much of the screen the scene is drawn at, and with how many samples:
// what the device can sustain. A software renderer (found by its GL_RENDERER
// name) starts at half resolution without multisampling; after that, frames
// that keep missing the budget step the choice down, and a long run of cheap
// frames steps it back up to where it started, never higher. A level that
// failed right after a step up is not tried again. Fixed storage: observing a
// frame never allocates.

#include <array>
#include <string>
#include <string_view>

namespace render {

// One step of the ladder: the scene's share of the drawn size (per side)
// and the multisampling it gets (0: none).
struct RenderLevel {
  float scale = 1;
  int samples = 0;
};

class ResolutionGovernor {
 public:
  static constexpr int kWindow = 60;         // frames judged together, at most
  static constexpr double kWindowMs = 1000;  // or as many as fill this (at least kMinWindow)
  static constexpr int kMinWindow = 10;
  static constexpr int kWarmUp = 30;         // frames ignored after a start or a change,
  static constexpr double kWarmUpMs = 500;   // or as many as fill this
  static constexpr int kCheapWindows = 10;   // cheap windows in a row before a step up
  static constexpr double kIgnoreMs = 250;   // longer frames are stalls (hidden page), not cost

  // The ladder, best first.
  static constexpr std::array<RenderLevel, 6> kLevels{
      {{1.0f, 4}, {1.0f, 0}, {0.75f, 0}, {0.5f, 0}, {0.35f, 0}, {0.25f, 0}}};

  // True for renderers that draw on the CPU (Mesa's llvmpipe and softpipe,
  // SwiftShader, Microsoft's basic renderer).
  static bool IsSoftware(std::string_view glRenderer);

  // First choice for this renderer. maxSamples caps the multisampling (the
  // user's setting or the device's limit; 0 turns it off); budgetMs is the
  // frame time to keep within.
  void Start(std::string_view glRenderer, int maxSamples, double budgetMs = 1000.0 / 60.0);
  // A frame's cost, or the time between frames where only that is known;
  // true when the level changed. adaptive=false keeps the first choice.
  bool Observe(double frameMs);
  void SetAdaptive(bool adaptive) { adaptive_ = adaptive; }
  // Holds this scale (clamped to 0.25..1) and, when samples >= 0, that many
  // samples (capped by Start's) whatever the frames cost, for measuring; a
  // scale that is not a positive number changes nothing.
  void Fix(float scale, int samples = -1);

  RenderLevel Level() const;
  int LevelIndex() const { return level_; }
  // Windows of frames judged so far.
  int Judged() const { return judged_; }
  bool Software() const { return software_; }
  // "render: scale 0.5, no multisampling (software renderer llvmpipe ...)".
  std::string Describe() const;

 private:
  void Move(int to);

  std::string renderer_;
  bool software_ = false;
  bool adaptive_ = true;
  float fixedScale_ = 0;  // 0: the ladder's
  int fixedSamples_ = -1;  // below 0: the ladder's
  int maxSamples_ = 4;
  double budgetMs_ = 1000.0 / 60.0;
  int level_ = 0;
  int ceiling_ = 0;        // the best level allowed
  int lastUp_ = -1;        // the level last stepped up to, until it proves itself
  int warmUp_ = kWarmUp;
  double warmUpMs_ = 0;
  double windowMs_ = 0;
  int judged_ = 0;
  int cheapWindows_ = 0;
  int filled_ = 0;
  std::array<double, kWindow> window_{};
};

}  // namespace render
