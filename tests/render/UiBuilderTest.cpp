/*
 * Builds small scenes of canvases and UI components, runs the builder over them and reads the
 * result from its batch. Each Build replaces the previous contents, so a test can change the world
 * and build again to see the new state. Quads come out in draw order, six vertices each, which is
 * why the tests index vertices in steps of six. Most scenes pass no font, since only text needs
 * one.
 */
#include <gtest/gtest.h>

#include "render/FontPath.h"
#include "render/UiBuilder.h"

namespace render {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

class UiBuilderTest : public ::testing::Test {
 protected:
  // The screen is half the reference resolution both ways, 540 / 1080 and 960 / 1920, so the
  // canvas scale is 0.5 whichever axis decides it. Expected pixel sizes below are half the
  // reference sizes.
  void SetUp() override {
    world_.GetInput().SetScreenSize(Vec2(540, 960));
    canvas_ = &world_.CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>().referenceResolution = Vec2(1080, 1920);
  }
  // Puts the component on a new object of its own, under the screen canvas unless another parent
  // is given.
  template <class T>
  T& Add(const char* name, engine::GameObject* parent = nullptr) {
    return world_.CreateObject(name, parent ? parent : canvas_).AddComponent<T>();
  }
  // The colours of the quads, in order.
  std::vector<Color> Colors() const {
    std::vector<Color> out;
    const auto& v = builder_.Batch().Vertices();
    // One colour per quad, taken from the first of its six vertices.
    for (size_t i = 0; i < v.size(); i += 6) out.push_back(v[i].color);
    return out;
  }

  engine::World world_;
  engine::GameObject* canvas_ = nullptr;
  UiBuilder builder_;
};

TEST_F(UiBuilderTest, ImagesScaleTheirCornersWithTheCanvasAndKeepDrawOrder) {
  auto& back = Add<engine::Image>("Back");
  back.color = Color(0, 0, 1, 1);
  back.cornerRadius = 40;
  auto& front = Add<engine::Image>("Front");
  front.color = Color(1, 0, 0, 1);
  builder_.Build(world_, nullptr);
  ASSERT_EQ(Colors().size(), 2u);
  EXPECT_EQ(Colors()[0], back.color);
  EXPECT_EQ(Colors()[1], front.color);
  EXPECT_FLOAT_EQ(builder_.Batch().Vertices()[0].params.x, 20)
      << "40 reference pixels at scale 0.5";
  // A quad's first vertex is the minimum corner of the element's rect on the screen.
  EXPECT_EQ(builder_.Batch().Vertices()[0].position, back.ScreenRect().min);
}

TEST_F(UiBuilderTest, SpritesTheRendererKnowsChangeTheShape) {
  auto& circle = Add<engine::Image>("Dot");
  circle.sprite = "Circle";
  circle.sizeDelta = Vec2(100, 60);
  auto& ring = Add<engine::Image>("Ring");
  ring.sprite = "Ring";
  auto& other = Add<engine::Image>("Other");
  other.sprite = "SomethingElse";
  builder_.Build(world_, nullptr);
  const auto& v = builder_.Batch().Vertices();
  ASSERT_EQ(v.size(), 18u);
  // The short side is 60 reference units, 30 pixels at scale 0.5, so the radius is 15.
  EXPECT_FLOAT_EQ(v[0].params.x, 15) << "a circle's radius is half its short side";
  EXPECT_EQ(v[6].params.y, float(int(UiKind::Ring)));
  // A sprite name the renderer does not know is no error: the image is drawn as a plain rect.
  EXPECT_EQ(v[12].params.y, float(int(UiKind::Rect)));
}

TEST_F(UiBuilderTest, ButtonsShowTheirStateOnTheirImageOrAsAPill) {
  engine::GameObject& withImage = world_.CreateObject("Play", canvas_);
  auto& image = withImage.AddComponent<engine::Image>();
  image.color = Color(1, 0.8f, 0.2f, 1);
  auto& tinted = withImage.AddComponent<engine::Button>();
  // White leaves the image's colour as it is, because the button's state colour multiplies it.
  tinted.normalColor = Color(1);
  tinted.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  auto& pill = Add<engine::Button>("Pill");
  pill.normalColor = Color(1, 1, 1, 0.25f);
  pill.disabledColor = Color(0.3f, 0.3f, 0.3f, 0.5f);
  pill.sizeDelta = Vec2(300, 100);
  pill.anchoredPosition = Vec2(0, -500);
  builder_.Build(world_, nullptr);
  ASSERT_EQ(Colors().size(), 2u) << "the imaged button draws once, through its image";
  EXPECT_EQ(Colors()[0], image.color);
  EXPECT_EQ(Colors()[1], pill.normalColor);
  // 100 reference units are 50 pixels high, and half of that is 25.
  EXPECT_FLOAT_EQ(builder_.Batch().Vertices()[6].params.x, 25) << "a pill: half the height";

  // Press the imaged button and switch the pill off.
  world_.GetInput().QueuePointerDown(0, image.ScreenRect().Center());
  // The queued press reaches the button only when the world ticks, so the tick must come before
  // the state is checked and the batch rebuilt.
  world_.Tick(1.0f / 60);
  ASSERT_TRUE(tinted.Pressed());
  pill.interactable = false;
  builder_.Build(world_, nullptr);
  // The product is (0.5, 0.4, 0.1, 1). The pill has no image to tint, so its state colour is used
  // directly.
  EXPECT_EQ(Colors()[0], image.color * tinted.pressedColor);
  EXPECT_EQ(Colors()[1], pill.disabledColor);
}

TEST_F(UiBuilderTest, ASliderIsItsTrackAndAFillToItsValue) {
  auto& s = Add<engine::Slider>("Volume");
  s.minValue = 0;
  s.maxValue = 10;
  s.SetValue(2.5f);
  builder_.Build(world_, nullptr);
  const auto& v = builder_.Batch().Vertices();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].color, s.backColor);
  EXPECT_EQ(v[6].color, s.fillColor);
  // 2.5 in a range of 0 to 10 is a quarter, passed on as the fill amount of the second quad.
  EXPECT_FLOAT_EQ(v[6].params.z, 0.25f);
  EXPECT_EQ(v[6].params.w, float(int(engine::Image::Fill::Horizontal)));
}

TEST_F(UiBuilderTest, WorldCanvasesComeFirstOnTheirOwnLayerAtTheirObject) {
  auto& screen = Add<engine::Image>("OnScreen");
  screen.color = Color(0, 1, 0, 1);
  // Created after the screen canvas and its image, yet expected first in the batch.
  engine::GameObject& plus = world_.CreateObject("PTextCanvas");
  plus.SetPosition(Vec3(3, 4, 5));
  auto& wc = plus.AddComponent<engine::Canvas>();
  wc.worldSpace = true;
  wc.worldScale = 0.01f;
  wc.sizeDelta = Vec2(400, 200);
  auto& label = world_.CreateObject("Mark", &plus).AddComponent<engine::Image>();
  label.color = Color(1, 0, 1, 1);
  // Anchors at opposite corners with no extra size stretch the label over the whole 400 x 200
  // canvas.
  label.anchorMin = Vec2(0);
  label.anchorMax = Vec2(1);
  label.sizeDelta = Vec2(0);
  builder_.Build(world_, nullptr);
  ASSERT_EQ(builder_.Batch().Runs().size(), 2u);
  EXPECT_EQ(builder_.Batch().Runs()[0].layer, 1);
  EXPECT_EQ(builder_.Batch().Runs()[1].layer, 0);
  EXPECT_EQ(Colors()[0], label.color);
  // Only world canvases are counted. The screen's layer 0 is not, and the world layers are
  // numbered from 1.
  ASSERT_EQ(builder_.LayerCount(), 1);
  // The canvas's 400 x 200 units around its origin span 4 x 2 metres at the object.
  const engine::Vec4 corner =
      builder_.LayerTransform(1) * engine::Vec4(builder_.Batch().Vertices()[2].position, 0, 1);
  // Vertex 2 is the maximum corner, (200, 100) from the canvas centre. Scaled by 0.01 it is (2,
  // 1), then moved by the object's position to (5, 5, 5).
  EXPECT_NEAR(corner.x, 3 + 2, 1e-4f);
  EXPECT_NEAR(corner.y, 4 + 1, 1e-4f);
  EXPECT_NEAR(corner.z, 5, 1e-4f);
}

TEST_F(UiBuilderTest, HiddenElementsAndCanvasesDrawNothing) {
  auto& image = Add<engine::Image>("Gone");
  image.Object().SetActive(false);
  engine::GameObject& other = world_.CreateObject("Other");
  auto& c = other.AddComponent<engine::Canvas>();
  // The image itself stays active and enabled, so only its disabled canvas can keep it from being
  // drawn.
  Add<engine::Image>("Under", &other);
  c.SetEnabled(false);
  builder_.Build(world_, nullptr);
  EXPECT_TRUE(builder_.Batch().Vertices().empty());
}

TEST_F(UiBuilderTest, TextBecomesGlyphsWhenThereIsAFont) {
  auto& t = Add<engine::Text>("Score");
  t.SetText("42");
  builder_.Build(world_, nullptr);
  EXPECT_TRUE(builder_.Batch().Vertices().empty()) << "no font, no text, no crash";
  const std::string path = TestFontPath();
  // The skip comes after the check without a font, so that half also runs where the font is not
  // installed.
  if (path.empty()) GTEST_SKIP() << "the DejaVu font is not installed";
  auto font = FontAtlas::Load({path});
  builder_.Build(world_, font.get());
  // Two digits, six vertices each.
  EXPECT_EQ(builder_.Batch().Vertices().size(), 12u);
  EXPECT_TRUE(builder_.Batch().Runs()[0].font);
}

}  // namespace
}  // namespace render
