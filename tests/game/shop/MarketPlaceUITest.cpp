// Colours and textures bought, previewed and applied through the real shop
// screen: every press is a tap on the scene's own buttons, so the bindings
// (ChangePlaneColor, CheckColorAvailability, CheckFundsC, ...) run as wired.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "ShopFixture.h"
#include "engine/FileStore.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

// Adds a quick way into the colour view on top of ShopFixture's launch, tap and store helpers.
// Tests then press buttons by name and compare four places that must agree: the shop's fields, the
// running game's balance, the settings store and the save files.
class MarketPlaceUITest : public ShopFixture {
 protected:
  // Opens the shop on the free plane's colour view.
  void OpenColours(int balance) {
    // SetBalance acts on the running game, so it follows the launch. A refused purchase later
    // finds no crystal key in the store, which shows that the balance set here is not written
    // there.
    Launch();
    SetBalance(balance);
    OpenShop();
    Tap("PlaneButton0");
    Tap("ColorsButton");
  }
  // Asks the renderer again at each call, so a check made after a tap sees the material worn at
  // that moment.
  const engine::Material* InGame() const {
    return shop->PlaneObjectRenderer->EffectiveMaterial();
  }
  // The default of -1 tells an absent key from a stored 0, which is a real value for colours,
  // textures and balances.
  int Stored(std::string_view key) const { return store.GetInt(key, -1); }
};

// The offset is also what a buyer has left: price + 5 is charged the price and leaves 5. The
// success branch therefore compares balances with the offset itself.
struct FundsCase {
  int offset;  // balance minus the price
  bool buys;
};

// Joins the colour-view helpers with a FundsCase, so each balance runs as its own test on a new
// fixture.
class MarketPlaceUIFundsTest : public MarketPlaceUITest,
                               public ::testing::WithParamInterface<FundsCase> {};

TEST_P(MarketPlaceUIFundsTest, ABalanceEqualToThePriceIsEnoughAndOneLessChangesNothing) {
  // The folder TearDown removes is the whole of what SetUp made.
  EXPECT_EQ(folder.parent_path(), std::filesystem::temp_directory_path()) << folder;
  const int price = Prices().colorPrices[2];
  ASSERT_GT(price, 0);
  OpenColours(price + GetParam().offset);
  Tap("ColorButton2");
  ASSERT_TRUE(Live("BuyButton"));
  EXPECT_EQ(shop->Price, price);
  EXPECT_EQ(TextOf("PriceText"), std::to_string(price));
  const int fades = shop->ColorBuyAnimator->PlayCount();
  Tap("BuyButton");

  if (GetParam().buys) {
    EXPECT_EQ(gm->TotalCrystalsCollected, GetParam().offset);
    EXPECT_EQ(Stored(SaveKeys::kCrystals), GetParam().offset);
    EXPECT_EQ(Stored(SaveKeys::kCrystalsSpent), price);
    EXPECT_EQ(shop->PlaneColorDictionary.at(0), std::vector<int>{2});
    EXPECT_EQ(shop->LastColorDictionary.at(0), 2);
    EXPECT_EQ(Stored(SaveKeys::kLastColor), 2);
    EXPECT_FALSE(Live("BuyButton"));
    EXPECT_FALSE(Live("PriceText"));
    EXPECT_TRUE(Live("ApplyButton"));
    EXPECT_TRUE(engine::ColorsEqual(InGame()->baseColor, gm->Colors[2]->baseColor));
    EXPECT_EQ(shop->ColorsButtonOutline[2]->sprite, "CheckBox");
    EXPECT_EQ(Unlocks("achievement_first_in_a_spectrum"), 1);
    EXPECT_EQ(TextOf("MarketPlaceCrystalsText"), std::to_string(GetParam().offset));
    EXPECT_EQ(shop->ColorBuyAnimator->PlayCount(), fades);
  } else {
    EXPECT_EQ(shop->ColorBuyAnimator->CurrentState(), "InsufficientFundsColors");
    EXPECT_EQ(shop->ColorBuyAnimator->PlayCount(), fades + 1);
    EXPECT_EQ(gm->TotalCrystalsCollected, price - 1);
    EXPECT_TRUE(shop->PlaneColorDictionary.empty());
    EXPECT_TRUE(shop->LastColorDictionary.empty());
    EXPECT_FALSE(store.HasKey(SaveKeys::kCrystals));
    EXPECT_EQ(Stored(SaveKeys::kLastColor), 0);  // as choosing the plane stored it
    EXPECT_TRUE(Live("BuyButton"));
    EXPECT_TRUE(unlocked.empty());
    EXPECT_TRUE(FileBytes(SaveFiles::kColorDictionary).empty());
  }
}

// Zero is the boundary where the balance equals the price and -1 lies just below it. With 5 the
// remainder is not zero, so a purchase that simply emptied the balance would be caught.
INSTANTIATE_TEST_SUITE_P(Balances, MarketPlaceUIFundsTest,
                         ::testing::Values(FundsCase{0, true}, FundsCase{-1, false},
                                           FundsCase{5, true}));

TEST_F(MarketPlaceUITest, APriceOfZeroHidesThePriceAndTheBuyButton) {
  OpenColours(1000);
  ASSERT_EQ(Prices().colorPrices[0], 0);
  Tap("ColorButton0");
  EXPECT_FALSE(Live("PriceText"));
  EXPECT_FALSE(Live("BuyButton"));
  EXPECT_EQ(shop->Price, 0);
}

// The first colour and plain paper are never in a bought list and cost
// nothing, yet once another is worn the player must be able to wear them
// again: what is owned or free always offers apply.
TEST_F(MarketPlaceUITest, TheFreeColourAndPlainPaperCanBeWornAgain) {
  OpenColours(100000);
  Tap("ColorButton2");
  Tap("BuyButton");
  ASSERT_TRUE(engine::ColorsEqual(InGame()->baseColor, gm->Colors[2]->baseColor));
  Tap("ColorButton0");
  ASSERT_TRUE(Live("ApplyButton"));
  EXPECT_FALSE(Live("BuyButton"));
  Tap("ApplyButton");
  EXPECT_TRUE(engine::ColorsEqual(InGame()->baseColor, gm->Colors[0]->baseColor));
  EXPECT_EQ(Stored(SaveKeys::kLastColor), 0);
  EXPECT_EQ(shop->LastColorDictionary.at(0), 0);

  Tap("TexturesButton");
  Tap("TextureButton4");
  Tap("BuyButtonT");
  ASSERT_EQ(InGame()->baseMap, shop->PlaneTextures[4]);
  Tap("TextureButton0");
  ASSERT_TRUE(Live("ApplyButtonT"));
  EXPECT_FALSE(Live("BuyButtonT"));
  Tap("ApplyButtonT");
  EXPECT_EQ(InGame()->baseMap, shop->PlaneTextures[0]);
  EXPECT_EQ(shop->LastTextureDictionary.at(0), 0);
}

// The buy operations are reachable from the console whatever the buttons
// show: an owned entry (the free one included) is refused, as a plane is.
struct OwnedCase {
  const char* name;
  bool texture;
  int index;
};

class MarketPlaceUIOwnedTest : public MarketPlaceUITest,
                               public ::testing::WithParamInterface<OwnedCase> {};

TEST_P(MarketPlaceUIOwnedTest, BuyingAnOwnedEntryAgainChargesNothing) {
  const OwnedCase& c = GetParam();
  OpenColours(100000);
  if (c.texture) Tap("TexturesButton");
  const std::string kind = c.texture ? "Texture" : "Color";
  if (c.index != 0) {
    Tap(kind + "Button" + std::to_string(c.index));
    Tap(c.texture ? "BuyButtonT" : "BuyButton");
  }
  const int balance = gm->TotalCrystalsCollected;
  const int spent = gm->TotalCrystalsSpent;
  const auto colours = shop->PlaneColorDictionary;
  const auto textures = shop->PlaneTextureDictionary;
  const int unlocks = int(unlocked.size());
  engine::Log::Clear();
  if (c.texture) {
    shop->PlaneTexture = c.index;
    shop->Price = 50;
    shop->BuyTexture();
  } else {
    shop->PlaneColor = c.index;
    shop->Price = 50;
    shop->BuyColor();
  }
  EXPECT_EQ(gm->TotalCrystalsCollected, balance);
  EXPECT_EQ(gm->TotalCrystalsSpent, spent);
  EXPECT_EQ(shop->PlaneColorDictionary, colours);
  EXPECT_EQ(shop->PlaneTextureDictionary, textures);
  EXPECT_EQ(int(unlocked.size()), unlocks);
  EXPECT_TRUE(engine::Log::HasErrors());
}

INSTANTIATE_TEST_SUITE_P(Entries, MarketPlaceUIOwnedTest,
                         ::testing::Values(OwnedCase{"BoughtColour", false, 3},
                                           OwnedCase{"FreeColour", false, 0},
                                           OwnedCase{"BoughtTexture", true, 2},
                                           OwnedCase{"PlainPaper", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A texture only looked at is stored as "LastTexture"; a colour bought or
// applied afterwards must not dress the flying plane in it.
TEST_F(MarketPlaceUITest, AColourWornAfterATexturePreviewKeepsTheOwnedTexture) {
  OpenColours(100000);
  Tap("TexturesButton");
  Tap("TextureButton2");
  Tap("BuyButtonT");
  Tap("TextureButton5");  // looked at, not bought
  ASSERT_EQ(Stored(SaveKeys::kLastTexture), 5);
  Tap("ColorsButton");
  Tap("ColorButton3");
  Tap("BuyButton");
  EXPECT_EQ(InGame()->baseMap, shop->PlaneTextures[2]);
  Tap("ColorButton0");
  Tap("ApplyButton");
  EXPECT_EQ(InGame()->baseMap, shop->PlaneTextures[2]);
}

TEST_F(MarketPlaceUITest, CheckingFundsOnAnOwnedColourKeepsThePriceArmed) {
  // Kept to compare with colour 3's price at the end.
  const int price = Prices().colorPrices[1];
  OpenColours(1000);
  Tap("ColorButton1");
  // Makes colour 1 owned, which is what sends the later tap on it down the path without a price.
  Tap("BuyButton");
  Tap("ColorButton3");  // arms colour 3's price
  const int armed = shop->Price;
  Tap("ColorButton1");  // owned: apply shows, the armed price stays
  EXPECT_TRUE(Live("ApplyButton"));
  EXPECT_FALSE(Live("BuyButton"));
  EXPECT_EQ(shop->Price, armed);
  // Were both colours to cost the same, the check above would pass even if the price had been
  // replaced, so the two must differ.
  EXPECT_NE(armed, price);
}

TEST_F(MarketPlaceUITest, PreviewingATextureStoresItAtOnceWithoutBuyingIt) {
  // Plane 2 is put in the store as bought before the launch, so tapping it opens its customising
  // panel. Done later, the running game might already have read the list.
  PlayerPrefsX::SetIntArray(store, SaveKeys::kPlanesBought, std::vector<int32_t>{2});
  Launch();
  // With nothing to spend, whatever the tap changes cannot be the result of a purchase.
  SetBalance(0);
  OpenShop();
  Tap("PlaneButton2");
  ASSERT_TRUE(Live("PlaneCustPanel"));
  ASSERT_EQ(Stored(SaveKeys::kLastTexture), 0);
  // Counted just before the tap, so that the later comparison proves a flush and not merely a
  // value set in memory.
  const int saves = store.Saves();
  Tap("TextureButton3");
  EXPECT_EQ(Stored(SaveKeys::kLastTexture), 3);
  EXPECT_GT(store.Saves(), saves);
  EXPECT_EQ(shop->TempPlaneNumber, 2);
  EXPECT_EQ(shop->PlaneRenderer->EffectiveMaterial()->baseMap, shop->PlaneTextures[3]);
  // A preview stores the last texture and dresses the shown plane, but the ownership map stays
  // empty and the buy button remains.
  EXPECT_TRUE(shop->PlaneTextureDictionary.empty());
  EXPECT_TRUE(Live("BuyButtonT"));
}

// A store that, at each flush, notes whether the bought colour and texture of
// plane 0 are already in the save files: a kill right after a flush that
// charged the player must find what was paid for on disk.
class FlushWitness final : public engine::SettingsStore {
 public:
  // The inner store is held by reference and must outlive the witness. The callback is moved in
  // and runs at each Save.
  FlushWitness(engine::SettingsStore& inner, std::function<void()> atFlush)
      : inner_(inner), atFlush_(std::move(atFlush)) {}
  // Apart from Save, each call is handed straight to the inner store, so the game behaves as it
  // would without the witness.
  bool HasKey(std::string_view k) const override { return inner_.HasKey(k); }
  int32_t GetInt(std::string_view k, int32_t d) const override { return inner_.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) const override { return inner_.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override {
    return inner_.GetString(k, d);
  }
  void SetInt(std::string_view k, int32_t v) override { inner_.SetInt(k, v); }
  void SetFloat(std::string_view k, float v) override { inner_.SetFloat(k, v); }
  void SetString(std::string_view k, std::string_view v) override { inner_.SetString(k, v); }
  void DeleteKey(std::string_view k) override { inner_.DeleteKey(k); }
  void DeleteAll() override { inner_.DeleteAll(); }
  void Save() override {
    // The callback comes before the inner flush. Swapped, it would look at the save files too late
    // to tell which reached the disk first.
    atFlush_();
    inner_.Save();
  }
  std::map<std::string, engine::SettingValue> Snapshot() const override { return inner_.Snapshot(); }

 private:
  engine::SettingsStore& inner_;
  std::function<void()> atFlush_;
};

TEST_F(MarketPlaceUITest, WhatIsPaidForIsOnDiskBeforeTheChargeIsFlushed) {
  OpenColours(10000);
  struct Flush {
    int balance;
    bool colour, texture;  // colour 2 and texture 3 of plane 0 on disk
  };
  std::vector<Flush> flushes;
  const auto has = [&](std::string_view file, bool colour, int index) {
    const auto r = SaveFiles::ReadDictList(platform::OsFileStore::Shared(), folder.string(), file);
    if (!r) return false;
    const auto& map = colour ? r->PlaneColorDictionary : r->PlaneTextureDictionary;
    const auto it = map.find(0);
    return it != map.end() && std::count(it->second.begin(), it->second.end(), index) > 0;
  };
  FlushWitness witness(store, [&] {
    flushes.push_back({gm->TotalCrystalsCollected, has(SaveFiles::kColorDictionary, true, 2),
                       has(SaveFiles::kTextureDictionary, false, 3)});
  });
  world->services.settings = &witness;
  Tap("ColorButton2");
  Tap("BuyButton");
  const int afterColour = gm->TotalCrystalsCollected;
  Tap("TexturesButton");
  Tap("TextureButton3");
  Tap("BuyButtonT");
  const int afterTexture = gm->TotalCrystalsCollected;
  world->services.settings = &store;
  ASSERT_LT(afterColour, 10000);
  ASSERT_LT(afterTexture, afterColour);
  int charges = 0;
  for (const Flush& f : flushes) {
    if (f.balance == afterColour) {
      EXPECT_TRUE(f.colour) << "the colour was charged before it was written";
    }
    if (f.balance == afterTexture) {
      EXPECT_TRUE(f.texture) << "the texture was charged before it was written";
    }
    charges += f.balance < 10000;
  }
  EXPECT_GE(charges, 2);
}

// The disk's side of the file store: writes succeed until `writesLeft` runs
// out, then fail as a full disk does (the real store then leaves the old file
// whole, which this one does by not writing at all).
class FillingDisk final : public engine::FileStore {
 public:
  int writesLeft = 1 << 30;
  bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) override {
    if (writesLeft <= 0) return false;
    --writesLeft;
    return platform::OsFileStore::Shared().WriteAtomic(path, bytes);
  }
  std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) override {
    return platform::OsFileStore::Shared().Read(path, maxBytes);
  }
};

// A purchase whose save files cannot be written is refused: nothing charged,
// nothing owned in the session or at the next start, and the player is told.
TEST_F(MarketPlaceUITest, APurchaseTheSaveFilesCannotKeepIsRefusedAndNothingCharged) {
  struct Case {
    bool colour;
    int writesLeft;  // 0: the first file fails; 1: the second does
  };
  for (const Case c : {Case{true, 0}, Case{true, 1}, Case{false, 0}, Case{false, 1}}) {
    SCOPED_TRACE(std::string(c.colour ? "colour" : "texture") + ", writes left " + std::to_string(c.writesLeft));
    store.DeleteAll();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    OpenColours(10000);
    FillingDisk disk;
    world->services.files = &disk;
    if (!c.colour) Tap("TexturesButton");
    Tap(c.colour ? "ColorButton2" : "TextureButton3");
    const int spent = gm->TotalCrystalsSpent;
    disk.writesLeft = c.writesLeft;
    engine::Log::Clear();
    Tap(c.colour ? "BuyButton" : "BuyButtonT");
    EXPECT_EQ(gm->TotalCrystalsCollected, 10000);
    EXPECT_EQ(gm->TotalCrystalsSpent, spent);
    EXPECT_EQ(TextOf("MarketPlaceCrystalsText"), "10000");
    const auto& bought = c.colour ? shop->PlaneColorDictionary : shop->PlaneTextureDictionary;
    EXPECT_FALSE(bought.count(0) && std::count(bought.at(0).begin(), bought.at(0).end(), c.colour ? 2 : 3));
    EXPECT_TRUE(Live(c.colour ? "BuyButton" : "BuyButtonT")) << "still on offer";
    EXPECT_TRUE(Live("PurchaseRefusedText"));
    EXPECT_EQ(TextOf("PurchaseRefusedText"), "Could not save the purchase: nothing was charged");
    bool said = false;
    for (const auto& line : engine::Log::All()) said |= line.error && line.text.find("could not be saved") != std::string::npos;
    EXPECT_TRUE(said);
    const DictList disk0 = SaveFiles::LoadAll(platform::OsFileStore::Shared(), folder.string());
    const auto& kept = c.colour ? disk0.PlaneColorDictionary : disk0.PlaneTextureDictionary;
    EXPECT_FALSE(kept.count(0) && std::count(kept.at(0).begin(), kept.at(0).end(), c.colour ? 2 : 3))
        << "not owned at the next start either";
    // With room on the disk again the same purchase goes through, and the message goes.
    disk.writesLeft = 1 << 30;
    Tap(c.colour ? "BuyButton" : "BuyButtonT");
    EXPECT_LT(gm->TotalCrystalsCollected, 10000);
    EXPECT_FALSE(Live("PurchaseRefusedText"));
  }
}

// The colours a damaged file held survive in its twin: the next purchase adds
// to them instead of writing both files with the new colour alone.
TEST_F(MarketPlaceUITest, AfterADamagedColourFileThePurchaseKeepsWhatItsTwinHeld) {
  for (std::string_view damaged : {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary}) {
    SCOPED_TRACE(damaged);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const DictList owned{.PlaneColorDictionary = {{0, {1, 2}}}, .LastColorDictionary = {{0, 2}}};
    for (std::string_view name : {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary})
      ASSERT_TRUE(
          SaveFiles::WriteDictList(platform::OsFileStore::Shared(), folder.string(), name, owned));
    const auto path = SaveFiles::PathOf(folder.string(), damaged);
    std::vector<uint8_t> bytes = FileBytes(damaged);
    bytes[bytes.size() - 2] ^= 0x40;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    OpenColours(10000);
    Tap("ColorButton3");
    Tap("BuyButton");
    for (std::string_view name : {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary}) {
      const auto r =
          SaveFiles::ReadDictList(platform::OsFileStore::Shared(), folder.string(), name);
      ASSERT_TRUE(r) << name;
      EXPECT_EQ(r->PlaneColorDictionary.at(0), (std::vector<int>{1, 2, 3})) << name;
    }
  }
}

TEST_F(MarketPlaceUITest, APurchaseWritesOneRecordIntoBothColourFilesAndAnApplyOnlyTheSecond) {
  OpenColours(10000);
  Tap("ColorButton2");
  Tap("BuyButton");
  // The raw bytes are kept because the test is about which files change, not just about what they
  // decode to.
  const auto colours = FileBytes(SaveFiles::kColorDictionary);
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(FileBytes(SaveFiles::kLastColorDictionary), colours);

  Tap("ColorButton4");
  Tap("BuyButton");
  // The second purchase makes the owned list {2, 4} and the last colour 4, again as one record in
  // both files.
  const auto bought = FileBytes(SaveFiles::kColorDictionary);
  EXPECT_NE(bought, colours);
  EXPECT_EQ(FileBytes(SaveFiles::kLastColorDictionary), bought);

  Tap("ColorButton2");
  // Colour 2 is owned from the first purchase, so the shop offers apply and no new charge.
  ASSERT_TRUE(Live("ApplyButton"));
  Tap("ApplyButton");
  // Applying moves the last colour from 4 back to 2. Ownership has not changed, so the first file
  // keeps its bytes and the second one differs.
  EXPECT_EQ(FileBytes(SaveFiles::kColorDictionary), bought);
  EXPECT_NE(FileBytes(SaveFiles::kLastColorDictionary), bought);
  EXPECT_EQ(Stored(SaveKeys::kLastColor), 2);
  EXPECT_TRUE(engine::ColorsEqual(InGame()->baseColor, gm->Colors[2]->baseColor));

  // The next launch loads both maps from their own files.
  Launch();
  OpenShop();
  // Ownership holds both colours while the last colour is 2, so the relaunch took the applied
  // colour and not the last one bought.
  EXPECT_EQ(shop->PlaneColorDictionary.at(0), (std::vector<int>{2, 4}));
  EXPECT_EQ(shop->LastColorDictionary.at(0), 2);
  EXPECT_EQ(Stored(SaveKeys::kLastColor), 2);
  // The flying plane wears it from the first frame on.
  EXPECT_TRUE(engine::ColorsEqual(InGame()->baseColor, gm->Colors[2]->baseColor));
}

TEST_F(MarketPlaceUITest, ATexturePurchaseDressesTheFlyingPlaneAndWritesBothTextureFiles) {
  const int price = Prices().texturePrices[5];
  // The balance equals the texture's price, so the purchase must leave exactly zero.
  OpenColours(price);
  Tap("TexturesButton");
  Tap("TextureButton5");
  Tap("BuyButtonT");
  EXPECT_EQ(gm->TotalCrystalsCollected, 0);
  EXPECT_EQ(shop->PlaneTextureDictionary.at(0), std::vector<int>{5});
  // The texture must reach both the flying plane here and the plane in the shop's scroll view
  // below.
  EXPECT_EQ(InGame()->baseMap, shop->PlaneTextures[5]);
  EXPECT_EQ(shop->MarketScrollViewPlanes[0]->EffectiveMaterial()->baseMap, shop->PlaneTextures[5]);
  EXPECT_EQ(shop->TexturesButtonOutline[5]->sprite, "CheckBox");
  EXPECT_EQ(Unlocks("achievement_making_it_yours"), 1);
  EXPECT_EQ(FileBytes(SaveFiles::kTextureDictionary), FileBytes(SaveFiles::kLastTextureDictionary));
  // Two missing files would also compare equal, so the equality above means something only
  // together with this check.
  EXPECT_FALSE(FileBytes(SaveFiles::kTextureDictionary).empty());
  EXPECT_TRUE(FileBytes(SaveFiles::kColorDictionary).empty());

  // A plain texture costs nothing and is worn by apply; only its file changes.
  const auto bought = FileBytes(SaveFiles::kTextureDictionary);
  // Copies of the bytes and of the map, so later changes to the originals can be seen.
  const auto textures = shop->PlaneTextureDictionary;
  // The choice is set on the shop and apply is called directly. Texture 0 is worn as no base map
  // at all, hence the null pointer below.
  shop->PlaneTexture = 0;
  shop->ApplyTexture();
  EXPECT_EQ(InGame()->baseMap, nullptr);
  EXPECT_EQ(FileBytes(SaveFiles::kTextureDictionary), bought);
  EXPECT_NE(FileBytes(SaveFiles::kLastTextureDictionary), bought);
  EXPECT_EQ(shop->PlaneTextureDictionary, textures);
}

TEST_F(MarketPlaceUITest, FromTenThousandSpentEveryPurchaseIsBigSpending) {
  const int price = Prices().colorPrices[1];
  // Written before the launch, which loads it into the running total; the assertion after opening
  // the shop confirms that.
  store.SetInt(SaveKeys::kCrystalsSpent, 10000 - price - 1);
  OpenColours(100000);
  ASSERT_EQ(gm->TotalCrystalsSpent, 10000 - price - 1);
  Tap("ColorButton1");
  Tap("BuyButton");
  // The total is now (10000 - price - 1) + price = 9999, one below the limit. Any positive price
  // for the next colour crosses it.
  EXPECT_EQ(Unlocks("achievement_big_spender"), 0);  // one short
  Tap("ColorButton2");
  Tap("BuyButton");
  EXPECT_EQ(Unlocks("achievement_big_spender"), 1);
  Tap("ColorButton3");
  Tap("BuyButton");
  // The unlock is sent again at each purchase past the limit, not just at the one that crosses it.
  // The spectrum unlock likewise comes once per colour bought, so three purchases give 3.
  EXPECT_EQ(Unlocks("achievement_big_spender"), 2);
  EXPECT_EQ(Unlocks("achievement_first_in_a_spectrum"), 3);
}

TEST_F(MarketPlaceUITest, OnAFreshInstallOnlyTheFirstColourAndTextureAreFramedAsOwned) {
  OpenColours(1000);
  // Index 0 is framed as worn although nothing was bought, and the rest are plain. The index is
  // printed on failure because the loop runs over whatever number of buttons the scene has.
  for (size_t i = 0; i < shop->ColorsButtonOutline.size(); ++i)
    EXPECT_EQ(shop->ColorsButtonOutline[i]->sprite, i == 0 ? "CheckBox" : "Box") << i;
  for (size_t i = 0; i < shop->TexturesButtonOutline.size(); ++i)
    EXPECT_EQ(shop->TexturesButtonOutline[i]->sprite, i == 0 ? "CheckBox" : "Box") << i;
  Tap("ColorButton3");
  Tap("BuyButton");
  // Three frames are told apart: the worn item has CheckBox, an owned one not worn has BoughtBox,
  // and one not owned has Box. Buying colour 3 moves colour 0 from the first to the second.
  EXPECT_EQ(shop->ColorsButtonOutline[0]->sprite, "BoughtBox");
  EXPECT_EQ(shop->ColorsButtonOutline[3]->sprite, "CheckBox");
  EXPECT_EQ(shop->ColorsButtonOutline[1]->sprite, "Box");
}

TEST_F(MarketPlaceUITest, ADamagedIndexInTheSaveFilesIsSkippedNotTrusted) {
  DictList bad;
  bad.PlaneColorDictionary = {{0, {1, 99}}};
  bad.LastColorDictionary = {{0, 99}, {1, -4}};
  bad.LastTextureDictionary = {{0, 1000}};
  ASSERT_TRUE(SaveFiles::WriteDictList(platform::OsFileStore::Shared(), folder.string(),
                                       SaveFiles::kColorDictionary, bad));
  ASSERT_TRUE(SaveFiles::WriteDictList(platform::OsFileStore::Shared(), folder.string(),
                                       SaveFiles::kLastColorDictionary, bad));
  ASSERT_TRUE(SaveFiles::WriteDictList(platform::OsFileStore::Shared(), folder.string(),
                                       SaveFiles::kLastTextureDictionary, bad));
  Launch();
  OpenShop();
  Tap("PlaneButton0");
  EXPECT_TRUE(Live("PlaneCustPanel"));
  EXPECT_EQ(shop->ColorsButtonOutline[1]->sprite, "BoughtBox");
  bool logged = false;
  int sameLines = 0;  // one bad entry is one line, however often the shop looks at it
  for (const auto& line : engine::Log::All()) {
    logged |= line.error;
    sameLines += line.text == "MarketPlaceUI: no plane texture 1000";
  }
  EXPECT_TRUE(logged);
  EXPECT_EQ(sameLines, 1);
}

// A purchase killed at any moment leaves every save file whole: the old
// record or the new one, never a broken one. A child process buys colour
// after colour; the parent kills it at random moments and reads the files.
// Each round starts with no files, so a round killed before its first write
// checks nothing, and the test asks that enough rounds did get that far.
TEST_F(MarketPlaceUITest, AKillDuringAPurchaseLeavesTheSaveFilesReadable) {
  constexpr int kRounds = 8;
  int reachedAWrite = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (std::string_view name : {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary})
      std::filesystem::remove(SaveFiles::PathOf(folder.string(), name));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      OpenColours(1 << 30);
      for (int i = 0;; ++i) {
        // An owned colour is not sold twice, so each purchase starts from none bought.
        shop->PlaneColorDictionary.clear();
        shop->PlaneColor = 1 + i % 4;
        shop->Price = 1;
        shop->BuyColor();
        shop->ApplyColor();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + 37 * round % 150));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    bool wrote = false;
    for (std::string_view name : {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary}) {
      engine::Log::Clear();
      if (FileBytes(name).empty()) continue;  // killed before this file's first write
      wrote = true;
      const auto record =
          SaveFiles::ReadDictList(platform::OsFileStore::Shared(), folder.string(), name);
      ASSERT_TRUE(record) << name << " broken after round " << round;
      EXPECT_TRUE(record->LastColorDictionary.count(0)) << name;
    }
    reachedAWrite += wrote;
  }
  // A round lasts 100 ms or more and the shop opens in a few: most rounds
  // write, and a test whose rounds all die first has checked nothing.
  EXPECT_GE(reachedAWrite, kRounds / 2) << "rounds that reached a write";
}

}  // namespace
}  // namespace game
