// The shop's models sit on their rects on any screen shape, and only where
// the player looks: the list models with the list, one preview with the
// customisation.
#include "game/shop/ShopStage.h"

#include <gtest/gtest.h>

#include "ShopFixture.h"

namespace game {
namespace {

class ShopStageTest : public ShopFixture {
 protected:
  // Where a world point lands on the screen through the shop camera, in pixels.
  engine::Vec2 OnScreen(engine::Vec3 p) {
    const engine::Camera* cam = world->FindComponent<ShopStage>()->Camera;
    const engine::Vec2 screen = world->GetInput().ScreenSize();
    const engine::Mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView),
                                                    screen.x / screen.y, cam->nearClip, cam->farClip);
    const engine::Vec4 clip = proj * cam->View() * engine::Vec4(p, 1);
    const engine::Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return (ndc + engine::Vec2(1)) * 0.5f * screen;
  }
};

TEST_F(ShopStageTest, TheListModelsSitOnTheirButtonsOnTallAndWideScreens) {
  for (engine::Vec2 screen : {engine::Vec2(540, 960), engine::Vec2(1080, 2400), engine::Vec2(900, 1000)}) {
    Launch();
    world->GetInput().SetScreenSize(screen);
    OpenShop();
    Tick();
    for (int n = 0; n < 6; ++n) {
      const engine::GameObject& model = shop->MarketScrollViewPlanes[size_t(n)]->Object();
      ASSERT_TRUE(model.IsLive()) << n;
      const engine::Rect rect = shop->PlaneButtons[size_t(n)]->ScreenRect();
      const engine::Vec2 at = OnScreen(model.Position());
      EXPECT_NEAR(at.x, rect.Center().x, 1.0f) << n << " at " << screen.x << "x" << screen.y;
      EXPECT_NEAR(at.y, rect.Center().y, 1.0f) << n;
    }
    for (engine::GameObject* preview : shop->Planes) EXPECT_FALSE(preview->IsLive());
  }
}

TEST_F(ShopStageTest, OnlyThePlaneOnViewIsPreviewedAndItTurns) {
  Launch();
  OpenShop();
  Tap("PlaneButton0");
  Tick();
  EXPECT_TRUE(shop->Planes[0]->IsLive());
  for (size_t n = 1; n < shop->Planes.size(); ++n) EXPECT_FALSE(shop->Planes[n]->IsLive()) << n;
  for (auto* model : shop->MarketScrollViewPlanes) EXPECT_FALSE(model->IsLive());
  const engine::Quat before = shop->Planes[0]->Rotation();
  Tick(30);
  EXPECT_LT(std::abs(glm::dot(before, shop->Planes[0]->Rotation())), 0.9999f);
}

}  // namespace
}  // namespace game
