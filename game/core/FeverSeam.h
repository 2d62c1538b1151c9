#pragma once
// Where the streak hands the fever to a plane's boost component. Each plane's
// boost component (BoostAndShield, WrightBoostAndShield) puts its class-wide
// FeverMode here at creation and takes it back when destroyed; without them
// (and in tests that do not set them) the streak raises the fever flag and
// calls nobody.

namespace game {

struct FeverSeam {
  // Starts the fever on the paper plane (its boost component's FeverMode).
  static inline void (*paperFever)() = nullptr;
  // Starts the fever on the second plane.
  static inline void (*wrightFever)() = nullptr;
};

}  // namespace game
