/*
 * Checks that the built scene gives the audio manager its sources, clips and mixer, that music and
 * effects play through their own groups, and that the menu's sound and vibration switches work by
 * touch. Each test calls Launch first, since the managers and menu objects are read from the scene
 * it starts. Sound is judged in two ways: the recording device tells what was played, and the
 * mixer tells how loud a group is after a switch.
 */
#include <gtest/gtest.h>

#include <string>

#include "../menus/SettingsFixture.h"
#include "engine/Reflect.h"
#include "game/scene/SettingsScene.h"
#include "game/shop/SaveKeys.h"
#include "game/shop/SaveProgress.h"

namespace game {
namespace {

using SettingsSceneTest = SettingsFixture;

TEST_F(SettingsSceneTest, ManagersGetTheSourcesAndTheClips) {
  Launch();
  ASSERT_NE(am->SFXSource, nullptr);
  ASSERT_NE(am->CrystalSource, nullptr);
  EXPECT_EQ(am->SFXSource->Object().Name(), "SFXSource");
  EXPECT_EQ(am->CrystalSource->Object().Name(), "CrystalSource");
  EXPECT_EQ(am->SFXSource->group, "SFX");
  EXPECT_EQ(am->CrystalSource->group, "SFX");
  EXPECT_EQ(am->GameMix, &world->Mixer());

  // Reflecting into a table lets the clips be looked up by field name and compared as plain
  // values.
  engine::FieldTable table;
  am->Reflect(table);
  // Pairs of manager field and clip name. The two can differ: Shield holds ShieldUp, and
  // LightningCollection holds Lightning.
  const std::pair<const char*, const char*> clips[] = {
      {"CrystalCollection", "Crystal"},
      {"Loss", "Loss"},
      {"MagnetCollection", "MagnetCollection"},
      {"Boost", "Boost"},
      {"Shield", "ShieldUp"},
      {"MagnetDisengage", "MagnetDisengage"},
      {"ShieldDisengage", "ShieldDisengage"},
      {"LightningCollection", "Lightning"},
  };
  for (const auto& [field, clip] : clips) {
    const engine::FieldAccess* f = table.FindField(field);
    ASSERT_NE(f, nullptr) << field;
    EXPECT_EQ(f->get(), clip) << field;
  }
  EXPECT_EQ(table.FindField("GameMix")->get()["SFXVolume"], 0);
  EXPECT_NE(SaveProgress::SaveInstance, nullptr);
}

TEST_F(SettingsSceneTest, MusicLoopsThroughTheMusicGroup) {
  Launch();
  engine::GameObject* o = world->Find("MusicSource");
  ASSERT_NE(o, nullptr);
  auto* music = o->GetComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->group, "Music");
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->IsPlaying());
  const auto played = audio.Take();
  // Exactly one play after Launch also shows that no effect sounds at start-up.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].source, "MusicSource");
  EXPECT_EQ(played[0].clip, "MenuMusic");
  EXPECT_FALSE(played[0].oneShot);

  // The music switch reaches it, and the master silences it too.
  am->MusicToggle();
  EXPECT_EQ(world->Mixer().GroupGain("Music"), 0);
  // The music is switched on again before the master goes off, so the second zero comes from the
  // master alone.
  am->MusicToggle();
  am->AudioToggle();
  EXPECT_EQ(world->Mixer().GroupGain("Music"), 0);
}

// The music starts with the scene, before the first frame: a player who
// switched the sound off must not hear it, not even until that frame ends.
TEST_F(SettingsSceneTest, TheMusicStartsAtTheStoredSoundSwitch) {
  struct Case {
    int stored;  // -1: no key
    float gain;
  };
  // A missing key must count as sound on, so -1 expects the same full gain as a stored 1.
  for (const Case c : {Case{-1, 1}, Case{1, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.stored);
    // The recording and the store are both emptied, so no case inherits a play or a key from the
    // one before.
    audio = engine::RecordingAudioDevice{};
    store.DeleteAll();
    if (c.stored >= 0) store.SetInt(SaveKeys::kAudioStatus, c.stored);
    Launch();
    const auto played = audio.Take();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played[0].clip, "MenuMusic");
    // The gain comes from the record of the play itself; the mixer would only tell how things
    // stand after Launch.
    EXPECT_EQ(played[0].gain, c.gain);
  }
}

TEST_F(SettingsSceneTest, SharedSourcesPlayEffectsOnTheSfxGroup) {
  Launch();
  // Throws away the music start recorded during Launch, so the two effects below are the only
  // entries left.
  audio.Take();
  am->SFXSource->PlayOneShot(am->Loss);
  am->CrystalSource->PlayOneShot(am->CrystalCollection);
  const auto played = audio.Take();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].source, "SFXSource");
  EXPECT_EQ(played[0].clip, "Loss");
  EXPECT_TRUE(played[0].oneShot);
  EXPECT_EQ(played[1].source, "CrystalSource");
  EXPECT_EQ(played[1].clip, "Crystal");
  am->SFXToggle();
  EXPECT_EQ(world->Mixer().GroupGain("SFX"), 0);
  EXPECT_GT(world->Mixer().GroupGain("Music"), 0);
}

TEST_F(SettingsSceneTest, SwitchesSitOnTheMenuAndLeaveWithIt) {
  Launch();
  for (const char* name : {"AudioButton", "VibrationButton"}) {
    engine::GameObject* o = world->Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->Parent(), refs.menuPanel) << name;
    EXPECT_NE(o->GetComponent<engine::Button>(), nullptr) << name;
  }
  EXPECT_EQ(ui->AudioImage->Object().Parent(), world->Find("AudioButton"));
  EXPECT_EQ(ui->VibrationImage->Object().Parent(), world->Find("VibrationButton"));
  refs.menuPanel->SetActive(false);
  // Find passes over objects under an inactive parent, so null here means the switch went away
  // with the menu.
  EXPECT_EQ(world->Find("AudioButton"), nullptr);
}

// The start control covers the whole menu; the switches lie over it and keep
// their own taps.
TEST_F(SettingsSceneTest, TheSwitchesTakeTheirTapsAndStartNoRun) {
  Launch();
  world->GetInput().SetScreenSize(engine::Vec2(1080, 1920));
  // Press and release fall in separate frames, with a tick after each, so both are handled before
  // the next check.
  auto tapAt = [&](engine::Vec2 at) {
    world->GetInput().QueuePointerDown(1, at);
    Tick();
    world->GetInput().QueuePointerUp(1, at);
    Tick();
  };
  auto centre = [&](const char* name) {
    return world->Find(name)->GetComponent<engine::Button>()->ScreenRect().Center();
  };
  tapAt(centre("AudioButton"));
  EXPECT_FALSE(ui->Audio);
  EXPECT_FALSE(am->MasterOn);
  tapAt(centre("VibrationButton"));
  EXPECT_FALSE(ui->Vibrations);
  EXPECT_FALSE(gm->StartGame);
  EXPECT_TRUE(gm->Demo);
  EXPECT_TRUE(refs.menuPanel->ActiveSelf());

  // Screen y grows upwards, so -200 moves the tap down, off the switch and onto the start control.
  // That this tap starts the run shows that the control was live all along and that the switches
  // kept the earlier taps from it.
  tapAt(centre("AudioButton") + engine::Vec2(0, -200));  // just below the switch
  EXPECT_TRUE(gm->StartGame);
  EXPECT_FALSE(ui->Audio) << "the sound stays as it was";
}

}  // namespace
}  // namespace game
