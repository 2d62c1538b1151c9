#include "render/ResolutionGovernor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace render {

namespace {

constexpr int kSoftwareStart = 3;  // half resolution, no multisampling

bool Contains(std::string_view text, std::string_view word) {
  auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

bool ResolutionGovernor::IsSoftware(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swiftshader", "swrast",
                                "Microsoft Basic Render", "software rasterizer"})
    if (Contains(glRenderer, name)) return true;
  return false;
}

void ResolutionGovernor::Start(std::string_view glRenderer, int maxSamples, double budgetMs) {
  renderer_ = std::string(glRenderer);
  software_ = IsSoftware(glRenderer);
  maxSamples_ = std::max(maxSamples, 0);
  budgetMs_ = budgetMs > 0 ? budgetMs : 1000.0 / 60.0;
  // Without multisampling the first rung is the same as the second.
  const int best = maxSamples_ > 0 ? 0 : 1;
  ceiling_ = software_ ? kSoftwareStart : best;
  lastUp_ = -1;
  Move(ceiling_);
}

void ResolutionGovernor::Move(int to) {
  level_ = std::clamp(to, 0, int(kLevels.size()) - 1);
  warmUp_ = kWarmUp;
  warmUpMs_ = 0;
  filled_ = 0;
  windowMs_ = 0;
  cheapWindows_ = 0;
}

bool ResolutionGovernor::Observe(double frameMs) {
  if (!adaptive_ || !std::isfinite(frameMs) || frameMs < 0 || frameMs > kIgnoreMs) return false;
  if (warmUp_ > 0 && warmUpMs_ < kWarmUpMs) {
    --warmUp_;  // a start or a change of targets costs a few frames of its own
    warmUpMs_ += frameMs;
    return false;
  }
  window_[size_t(filled_++)] = frameMs;
  windowMs_ += frameMs;
  // A slow device fills a second with few frames: judged by time, it need
  // not wait a minute for a window of frames.
  if (filled_ < kWindow && (windowMs_ < kWindowMs || filled_ < kMinWindow)) return false;
  const int n = filled_;
  filled_ = 0;
  windowMs_ = 0;
  ++judged_;
  std::array<double, kWindow> sorted = window_;
  const auto p90 = sorted.begin() + (n * 9) / 10;
  std::nth_element(sorted.begin(), p90, sorted.begin() + n);
  if (*p90 > budgetMs_ * 1.25) {
    if (level_ + 1 >= int(kLevels.size())) return false;
    // Stepped up and at once too slow: that rung is out of reach for good.
    if (lastUp_ == level_) ceiling_ = level_ + 1;
    lastUp_ = -1;
    Move(level_ + 1);
    return true;
  }
  lastUp_ = -1;
  if (*p90 >= budgetMs_ * 0.55) {
    cheapWindows_ = 0;
    return false;
  }
  if (++cheapWindows_ < kCheapWindows || level_ <= ceiling_) return false;
  Move(level_ - 1);
  lastUp_ = level_;
  return true;
}

void ResolutionGovernor::Fix(float scale, int samples) {
  if (!std::isfinite(scale) || scale <= 0) return;  // not a scale: the ladder stays
  fixedScale_ = std::clamp(scale, 0.25f, 1.0f);
  fixedSamples_ = samples;
  adaptive_ = false;
}

RenderLevel ResolutionGovernor::Level() const {
  RenderLevel l = kLevels[size_t(level_)];
  l.samples = std::min(l.samples, maxSamples_);
  if (fixedScale_ > 0) l.scale = fixedScale_;
  if (fixedScale_ > 0 && fixedSamples_ >= 0) l.samples = std::min(fixedSamples_, maxSamples_);
  return l;
}

std::string ResolutionGovernor::Describe() const {
  const RenderLevel l = Level();
  char scale[16];
  std::snprintf(scale, sizeof scale, "%g", double(l.scale));
  std::string s = "render: scale " + std::string(scale) + ", ";
  s += l.samples > 0 ? std::to_string(l.samples) + "x multisampling" : "no multisampling";
  s += software_ ? " (software renderer " : " (";
  s += renderer_.empty() ? "unknown renderer" : renderer_;
  s += fixedScale_ > 0 ? "; fixed" : "";
  s += ")";
  return s;
}

}  // namespace render
