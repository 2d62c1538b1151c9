/*
 * Checks how the sound switches drive the mixer's volumes, where 0 dB is full volume and -80 dB
 * counts as silence. Launch starts the game on the fixture's store, and the tests then press the
 * toggles on the manager and read the levels back. The master and music switches share one flag
 * while the effects have their own, so the result of a press depends on the presses before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SettingsFixture.h"
#include "game/menus/AudioManager.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

using AudioManagerTest = SettingsFixture;

TEST_F(AudioManagerTest, FreshInstallPlaysAtFullVolume) {
  Launch();
  EXPECT_EQ(Db("MasterVolume"), 0);
  EXPECT_EQ(Db("MusicVolume"), 0);
  EXPECT_EQ(Db("SFXVolume"), 0);
  EXPECT_TRUE(am->MasterOn);
  EXPECT_TRUE(am->SFXOn);
  EXPECT_TRUE(gm->AudioStatus);
  EXPECT_EQ(AudioManager::AMInstance, am);
}

TEST_F(AudioManagerTest, StoredFlagSetsTheMasterAtTheFirstFrame) {
  struct Case {
    int stored;
    float masterDb;
    bool on;
  };
  // A flag holding anything but 1 reads as off, here and in the switch icon alike.
  const Case cases[] = {{1, 0, true}, {0, -80, false}, {2, -80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Stored before Launch, because the flag is taken over at the first frame.
    store.SetInt(SaveKeys::kAudioStatus, c.stored);
    Launch();
    EXPECT_EQ(Db("MasterVolume"), c.masterDb);
    EXPECT_EQ(am->MasterOn, c.on);
    EXPECT_EQ(gm->AudioStatus, c.on);
    EXPECT_EQ(ui->Audio, c.on);
    // Only the master follows the stored flag.
    EXPECT_EQ(Db("MusicVolume"), 0);
    EXPECT_EQ(Db("SFXVolume"), 0);
  }
}

TEST_F(AudioManagerTest, TogglesFlipTheirVolumesThroughTheSharedFlags) {
  enum Op { Master, Music, Sfx };
  struct Case {
    const char* what;
    std::vector<Op> presses;
    float master, music, sfx;
    bool masterOn, sfxOn;
  };
  // The shared flag works in the other order too. In "music then master" the first press clears
  // the flag and mutes the music; the second finds it off, sets it and puts the master at 0 dB, so
  // the music stays at -80 with the flag on.
  const Case cases[] = {
      {"master off", {Master}, -80, 0, 0, false, true},
      {"master off and on", {Master, Master}, 0, 0, 0, true, true},
      // Music shares the master's flag: after the master went off, the music
      // switch turns "on" and leaves the music where it was.
      {"master then music", {Master, Music}, -80, 0, 0, true, true},
      {"music alone", {Music}, 0, -80, 0, false, true},
      {"music then master", {Music, Master}, 0, -80, 0, true, true},
      {"effects off", {Sfx}, 0, 0, -80, true, false},
      {"effects off and on", {Sfx, Sfx}, 0, 0, 0, true, true},
      {"effects beside master", {Sfx, Master}, -80, 0, -80, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a new launch, as its levels and flags are worked out from everything being
    // on.
    Launch();
    for (Op op : c.presses) {
      if (op == Master) am->AudioToggle();
      if (op == Music) am->MusicToggle();
      if (op == Sfx) am->SFXToggle();
    }
    EXPECT_EQ(Db("MasterVolume"), c.master);
    EXPECT_EQ(Db("MusicVolume"), c.music);
    EXPECT_EQ(Db("SFXVolume"), c.sfx);
    EXPECT_EQ(am->MasterOn, c.masterOn);
    EXPECT_EQ(am->SFXOn, c.sfxOn);
  }
}

TEST_F(AudioManagerTest, TogglesNeverTouchTheStore) {
  Launch();
  // Counted after the launch, so that saves made while starting up do not matter.
  const int saves = store.Saves();
  am->AudioToggle();
  am->MusicToggle();
  am->SFXToggle();
  // An empty snapshot also shows that the launch itself wrote no defaults.
  EXPECT_TRUE(store.Snapshot().empty());
  EXPECT_EQ(store.Saves(), saves);
}

TEST_F(AudioManagerTest, SilencedMasterMutesBothGroups) {
  Launch();
  am->AudioToggle();
  // The groups keep their own levels at 0 dB, as the table above shows, so this silence comes from
  // the master being multiplied into their gain.
  EXPECT_EQ(world->Mixer().GroupGain("Music"), 0);
  EXPECT_EQ(world->Mixer().GroupGain("SFX"), 0);
  Tick();
  EXPECT_GE(audio.mixerChanges, 1);
}

TEST_F(AudioManagerTest, InstanceGoesWithItsWorld) {
  Launch();
  // Destroys the manager along with the world. The static pointer has to be cleared then, or the
  // next user would follow it to a destroyed object.
  world.reset();
  EXPECT_EQ(AudioManager::AMInstance, nullptr);
}

}  // namespace
}  // namespace game
