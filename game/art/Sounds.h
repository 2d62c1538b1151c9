#pragma once
// Every sound the game plays, synthesised in code: 44100 Hz mono,
// peaks at 0.85, one-shots fade in and out over a few milliseconds, loops
// wrap seamlessly. The same clip comes out on every run.
//
// Clip names and what plays them:
//   "Crystal"          crystal picked up (bright two-note bell)
//   "Loss"             the plane is lost (low thump with a puff of noise)
//   "MagnetHum"        loop, the magnet's running sound (1 s)
//   "MagnetCollection" magnet picked up (rising zing)
//   "ShieldUp"         shield picked up (rising sweep)
//   "ShieldDisengage"  shield runs out (two falling tones)
//   "MagnetDisengage"  magnet runs out (two falling tones, softer)
//   "ShieldAlert"      the shield is about to run out (two short beeps)
//   "Lightning"        lightning picked up or striking (crackle)
//   "Boost"            boost or fever begins (whoosh)
//   "ObstacleBreak"    an obstacle is smashed (short crunch)
//   "MineFlicker"      a mine's warning blip
//   "MineExplosion"    a mine goes off (boom)
//   "Respawn"          the plane comes back (soft rising arpeggio)
//   "Click"            a button
//   "Rejection"        not enough crystals in the shop (low buzz)
//   "StageUp"          a stage is cleared (short fanfare)
//   "Purchase"         a purchase in the shop went through (tick and rising bells)
//   "GameOver"         the game-over panel comes (three falling notes)
//   "BottomWarning"    the plane nears the bottom of the view (two quick blips)
//   "MenuMusic"        loop, the menu's music (about 10.7 s of gentle chords)
//   "GameMusic"        loop, the music during a run (8 s, livelier)

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/AudioClip.h"

namespace game {

struct SoundInfo {
  std::string_view name;
  bool loop;
  size_t frames;  // the clip's length in samples
};

// The clips in the order AllSounds returns them.
std::span<const SoundInfo> SoundCatalogue();

// When a clip's samples are made. At once (the default: tests and tools get
// ready clips); or after the clip is handed out, so that a front end's first
// frame waits for no sound: on a thread of their own (natively), or one clip
// per RunOne (the browser, between frames). Until then a clip is pending: its
// length is known, so the game does the same, and a device plays it once
// Ready (a loop then starts; a one-shot asked for before is missed).
enum class SoundSynthesis { AtOnce, OnThread, OnCall };

// Makes the catalogue's clips, each name's synthesis once while a clip of it
// lives; every later clip of a name is a copy. Safe to call from any thread.
class SoundFactory {
 public:
  explicit SoundFactory(SoundSynthesis mode = SoundSynthesis::AtOnce);
  ~SoundFactory();  // stops the thread, after the clip it is making
  SoundFactory(const SoundFactory&) = delete;
  SoundFactory& operator=(const SoundFactory&) = delete;

  // The game's own, which MakeSound uses; a front end sets its mode first.
  static SoundFactory& Shared();
  // OnThread starts the thread (where none can start, it falls back to OnCall).
  void SetMode(SoundSynthesis mode);
  // A clip of its own (its own id) by name, the same samples every time;
  // pending unless made at once. An unknown name logs an error, gives null.
  engine::AudioClipRef Make(std::string_view name);
  // Synthesises the oldest clip asked for and not yet begun, on this
  // thread; false when none is left.
  bool RunOne();
  // Every clip asked for so far is made (here, or waited for from the thread).
  void Finish();

 private:
  struct Slot {
    // A clip holding the samples, to copy from; no copy is kept here, so once
    // every clip of a name is gone its memory is too (and a new one is made).
    std::weak_ptr<const engine::AudioClip> made;
    std::vector<std::shared_ptr<engine::AudioClip>> waiting;
    bool queued = false;
    bool busy = false;  // being synthesised right now
    bool done = false;
  };
  void Keep(size_t recipe, std::vector<float> samples);  // with the lock held
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;    // one per catalogue entry
  std::vector<size_t> queue_;  // catalogue indices in the order first asked for
  size_t next_ = 0;            // queue_[next_] is the next to synthesise
  SoundSynthesis mode_ = SoundSynthesis::AtOnce;
  bool stop_ = false;
  std::thread worker_;
};

// SoundFactory::Shared().Make(name).
engine::AudioClipRef MakeSound(std::string_view name);

// Synthesises every clip of the catalogue, in its order.
std::vector<engine::AudioClipRef> AllSounds();

}  // namespace game
