/*
 * Checks how PlaneSwitch turns the stored plane, colour and texture choices into what the scene
 * shows. A test first writes its keys to the in-memory store, and for textures the record files
 * too; Build then wires the scene and runs one frame, and the assertions read back active flags,
 * meshes, materials and outline sprites. Keys or files written after Build would miss that frame.
 * Stored indices count into the lists that Build fills, so the order of those lists is part of
 * what the tests expect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/player/PlaneSwitch.h"
#include "game/art/Shapes.h"
#include "game/shop/SaveFiles.h"
#include "game/shop/SaveKeys.h"
#include "platform/common/OsFileStore.h"

namespace game {
namespace {

using engine::Color;

// The two planes, the shop's six plane-button outlines and the switch, as a
// scene would wire them; the paper plane shows its first shape to begin with.
class PlaneSwitchTest : public ::testing::Test {
 protected:
  // Declared before the world, which keeps a pointer to it: members are destroyed in reverse
  // order, so the world goes first.
  engine::MemorySettingsStore store;
  engine::World world;
  engine::GameObject* paper = nullptr;
  engine::GameObject* wright = nullptr;
  engine::Renderer* paperRenderer = nullptr;
  engine::MeshCollider* paperCollider = nullptr;
  engine::Renderer* wrightRenderer = nullptr;
  std::vector<engine::Image*> outlines;
  std::vector<engine::MeshRef> shapes;
  PlaneSwitch* ps = nullptr;

  // Stays empty unless SaveTextures runs, which is how TearDown knows whether there is a folder to
  // delete.
  std::filesystem::path folder;

  void SetUp() override {
    engine::Log::SetEcho(false);
    // The log is shared by the whole process, so lines left by an earlier test would upset
    // HasErrors and the error count.
    engine::Log::Clear();
    world.services.settings = &store;
    for (int i = 0; i < kPaperPlaneShapes; ++i) shapes.push_back(PaperPlane(i));
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // The texture files as the shop writes them, in a data folder of the test's own.
  void SaveTextures(const DictList& record) {
    // The process id keeps test processes running side by side out of each other's folder: process
    // 4121 gets "skyfold-planeswitch-4121".
    folder = std::filesystem::temp_directory_path() /
             ("skyfold-planeswitch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    world.services.files = &platform::OsFileStore::Shared();
    world.services.dataFolder = folder.string();
    // One record goes to both files. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    for (std::string_view file : {SaveFiles::kTextureDictionary, SaveFiles::kLastTextureDictionary})
      ASSERT_TRUE(SaveFiles::WriteDictList(*world.services.files, folder.string(), file, record));
  }

  void Build() {
    // PlaneSwitch gets its fields only after AddComponent returns, so its wiring has to be
    // finished before EndBuild and the first tick.
    world.BeginBuild();
    paper = &world.CreateObject("Player");
    paperRenderer = &paper->AddComponent<engine::Renderer>();
    paperRenderer->mesh = shapes[0];
    paperRenderer->sharedMaterial = Paint("Scene", Color(1));
    paperCollider = &paper->AddComponent<engine::MeshCollider>();
    paperCollider->mesh = shapes[0];
    wright = &world.CreateObject("Wright");
    wrightRenderer = &wright->AddComponent<engine::Renderer>();
    wrightRenderer->sharedMaterial = Paint("Wood", Color(0.8f, 0.7f, 0.5f, 1));
    // Starts switched off, so a test that finds it active knows the switch did that.
    wright->SetActive(false);
    // Positions 0 to 5 match the stored plane choice: choice 5 checks outlines[5].
    for (int i = 0; i < 6; ++i)
      outlines.push_back(
          &world.CreateObject("Outline" + std::to_string(i)).AddComponent<engine::Image>());

    ps = &world.CreateObject("PlaneSwitch").AddComponent<PlaneSwitch>();
    ps->PlaneObject = paper;
    ps->Wright = wright;
    // The order gives the stored index its meaning: colour 1 is green and 2 is blue, texture 0 is
    // "Plain" and 1 is "Stripes".
    ps->PlaneColors = {Paint("Red", Color(1, 0, 0, 1)), Paint("Green", Color(0, 1, 0, 1)),
                       Paint("Blue", Color(0, 0, 1, 1))};
    ps->PlaneTextures = {Texture("Plain"), Texture("Stripes")};
    ps->PlaneMeshes = shapes;
    ps->PlaneCollider = paperCollider;
    ps->PlaneMesh = paperRenderer;
    ps->PlanesButtonOutline = outlines;
    ps->CheckBox = "CheckBox";
    ps->Box = "Box";
    ps->PlaneRenderer = paperRenderer;
    ps->WrightRenderer = wrightRenderer;
    world.EndBuild();
    world.Tick(1.0f / 60);
  }

  static engine::MaterialRef Paint(std::string name, Color c) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->SetColor("_BaseColor", c);
    return m;
  }
  // Both textures hold the same single white pixel, so tests tell them apart by reference, not by
  // content.
  static engine::TextureRef Texture(std::string name) {
    return engine::MakeTexture(std::move(name), 1, 1, {255, 255, 255, 255});
  }
  // Reads the effective material because a stored choice may give the renderer one of its own,
  // leaving sharedMaterial as the scene set it.
  Color Colour(engine::Renderer* r) { return r->EffectiveMaterial()->GetColor("_BaseColor"); }
  engine::TextureRef Map(engine::Renderer* r) {
    return r->EffectiveMaterial()->GetTexture("_BaseMap");
  }
};

TEST_F(PlaneSwitchTest, AStoredShapeIsShownAndCollidedWithAndItsButtonChecked) {
  store.SetInt(SaveKeys::kLastPlaneSelected, 3);
  Build();
  EXPECT_EQ(ps->LastPlaneSelected, 3);
  EXPECT_TRUE(paper->ActiveSelf());
  EXPECT_FALSE(wright->ActiveSelf());
  EXPECT_EQ(paperRenderer->mesh, shapes[3]);
  // The collider must follow the renderer, or the plane would collide with a shape other than the
  // one shown.
  EXPECT_EQ(paperCollider->mesh, shapes[3]);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(outlines[size_t(i)]->sprite, i == 3 ? "CheckBox" : "Box") << i;
}

TEST_F(PlaneSwitchTest, ChoiceFiveFliesTheSecondPlane) {
  store.SetInt(SaveKeys::kLastPlaneSelected, 5);
  Build();
  EXPECT_FALSE(paper->ActiveSelf());
  EXPECT_TRUE(wright->ActiveSelf());
  EXPECT_EQ(paperRenderer->mesh, shapes[0]);
  EXPECT_EQ(outlines[5]->sprite, "CheckBox");
  EXPECT_EQ(outlines[0]->sprite, "Box");
}

// A missing key must not count as index 0, which would paint the paper plane red and check the
// first button.
TEST_F(PlaneSwitchTest, WithoutStoredKeysTheScenesPlaneAndLookStay) {
  Build();
  EXPECT_TRUE(paper->ActiveSelf());
  EXPECT_FALSE(wright->ActiveSelf());
  EXPECT_EQ(paperRenderer->mesh, shapes[0]);
  EXPECT_FALSE(paperRenderer->HasOwnMaterial());
  for (engine::Image* o : outlines) EXPECT_EQ(o->sprite, "");
}

TEST_F(PlaneSwitchTest, TheStoredColourGoesToTheChosenPlaneOnly) {
  // With no plane key the paper plane is the chosen one, so it turns blue and the other keeps its
  // shared material.
  store.SetInt(SaveKeys::kLastColor, 2);
  Build();
  EXPECT_TRUE(engine::ColorsEqual(Colour(paperRenderer), Color(0, 0, 1, 1)));
  EXPECT_FALSE(wrightRenderer->HasOwnMaterial());
}

TEST_F(PlaneSwitchTest, TheStoredColourGoesToTheSecondPlaneWhenItIsChosen) {
  store.SetInt(SaveKeys::kLastPlaneSelected, 5);
  store.SetInt(SaveKeys::kLastColor, 1);
  Build();
  EXPECT_TRUE(engine::ColorsEqual(Colour(wrightRenderer), Color(0, 1, 0, 1)));
  EXPECT_FALSE(paperRenderer->HasOwnMaterial());
}

TEST_F(PlaneSwitchTest, AStoredTextureWithTheSecondPlaneChosenReachesBothPlanes) {
  // Plane 5 owns texture 1 and wore it last, so the stored 1 stands. Unlike a colour, it is
  // expected on both planes.
  SaveTextures({.PlaneTextureDictionary = {{5, {1}}}, .LastTextureDictionary = {{5, 1}}});
  store.SetInt(SaveKeys::kLastPlaneSelected, 5);
  store.SetInt(SaveKeys::kLastTexture, 1);
  Build();
  EXPECT_EQ(Map(paperRenderer), ps->PlaneTextures[1]);
  EXPECT_EQ(Map(wrightRenderer), ps->PlaneTextures[1]);
  // The scene's own colour survives the texture.
  EXPECT_TRUE(engine::ColorsEqual(Colour(wrightRenderer), Color(0.8f, 0.7f, 0.5f, 1)));
}

// "LastTexture" also names a texture only looked at in the shop: one the
// chosen plane does not own gives way to the texture it wore.
TEST_F(PlaneSwitchTest, AStoredTextureThePlaneDoesNotOwnGivesWayToTheOneItWore) {
  // Plane 3 owns texture 1 but wears plain paper; plane 5 owns nothing.
  SaveTextures({.PlaneTextureDictionary = {{3, {1}}}, .LastTextureDictionary = {{3, 0}}});
  store.SetInt(SaveKeys::kLastPlaneSelected, 5);
  store.SetInt(SaveKeys::kLastTexture, 1);
  Build();
  EXPECT_EQ(Map(wrightRenderer), ps->PlaneTextures[0]);
  // The fallback is also written back to LastTexture: 1 is not owned by plane 5, so 0 takes its
  // place, and this is no error.
  EXPECT_EQ(ps->LastTexture, 0);
  EXPECT_FALSE(engine::Log::HasErrors());
}

TEST_F(PlaneSwitchTest, StoredIndicesOutsideTheScenesListsAreReportedAndIgnored) {
  // All three miss their lists: 9 is past the six buttons, -1 is below zero and 7 is past the two
  // textures.
  store.SetInt(SaveKeys::kLastPlaneSelected, 9);
  store.SetInt(SaveKeys::kLastColor, -1);
  store.SetInt(SaveKeys::kLastTexture, 7);
  Build();
  EXPECT_TRUE(engine::Log::HasErrors());
  EXPECT_TRUE(paper->ActiveSelf());
  EXPECT_FALSE(wright->ActiveSelf());
  EXPECT_EQ(paperRenderer->mesh, shapes[0]);
  EXPECT_EQ(paperCollider->mesh, shapes[0]);
  EXPECT_FALSE(paperRenderer->HasOwnMaterial());
  for (engine::Image* o : outlines) EXPECT_EQ(o->sprite, "Box");
}

// One bad key, one line: the plane is looked up in two lists (buttons and
// shapes), and a plane the game does not have used to be reported by both.
TEST_F(PlaneSwitchTest, AStoredPlaneTheGameDoesNotHaveIsReportedOnce) {
  for (int plane : {9, -1, 2147483647}) {
    // Cleared each round so that the count covers one Build only.
    engine::Log::Clear();
    store.SetInt(SaveKeys::kLastPlaneSelected, plane);
    Build();
    int errors = 0;
    for (const engine::LogLine& l : engine::Log::All()) errors += l.error;
    EXPECT_EQ(errors, 1) << plane;
    EXPECT_TRUE(paper->ActiveSelf()) << plane;
  }
}

}  // namespace
}  // namespace game
