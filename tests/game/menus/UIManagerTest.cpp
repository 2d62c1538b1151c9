/*
 * Presses the sound and vibration buttons and follows each press through the switch's flag, the
 * game manager's copy, the icon and the stored 0 or 1; for sound also the mixer's master volume.
 * Launch has to come first in a test, since the manager pointers are null until then. Calling it
 * again on the same store plays the part of restarting the app, and the switches must come back as
 * they were left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SettingsFixture.h"
#include "engine/Reflect.h"
#include "game/menus/UIManager.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

using UIManagerTest = SettingsFixture;

const engine::Vec3 kOnScale(1, 1, 1);
// The off icon is drawn half as large again in x and y, so the scale has to change together with
// the sprite.
const engine::Vec3 kOffScale(1.5f, 1.5f, 1);

TEST_F(UIManagerTest, FreshInstallIsOnAndStoresNothing) {
  Launch();
  EXPECT_TRUE(ui->Audio);
  EXPECT_TRUE(ui->Vibrations);
  EXPECT_TRUE(gm->AudioStatus);
  EXPECT_TRUE(gm->Vibrate);
  EXPECT_EQ(ui->AudioImage->sprite, ui->AudioOn);
  EXPECT_EQ(ui->AudioImage->Object().LocalScale(), kOnScale);
  EXPECT_EQ(ui->VibrationImage->sprite, ui->VibrationOn);
  // Half a second more, to catch a default written late. A missing key means on, and launching
  // must not turn that into a stored choice.
  Tick(30);
  EXPECT_FALSE(store.HasKey(SaveKeys::kAudioStatus));
  EXPECT_FALSE(store.HasKey(SaveKeys::kVibration));
  EXPECT_TRUE(haptics.pulses.empty());
}

TEST_F(UIManagerTest, SoundOffIsStoredAsZeroAndHoldsAtTheNextLaunch) {
  Launch();
  const int saves = store.Saves();
  Tap("AudioButton");
  ASSERT_TRUE(store.HasKey(SaveKeys::kAudioStatus));
  // The key is spelled out so that a changed name in SaveKeys fails here, since settings already
  // stored would no longer be found. std::get also checks the type: a value not held as int32_t
  // would throw.
  EXPECT_EQ(std::get<int32_t>(store.Snapshot().at("AudioStatus")), 0);
  EXPECT_GT(store.Saves(), saves);
  EXPECT_FALSE(ui->Audio);
  EXPECT_FALSE(gm->AudioStatus);
  EXPECT_EQ(ui->AudioImage->sprite, ui->AudioOff);
  EXPECT_EQ(ui->AudioImage->Object().LocalScale(), kOffScale);
  EXPECT_EQ(Db("MasterVolume"), -80);

  // This replaces the world and refreshes ui, gm and am, so the checks below read objects that
  // know the setting only from the store.
  Launch();
  EXPECT_EQ(Db("MasterVolume"), -80);
  EXPECT_FALSE(am->MasterOn);
  EXPECT_FALSE(gm->AudioStatus);
  EXPECT_FALSE(ui->Audio);
  EXPECT_EQ(ui->AudioImage->sprite, ui->AudioOff);
  EXPECT_EQ(ui->AudioImage->Object().LocalScale(), kOffScale);

  // From a stored "off" the switch and the mixer still go back on together.
  Tap("AudioButton");
  EXPECT_EQ(Db("MasterVolume"), 0);
  EXPECT_TRUE(am->MasterOn);
  EXPECT_TRUE(ui->Audio);
  EXPECT_EQ(ui->AudioImage->sprite, ui->AudioOn);
  EXPECT_EQ(ui->AudioImage->Object().LocalScale(), kOnScale);
  EXPECT_EQ(std::get<int32_t>(store.Snapshot().at("AudioStatus")), 1);
}

TEST_F(UIManagerTest, SwitchAndMixerStayInStepOverManyPresses) {
  Launch();
  for (int press = 1; press <= 5; ++press) {
    SCOPED_TRACE(press);
    Tap("AudioButton");
    // The switch starts on, so odd presses turn it off: press 1 gives -80 dB, press 2 gives 0, and
    // press 5 ends at -80 again.
    const bool on = press % 2 == 0;
    EXPECT_EQ(ui->Audio, on);
    EXPECT_EQ(am->MasterOn, on);
    EXPECT_EQ(Db("MasterVolume"), on ? 0 : -80);
  }
}

TEST_F(UIManagerTest, VibrationOnGivesOneSamplePulseAndOffGivesNone) {
  Launch();
  int saves = store.Saves();
  Tap("VibrationButton");
  // Switching off must stay silent, so the list is still empty when the second press adds its
  // pulse.
  EXPECT_TRUE(haptics.pulses.empty());
  EXPECT_FALSE(ui->Vibrations);
  EXPECT_FALSE(gm->Vibrate);
  EXPECT_EQ(ui->VibrationImage->sprite, ui->VibrationOff);
  EXPECT_EQ(std::get<int32_t>(store.Snapshot().at("Vibration")), 0);
  EXPECT_EQ(store.Saves(), saves + 1);  // flushed at once, each press
  saves = store.Saves();

  Tap("VibrationButton");
  EXPECT_EQ(store.Saves(), saves + 1);
  // Comparing the whole list proves there was a single pulse, and that its value was 5.
  EXPECT_EQ(haptics.pulses, std::vector<int>{5});
  EXPECT_TRUE(ui->Vibrations);
  EXPECT_TRUE(gm->Vibrate);
  EXPECT_EQ(ui->VibrationImage->sprite, ui->VibrationOn);
  EXPECT_EQ(std::get<int32_t>(store.Snapshot().at("Vibration")), 1);
}

TEST_F(UIManagerTest, StoredVibrationOffHoldsAtTheNextLaunch) {
  // Stored before Launch, so that the first frame loads it.
  store.SetInt(SaveKeys::kVibration, 0);
  Launch();
  EXPECT_FALSE(ui->Vibrations);
  EXPECT_FALSE(gm->Vibrate);
  EXPECT_EQ(ui->VibrationImage->sprite, ui->VibrationOff);
  // The sound switch has no stored key and stays as the scene made it.
  EXPECT_TRUE(ui->Audio);
  EXPECT_EQ(ui->AudioImage->sprite, ui->AudioOn);
  EXPECT_TRUE(haptics.pulses.empty());
}

TEST_F(UIManagerTest, ConsoleSeesEveryField) {
  Launch();
  engine::FieldTable table;
  ui->Reflect(table);
  for (const char* name : {"AudioImage", "VibrationImage", "AudioOn", "AudioOff", "VibrationOn",
                           "VibrationOff", "Audio", "Vibrations"})
    EXPECT_NE(table.FindField(name), nullptr) << name;
  // A field that points to an object reads as that object's name.
  EXPECT_EQ(table.FindField("AudioImage")->get(), "AudioImage");
  ASSERT_NE(table.FindOp("VibrationToggler"), nullptr);
  // Called by name, the operation does what the button does: from a fresh install's on, one call
  // turns vibration off.
  EXPECT_EQ(table.FindOp("VibrationToggler")->call({}), "");
  EXPECT_FALSE(ui->Vibrations);
}

}  // namespace
}  // namespace game
