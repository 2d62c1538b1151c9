#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/Log.h"
#include "game/art/Sounds.h"

namespace game {
namespace {

using Samples = std::vector<float>;

float Peak(const Samples& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

// The strongest frequency (Goertzel over a 5 Hz grid, Hann-windowed) in
// [from, from + seconds) of the clip; long windows are thinned to 8192 samples
// from their start, which is plenty for a 5 Hz grid.
float DominantFrequency(const engine::AudioClip& clip, float from, float seconds) {
  // A start past the end is clamped to the clip's size, so the unsigned subtraction below gives 0
  // instead of wrapping round. At 44100 Hz a window of half a second holds 22050 samples, of which
  // the cap keeps the first 8192, about 0.19 s.
  const size_t begin = std::min(size_t(from * float(clip.sampleRate)), clip.samples.size());
  const size_t n = std::min(
      {size_t(seconds * float(clip.sampleRate)), clip.samples.size() - begin, size_t(8192)});
  std::vector<double> windowed(n);
  for (size_t i = 0; i < n; ++i) {
    // The Hann weight is 0 at the first sample and 1 in the middle. Without it the abrupt edges of
    // the window would spread energy over other frequencies and blur the peak.
    windowed[i] =
        clip.samples[begin + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
  }
  float best = 0, bestPower = -1;
  for (float f = 30; f < 8000; f += 5) {
    // Goertzel needs one coefficient per frequency and the last two states. After the whole window
    // has run through, those two states give the squared magnitude at f without a full Fourier
    // transform.
    const double k = 2 * std::cos(2 * M_PI * f / clip.sampleRate);
    double s1 = 0, s2 = 0;
    for (double x : windowed) {
      const double s0 = x + k * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // bestPower starts at -1 so that even zero power is accepted: an empty or silent window
    // returns 30, the first frequency tried. On a tie the lower frequency stays.
    if (power > bestPower) {
      bestPower = float(power);
      best = f;
    }
  }
  return best;
}

// Sign changes per second, counted only while the clip is audible.
float CrossingsPerSecond(const engine::AudioClip& clip) {
  size_t crossings = 0, audible = 0;
  for (size_t i = 1; i < clip.samples.size(); ++i) {
    const float a = clip.samples[i - 1], b = clip.samples[i];
    // A quiet pair is left out of both counts, so silence and faint tails neither add crossings
    // nor dilute the rate.
    if (std::fabs(a) + std::fabs(b) < 0.01f) continue;
    ++audible;
    if ((a < 0) != (b < 0)) ++crossings;
  }
  // A pure tone changes sign twice a cycle, so 440 Hz measures about 880. A clip with no audible
  // pair gives 0 rather than a division by zero.
  return audible ? float(crossings) * float(clip.sampleRate) / float(audible) : 0;
}

class SoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const engine::AudioClipRef& clip : AllSounds()) clips_[clip->name] = clip;
  }
  static const engine::AudioClip& Clip(const std::string& name) {
    const auto it = clips_.find(name);
    EXPECT_NE(it, clips_.end()) << name;
    return *it->second;
  }
  static std::map<std::string, engine::AudioClipRef> clips_;
};
std::map<std::string, engine::AudioClipRef> SoundsTest::clips_;

TEST_F(SoundsTest, EveryClipIsAudibleAndWithinHeadroom) {
  // The map is keyed by name, so two clips with the same name would leave it smaller than the
  // catalogue.
  ASSERT_EQ(clips_.size(), SoundCatalogue().size());
  for (const SoundInfo& info : SoundCatalogue()) {
    SCOPED_TRACE(std::string(info.name));
    const engine::AudioClip& clip = Clip(std::string(info.name));
    EXPECT_EQ(clip.sampleRate, 44100);
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_LE(Peak(clip.samples), 0.9f);
    EXPECT_GT(Peak(clip.samples), 0.05f);
    // Peak cannot find a NaN: std::max(p, NaN) compares false and keeps p. This loop looks at each
    // sample itself, and ASSERT stops at the first bad one instead of reporting thousands.
    for (float x : clip.samples) ASSERT_TRUE(std::isfinite(x));
    if (info.loop) {
      EXPECT_GE(clip.Length(), 0.9f);
      EXPECT_LE(clip.Length(), 16.0f);
    } else {
      EXPECT_GE(clip.Length(), 0.1f);
      EXPECT_LE(clip.Length(), 1.0f);
    }
  }
}

TEST_F(SoundsTest, OneShotsStartAndEndSilently) {
  // Integer division makes this 220 samples, just under 5 ms. The tail sum below is divided by the
  // same count, giving the mean level over that stretch.
  const size_t ms5 = 44100 / 200;
  for (const SoundInfo& info : SoundCatalogue()) {
    if (info.loop) continue;
    SCOPED_TRACE(std::string(info.name));
    const Samples& s = Clip(std::string(info.name)).samples;
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    // The sound has died away by itself, not been chopped by the fade.
    float tail = 0;
    for (size_t i = s.size() - ms5; i < s.size(); ++i) tail += std::fabs(s[i]);
    EXPECT_LT(tail / float(ms5), 0.03f);
  }
}

TEST_F(SoundsTest, LoopsRunSeamlesslyIntoTheirStart) {
  for (const SoundInfo& info : SoundCatalogue()) {
    if (!info.loop) continue;
    SCOPED_TRACE(std::string(info.name));
    const Samples& s = Clip(std::string(info.name)).samples;
    const size_t n = s.size();
    // The step across the seam is no bigger than the steps beside it.
    const float seam = std::fabs(s[0] - s[n - 1]);
    const float beside = std::max({std::fabs(s[n - 1] - s[n - 2]), std::fabs(s[1] - s[0]),
                                   std::fabs(s[n - 2] - s[n - 3]), std::fabs(s[2] - s[1])});
    // The step is judged against its neighbours because a loud, bright sound moves far between
    // samples anyway. The constant leaves room for rounding where the neighbours are flat and
    // beside is 0; the fixed limit below still catches a jump hidden among large steps.
    EXPECT_LE(seam, 2.0f * beside + 2e-3f);
    EXPECT_LT(seam, 0.05f);
  }
}

TEST_F(SoundsTest, CutLoopHasASeamTheCheckSees) {
  // The same music cut a tenth of a second short must fail the seam test above.
  Samples s = Clip("MenuMusic").samples;
  // Only this local copy is shortened, so the shared clip stays whole for the other tests. The
  // 4410 samples are the tenth of a second, and 7 more go with them.
  s.resize(s.size() - 4410 - 7);
  const size_t n = s.size();
  const float seam = std::fabs(s[0] - s[n - 1]);
  const float beside = std::max(std::fabs(s[n - 1] - s[n - 2]), std::fabs(s[1] - s[0]));
  EXPECT_GT(seam, 2.0f * beside + 2e-3f);
}

TEST_F(SoundsTest, MagnetHumIsOneSecondOfWholeCycles) {
  const engine::AudioClip& hum = Clip("MagnetHum");
  // 44100 samples at 44100 Hz are exactly one second, so a tone of any whole number of hertz, such
  // as 110, ends a full cycle at the seam and loops without a click.
  EXPECT_EQ(hum.samples.size(), 44100u);
  EXPECT_NEAR(DominantFrequency(hum, 0, 0.5f), 110.0f, 10.0f);
}

// One window of a clip, starting at from and lasting seconds, with the bounds for its strongest
// frequency in hertz.
struct PitchCase {
  const char* name;
  float from, seconds;
  float low, high;  // the dominant frequency lies in [low, high]
};

const PitchCase kPitches[] = {
    {"Crystal", 0.0f, 0.3f, 1000, 8000},    {"Loss", 0.0f, 0.4f, 30, 200},
    {"MineExplosion", 0.0f, 0.5f, 30, 200}, {"Click", 0.0f, 0.05f, 1000, 8000},
    {"Rejection", 0.0f, 0.3f, 100, 300},    {"MineFlicker", 0.0f, 0.1f, 1000, 2000},
};

TEST_F(SoundsTest, PitchesSuitTheirEvents) {
  for (const PitchCase& c : kPitches) {
    const float f = DominantFrequency(Clip(c.name), c.from, c.seconds);
    EXPECT_GE(f, c.low) << c.name;
    EXPECT_LE(f, c.high) << c.name;
  }
}

// Two windows of the same length in one clip, starting at early and late seconds. The strongest
// frequency must go up between them if rising is true, else down.
struct GlideCase {
  const char* name;
  float early, late, window;
  bool rising;
};

const GlideCase kGlides[] = {
    {"ShieldUp", 0.05f, 0.4f, 0.1f, true},          {"Respawn", 0.0f, 0.32f, 0.08f, true},
    {"ShieldDisengage", 0.0f, 0.25f, 0.15f, false}, {"MagnetDisengage", 0.0f, 0.25f, 0.15f, false},
    {"MagnetCollection", 0.02f, 0.25f, 0.1f, true},
};

TEST_F(SoundsTest, SweepsAndTonePairsGoTheRightWay) {
  for (const GlideCase& c : kGlides) {
    const engine::AudioClip& clip = Clip(c.name);
    const float early = DominantFrequency(clip, c.early, c.window);
    const float late = DominantFrequency(clip, c.late, c.window);
    if (c.rising) {
      // A fifth of change is asked for, well beyond the 5 Hz grid: from an early 500 Hz, a rising
      // sound must pass 600 and a falling one must drop below about 417.
      EXPECT_GT(late, early * 1.2f) << c.name << " " << early << " -> " << late;
    } else {
      EXPECT_LT(late, early / 1.2f) << c.name << " " << early << " -> " << late;
    }
  }
}

TEST_F(SoundsTest, CrackleIsNoisierThanTheThud) {
  EXPECT_GT(CrossingsPerSecond(Clip("Lightning")), 5000.0f);
  EXPECT_LT(CrossingsPerSecond(Clip("Loss")), 1000.0f);
}

// At 44100 Hz a beat lasts 44100 * 60 / 90 = 29400 samples at the slower tempo and 22050 at the
// faster, so the loops run about 10.7 and 8 seconds. One sample more or less would let the beat
// drift with each repeat.
TEST_F(SoundsTest, MusicLoopsKeepTheirBeat) {
  // Beat-aligned lengths: 16 beats at 90 and at 120 beats a minute.
  EXPECT_EQ(Clip("MenuMusic").samples.size(), 16u * 29400u);
  EXPECT_EQ(Clip("GameMusic").samples.size(), 16u * 22050u);
  // The run's music is busier: more of its energy sits in quick changes.
  auto busy = [](const Samples& s) {
    double diff = 0, level = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      diff += std::fabs(s[i] - s[i - 1]);
      level += std::fabs(s[i]);
    }
    // Dividing by the level takes loudness out: doubling each sample doubles both sums and leaves
    // the ratio as it was.
    return diff / level;
  };
  EXPECT_GT(busy(Clip("GameMusic").samples), busy(Clip("MenuMusic").samples) * 1.5);
}

TEST_F(SoundsTest, SameClipEveryTimeWithItsOwnId) {
  const engine::AudioClipRef a = MakeSound("Lightning"), b = MakeSound("Lightning");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->samples, b->samples);
  EXPECT_EQ(a->samples, Clip("Lightning").samples);
  EXPECT_NE(a->id, b->id);
  EXPECT_EQ(a->name, "Lightning");
}

// A pending clip's length comes from the catalogue: it must be the length
// the synthesis gives, or the game would decide otherwise before the samples.
TEST_F(SoundsTest, CatalogueLengthsAreTheSynthesisedOnes) {
  for (const SoundInfo& info : SoundCatalogue())
    EXPECT_EQ(Clip(std::string(info.name)).samples.size(), info.frames) << info.name;
}

struct DeferredCase {
  const char* label;
  SoundSynthesis mode;
};

class DeferredSoundsTest : public SoundsTest,
                           public ::testing::WithParamInterface<DeferredCase> {};

// Handed out before its samples, a clip already has its name and length;
// once made it holds the same samples as one made at once, and every clip of
// a name, asked for before or after, has its own id.
TEST_P(DeferredSoundsTest, PendingClipsFillInWithTheSameSamples) {
  SoundFactory factory(GetParam().mode);
  std::vector<engine::AudioClipRef> early;
  for (const SoundInfo& info : SoundCatalogue()) {
    const engine::AudioClipRef a = factory.Make(info.name), b = factory.Make(info.name);
    ASSERT_TRUE(a && b) << info.name;
    EXPECT_EQ(a->name, info.name);
    EXPECT_FLOAT_EQ(a->Length(), Clip(std::string(info.name)).Length()) << info.name;
    EXPECT_NE(a->id, b->id) << info.name;
    early.push_back(a);
    early.push_back(b);
  }
  if (GetParam().mode == SoundSynthesis::OnCall) {
    EXPECT_FALSE(early.front()->Ready());  // nothing is made until asked
    EXPECT_TRUE(factory.RunOne());
    EXPECT_TRUE(early[0]->Ready() && early[1]->Ready());  // the first asked for, first
    EXPECT_FALSE(early.back()->Ready());
  }
  factory.Finish();
  EXPECT_FALSE(factory.RunOne());
  for (const engine::AudioClipRef& clip : early) {
    ASSERT_TRUE(clip->Ready()) << clip->name;
    EXPECT_EQ(clip->samples, Clip(clip->name).samples) << clip->name;
    EXPECT_EQ(clip->Frames(), clip->samples.size());
  }
  const engine::AudioClipRef late = factory.Make("MenuMusic");
  EXPECT_TRUE(late->Ready());
  EXPECT_EQ(late->samples, Clip("MenuMusic").samples);
}

INSTANTIATE_TEST_SUITE_P(Modes, DeferredSoundsTest,
                         ::testing::Values(DeferredCase{"OnThread", SoundSynthesis::OnThread},
                                           DeferredCase{"OnCall", SoundSynthesis::OnCall}),
                         [](const auto& info) { return std::string(info.param.label); });

// The factory keeps no copy of its own: once every clip of a name is gone, a
// new one is synthesised again, with the same samples.
TEST_F(SoundsTest, ANameWhoseClipsAreGoneIsMadeAgain) {
  SoundFactory factory(SoundSynthesis::OnCall);
  std::weak_ptr<const engine::AudioClip> gone;
  {
    const engine::AudioClipRef first = factory.Make("Click");
    factory.Finish();
    gone = first;
    EXPECT_TRUE(factory.Make("Click")->Ready());  // a copy of the living one
  }
  EXPECT_TRUE(gone.expired());
  const engine::AudioClipRef again = factory.Make("Click");
  EXPECT_FALSE(again->Ready());
  EXPECT_TRUE(factory.RunOne());
  ASSERT_TRUE(again->Ready());
  EXPECT_EQ(again->samples, Clip("Click").samples);
}

// A factory that goes away with clips still to make stops, and those clips
// stay pending (silent) instead of being filled by a thread that is gone.
TEST_F(SoundsTest, FactoryStopsWithClipsLeft) {
  engine::AudioClipRef clip;
  {
    SoundFactory factory(SoundSynthesis::OnCall);
    clip = factory.Make("GameMusic");
  }
  EXPECT_FALSE(clip->Ready());
  EXPECT_EQ(clip->Frames(), 16u * 22050u);
}

TEST_F(SoundsTest, CatalogueNamesAreUniqueAndInOrder) {
  const auto all = AllSounds();
  const auto catalogue = SoundCatalogue();
  ASSERT_EQ(all.size(), catalogue.size());
  std::set<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]->name, catalogue[i].name);
    names.insert(all[i]->name);
  }
  EXPECT_EQ(names.size(), all.size());
}

TEST_F(SoundsTest, UnknownNameGivesNothingAndSaysSo) {
  // The log is shared, so it is cleared first to make sure the error comes from this call, and
  // cleared afterwards so the expected error does not linger for later tests.
  engine::Log::Clear();
  EXPECT_EQ(MakeSound("Kazoo"), nullptr);
  EXPECT_TRUE(engine::Log::HasErrors());
  engine::Log::Clear();
}

}  // namespace
}  // namespace game
