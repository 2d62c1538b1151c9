// Draws small synthetic worlds through a real GL context (SDL's offscreen
// driver with Mesa, or whatever display there is) and reads the pixels back.
// Skipped, with the reason, where no context can be made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/MeshBuilder.h"
#include "engine/Meshes.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/desktop/Window.h"
#include "render/BakedFont.h"
#include "render/GlRenderer.h"
#include "render/Icons.h"
#include "render/PngWriter.h"
#include "render/RenderCommands.h"
#include "support/AllocCounter.h"

namespace render {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr int kW = 540;
constexpr int kH = 960;

const Color kRed{0.95f, 0.18f, 0.24f, 1};
const Color kYellow{1.0f, 0.82f, 0.1f, 1};
const Color kBlue{0.12f, 0.55f, 1.0f, 1};

struct Pixel {
  int r = 0, g = 0, b = 0;
};

// Hue in degrees and saturation (0..1) of a pixel, to compare lit colours.
void HueSat(Pixel p, float& hue, float& sat) {
  const float r = p.r / 255.f, g = p.g / 255.f, b = p.b / 255.f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  sat = mx > 0 ? (mx - mn) / mx : 0;
  const float d = mx - mn;
  if (d <= 1e-6f) {
    hue = 0;
    return;
  }
  if (mx == r)
    hue = 60 * std::fmod((g - b) / d + 6, 6.0f);
  else if (mx == g)
    hue = 60 * ((b - r) / d + 2);
  else
    hue = 60 * ((r - g) / d + 4);
}

float HueOf(Color c) {
  float h, s;
  HueSat({int(c.x * 255), int(c.y * 255), int(c.z * 255)}, h, s);
  return h;
}

float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

class RenderSmokeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No display needed: the offscreen driver renders through EGL.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = new platform::Window();
    platform::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.width = kW;
    o.height = kH;
    // SKYFOLD_GL=es runs the suite on an OpenGL ES 3.0 context.
    if (const char* es = std::getenv("SKYFOLD_GL"); es && std::string(es) == "es")
      o.preferEs = true;
    if (!window_->Create(o)) {
      skip_ = "no GL context: " + std::string(SDL_GetError());
      return;
    }
    renderer_ = new GlRenderer();
    if (!renderer_->Init(window_->IsEs(), &platform::Window::GetProcAddress)) {
      skip_ = "renderer did not start";
      return;
    }
    // The atlas the game draws with: the one the build baked.
    renderer_->SetFont(LoadBakedFont());
    std::printf("context: %s; %s\n", window_->Describe().c_str(), renderer_->Describe().c_str());
  }
  static void TearDownTestSuite() {
    if (renderer_) renderer_->Shutdown();
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    world_ = std::make_unique<engine::World>();
    world_->GetInput().SetScreenSize(Vec2(kW, kH));
  }

  engine::Camera& AddCamera(Vec3 at = Vec3(0, 0, -10)) {
    engine::GameObject& o = world_->CreateObject("Camera");
    o.SetPosition(at);
    auto& cam = o.AddComponent<engine::Camera>();
    cam.aspect = float(kW) / kH;
    return cam;
  }

  engine::Renderer& AddBox(Vec3 at, Color color, float size = 1, bool transparent = false) {
    engine::GameObject& o = world_->CreateObject("Box");
    o.SetPosition(at);
    auto& r = o.AddComponent<engine::Renderer>();
    if (!box_) box_ = engine::Box(Vec3(1));
    r.mesh = box_;
    auto m = std::make_shared<engine::Material>();
    m->baseColor = color;
    m->transparent = transparent;
    r.sharedMaterial = m;
    o.SetLocalScale(Vec3(size));
    return r;
  }

  engine::GameObject& AddCanvas() {
    engine::GameObject& o = world_->CreateObject("Canvas");
    auto& c = o.AddComponent<engine::Canvas>();
    c.referenceResolution = Vec2(1080, 1920);
    return o;
  }

  // What the drawing-scale tests draw: a blue sky over a warm horizon, a red
  // box at the origin seen by a camera, and a dark panel high on the screen.
  struct ScaleScene {
    engine::Camera& cam;
    engine::Image& panel;
  };
  ScaleScene AddScaleScene() {
    world_->Look().skybox.baseColor = Color(0.2f, 0.4f, 0.9f, 1);
    world_->Look().skyHorizon = Color(0.95f, 0.85f, 0.7f, 1);
    engine::Camera& cam = AddCamera();
    AddBox(Vec3(0, 0, 0), kRed, 3);
    engine::GameObject& canvas = AddCanvas();
    auto& panel = world_->CreateObject("Panel", &canvas).AddComponent<engine::Image>();
    panel.sizeDelta = Vec2(900, 300);
    panel.anchoredPosition = Vec2(0, 650);
    panel.color = Color(0.1f, 0.15f, 0.3f, 1);
    return {cam, panel};
  }

  // Screen pixel (origin bottom left) where a world point lands.
  Vec2 Project(const engine::Camera& cam, Vec3 p) const {
    const engine::Vec4 clip = cam.Projection() * cam.View() * engine::Vec4(p, 1);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec2((ndc.x * 0.5f + 0.5f) * kW, (ndc.y * 0.5f + 0.5f) * kH);
  }

  void Render(const char* name = nullptr) {
    renderer_->Draw(*world_, kW, kH);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->ReadPixels(rgba_, w, h));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    // Kept for a look by eye when asked for.
    if (const char* dir = std::getenv("SKYFOLD_RENDER_TEST_OUT"); dir && name)
      WritePng(std::string(dir) + "/" + name + ".png", rgba_, w, h);
  }

  // At (x, y) with y from the bottom, like the UI.
  Pixel At(float x, float y) const {
    const int ix = std::clamp(int(x), 0, kW - 1);
    const int iy = std::clamp(kH - 1 - int(y), 0, kH - 1);
    const uint8_t* p = &rgba_[(size_t(iy) * kW + size_t(ix)) * 4];
    return {p[0], p[1], p[2]};
  }

  static void ExpectNear(Pixel p, Color c, int tolerance, const std::string& what) {
    EXPECT_NEAR(p.r, c.x * 255, tolerance) << what;
    EXPECT_NEAR(p.g, c.y * 255, tolerance) << what;
    EXPECT_NEAR(p.b, c.z * 255, tolerance) << what;
  }

  static void ExpectHue(Pixel p, Color c, const std::string& what) {
    float hue, sat;
    HueSat(p, hue, sat);
    EXPECT_GT(sat, 0.45f) << what << " (" << p.r << ", " << p.g << ", " << p.b << ")";
    EXPECT_LT(HueDistance(hue, HueOf(c)), 14.0f)
        << what << " (" << p.r << ", " << p.g << ", " << p.b << ")";
  }

  static inline platform::Window* window_ = nullptr;
  static inline GlRenderer* renderer_ = nullptr;
  static inline std::string skip_;
  std::unique_ptr<engine::World> world_;
  engine::MeshRef box_;
  std::vector<uint8_t> rgba_;
};

TEST_F(RenderSmokeTest, SkyRunsFromTheSkyColourAtTheTopToTheHorizonAtTheBottom) {
  world_->Look().skybox.baseColor = Color(0.2f, 0.4f, 0.9f, 1);
  world_->Look().skyHorizon = Color(0.95f, 0.85f, 0.7f, 1);
  AddCamera();
  Render("sky");
  ExpectNear(At(kW / 2, kH - 1), world_->Look().skybox.baseColor, 4, "top");
  ExpectNear(At(kW / 2, 0), world_->Look().skyHorizon, 4, "bottom");
  const Pixel mid = At(kW / 2, kH / 2);
  EXPECT_GT(mid.b, At(kW / 2, 0).b) << "the middle leans to the top colour";
  EXPECT_LT(mid.b, At(kW / 2, kH - 1).b + 1);
}

TEST_F(RenderSmokeTest, PaletteBoxesShowTheirHuesWhereTheyStand) {
  engine::Camera& cam = AddCamera();
  const Vec3 spots[] = {{-2.5f, 2, 0}, {0, 0, 0}, {2.5f, -2, 0}};
  const Color colors[] = {kRed, kYellow, kBlue};
  for (int i = 0; i < 3; ++i) AddBox(spots[i], colors[i], 1.5f);
  Render("boxes");
  for (int i = 0; i < 3; ++i) {
    const Vec2 at = Project(cam, spots[i]);
    ExpectHue(At(at.x, at.y), colors[i], "box " + std::to_string(i));
  }
  // Right of the camera is right on screen (the engine is left-handed).
  EXPECT_GT(Project(cam, spots[2]).x, kW / 2.0f);
  ExpectHue(At(Project(cam, spots[2]).x, Project(cam, spots[2]).y), kBlue, "blue on the right");
  // Between the boxes the sky shows.
  const Pixel gap = At(Project(cam, Vec3(2.5f, 2, 0)).x, Project(cam, Vec3(2.5f, 2, 0)).y);
  ExpectNear(gap, glm::mix(world_->Look().skyHorizon, world_->Look().skybox.baseColor, 0.8f), 40,
             "sky gap");
}

// What the renderer draws is what the visibility pass calls seen (which decides
// deaths and refills): boxes across each edge of the view, behind it, with the
// camera turned and narrowed, are each either seen and on screen, or unseen
// and nowhere on it.
TEST_F(RenderSmokeTest, WhatIsDrawnIsWhatTheEngineCallsSeen) {
  engine::Camera& cam = AddCamera(Vec3(0));
  Render();
  const std::vector<uint8_t> empty = rgba_;
  auto changed = [&] {
    int n = 0;
    for (size_t i = 0; i < rgba_.size(); i += 4)
      for (size_t c = 0; c < 3; ++c)
        if (std::abs(int(rgba_[i + c]) - int(empty[i + c])) > 30) {
          ++n;
          break;
        }
    return n;
  };
  struct Case {
    const char* name;
    Vec3 at;
    float fov;
    float yaw;
    bool seen;
  };
  // 60 degrees and 540 x 960: at depth 10 the view is about +-5.77 high and
  // +-3.25 wide; the unit boxes reach half a unit nearer and further.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 60, 0, true},
      {"across the right edge", {3.4f, 0, 10}, 60, 0, true},
      {"past the right edge", {4.0f, 0, 10}, 60, 0, false},
      {"across the top edge", {0, 5.7f, 10}, 60, 0, true},
      {"past the top edge", {0, 6.7f, 10}, 60, 0, false},
      {"behind", {0, 0, -10}, 60, 0, false},
      {"the camera turned to it", {10, 0, 0}, 60, 90, true},
      {"past a narrowed view", {2.5f, 0, 10}, 30, 0, false},
      {"across a narrowed view's edge", {1.6f, 0, 10}, 30, 0, true},
  };
  for (const Case& k : cases) {
    cam.fieldOfView = k.fov;
    cam.Object().SetRotation(engine::EulerDeg(0, k.yaw, 0));
    engine::Renderer& box = AddBox(k.at, kRed);
    engine::UpdateVisibility(*world_);
    Render();
    EXPECT_EQ(box.IsVisible(), k.seen) << k.name;
    EXPECT_EQ(changed() > 0, box.IsVisible()) << k.name << ": " << changed() << " pixels drawn";
    box.Object().SetActive(false);
  }
}

// The caster's soft blob falls on what lies straight in from it towards the
// axis, at its own height; beside it and above it the wall keeps its light.
TEST_F(RenderSmokeTest, AContactShadowDarkensTheWallBehindItsCasterOnly) {
  engine::Camera& cam = AddCamera(Vec3(0, 0, -10));
  world_->Look().contactShadow.axis = Vec3(0, 0, 30);
  AddBox(Vec3(0, 0, 10), Color(0.9f, 0.88f, 0.84f, 1), 10);  // front face at z = 5
  engine::Renderer& caster = AddBox(Vec3(-0.6f, 0, 0), kRed, 0.2f);
  caster.castsContactShadow = true;
  const Vec3 spots[] = {{0.3f, 0, 5}, {0, 0.2f, 5}, {3.5f, 0, 5}, {0, 2.2f, 5}, {-3.5f, -1, 5}};
  auto brightness = [&](Vec3 p) {
    const Vec2 at = Project(cam, p);
    const Pixel px = At(at.x, at.y);
    return px.r + px.g + px.b;
  };
  Render("contact-shadow");
  int shaded[5];
  for (int i = 0; i < 5; ++i) shaded[i] = brightness(spots[i] + Vec3(-0.6f, 0, 0));
  caster.castsContactShadow = false;
  Render("contact-shadow-off");
  int lit[5];
  for (int i = 0; i < 5; ++i) lit[i] = brightness(spots[i] + Vec3(-0.6f, 0, 0));
  for (int i = 0; i < 2; ++i) EXPECT_LT(shaded[i], lit[i] - 60) << "in the blob, spot " << i;
  for (int i = 2; i < 5; ++i) EXPECT_NEAR(shaded[i], lit[i], 3) << "outside it, spot " << i;
  // Nothing nearer the caster than its clearance is shaded: not its own wings.
  world_->Look().contactShadow.clear = 20;
  caster.castsContactShadow = true;
  Render();
  EXPECT_NEAR(brightness(spots[0] + Vec3(-0.6f, 0, 0)), lit[0], 3);
}

TEST_F(RenderSmokeTest, AnOwnRimLightBrightensARendererAgainstItsTwin) {
  engine::Camera& cam = AddCamera(Vec3(0, 0, -9));
  AddBox(Vec3(-1.6f, 0, 0), kBlue, 2);
  engine::Renderer& rimmed = AddBox(Vec3(1.6f, 0, 0), kBlue, 2);
  rimmed.rimLight = 1;
  Render("rim");
  // The same face of each twin, near its outline where the rim is strongest.
  auto sum = [&](float x) {
    const Vec2 at = Project(cam, Vec3(x, 0.8f, -1));
    const Pixel p = At(at.x, at.y);
    return p.r + p.g + p.b;
  };
  EXPECT_GT(sum(1.6f + 0.8f), sum(-1.6f + 0.8f) + 15);
  ExpectHue(At(Project(cam, Vec3(1.6f, 0, -1)).x, Project(cam, Vec3(1.6f, 0, -1)).y), kBlue,
            "the rimmed box keeps its colour");
}

TEST_F(RenderSmokeTest, PatternsMarkTheSurfaceStripesOrDots) {
  engine::Camera& cam = AddCamera(Vec3(0, 0, -9));
  const float xs[] = {-2.6f, 0, 2.6f};
  for (int i = 0; i < 3; ++i) AddBox(Vec3(xs[i], 0, 0), kBlue, 2.2f).GetMaterial().pattern = i;
  Render("pattern");
  // The spread of brightness over a patch of each front face.
  auto spread = [&](float cx) {
    int lo = 255, hi = 0;
    const Vec2 c = Project(cam, Vec3(cx, 0, -1.1f));
    for (int dy = -30; dy <= 30; dy += 3)
      for (int dx = -30; dx <= 30; dx += 3) {
        const Pixel p = At(c.x + dx, c.y + dy);
        lo = std::min(lo, p.b);
        hi = std::max(hi, p.b);
      }
    return hi - lo;
  };
  EXPECT_LT(spread(xs[0]), 12) << "no pattern: one flat colour";
  EXPECT_GT(spread(xs[1]), 60) << "stripes alternate dark and light";
  EXPECT_GT(spread(xs[2]), 60) << "dots are darker spots";
}

// The game's five palette colours, each with its own mark when patterns are on.
class PalettePatternTest : public RenderSmokeTest {
 protected:
  static constexpr int kCount = 5;
  const Color palette_[kCount] = {kRed, kYellow, Color(0.2f, 0.85f, 0.35f, 1), kBlue,
                                  Color(0.66f, 0.25f, 0.95f, 1)};
  const Vec3 spots_[kCount] = {{-1.3f, 3, 0}, {1.3f, 3, 0}, {-1.3f, 0, 0}, {1.3f, 0, 0}, {0, -3, 0}};
  engine::Camera* cam_ = nullptr;

  void Build(bool patterns) {
    engine::PaletteLook& look = world_->Look().palette;
    look.count = kCount;
    look.patterns = patterns;
    for (int i = 0; i < kCount; ++i) look.colors[i] = look.shown[i] = palette_[i];
    cam_ = &AddCamera(Vec3(0, 0, -10));
    for (int i = 0; i < kCount; ++i) AddBox(spots_[i], palette_[i], 2.0f);
  }

  // Luminance over a patch of box i's front face, row by row.
  std::vector<std::vector<int>> Patch(int i) const {
    const Vec2 c = Project(*cam_, spots_[i] + Vec3(0, 0, -1));
    std::vector<std::vector<int>> rows;
    for (int dy = -70; dy <= 70; dy += 3) {
      rows.emplace_back();
      for (int dx = -70; dx <= 70; ++dx) {
        const Pixel p = At(c.x + dx, c.y + dy);
        rows.back().push_back((p.r * 299 + p.g * 587 + p.b * 114) / 1000);
      }
    }
    return rows;
  }
  // How often the brightest row of the patch crosses its middle: a pattern
  // repeats, so it crosses many times; a flat face never does.
  static int Crossings(const std::vector<std::vector<int>>& rows) {
    int best = 0;
    for (const auto& row : rows) {
      const auto [lo, hi] = std::minmax_element(row.begin(), row.end());
      if (*hi - *lo < 25) continue;
      const int mid = (*lo + *hi) / 2;
      int n = 0;
      for (size_t k = 1; k < row.size(); ++k) n += (row[k - 1] < mid) != (row[k] < mid);
      best = std::max(best, n);
    }
    return best;
  }
  // Where the patch is darker or lighter than its middle, as a bit mask.
  static std::vector<bool> Mask(const std::vector<std::vector<int>>& rows) {
    int lo = 255, hi = 0;
    for (const auto& row : rows)
      for (int v : row) lo = std::min(lo, v), hi = std::max(hi, v);
    std::vector<bool> mask;
    for (const auto& row : rows)
      for (int v : row) mask.push_back(v < (lo + hi) / 2);
    return mask;
  }
};

TEST_F(PalettePatternTest, PlainPaletteFacesAreFlat) {
  Build(false);
  Render("palette-plain");
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(Crossings(Patch(i)), 0) << "colour " << i;
}

TEST_F(PalettePatternTest, EachPaletteColourRepeatsItsOwnMarkInOneDraw) {
  Build(true);
  Render("palette-patterns");
  std::vector<std::vector<bool>> masks;
  for (int i = 0; i < kCount; ++i) {
    const auto patch = Patch(i);
    EXPECT_GE(Crossings(patch), 4) << "colour " << i << " repeats a mark across its face";
    masks.push_back(Mask(patch));
  }
  for (int i = 0; i < kCount; ++i)
    for (int j = i + 1; j < kCount; ++j) {
      // Of the pixels either mark covers, a good part is covered by only one.
      int either = 0, one = 0;
      const auto& a = masks[size_t(i)];
      const auto& b = masks[size_t(j)];
      for (size_t k = 0; k < a.size(); ++k) either += a[k] || b[k], one += a[k] != b[k];
      EXPECT_GT(one, either / 3) << "marks " << i << " and " << j << " differ";
    }
  // Sky and one instanced draw: the mark travels per instance like the colour.
  EXPECT_EQ(renderer_->DrawCalls(), 2);
}

TEST_F(PalettePatternTest, AShownColourReplacesThePaletteColourOnScreen) {
  Build(false);
  const Color shown{0.84f, 0.37f, 0.0f, 1};
  world_->Look().palette.shown[3] = shown;  // the blue box is drawn vermilion
  Render("palette-shown");
  const Vec2 at = Project(*cam_, spots_[3] + Vec3(0, 0, -1));
  ExpectHue(At(at.x, at.y), shown, "the shown colour");
  const Vec2 other = Project(*cam_, spots_[0] + Vec3(0, 0, -1));
  ExpectHue(At(other.x, other.y), kRed, "the others keep theirs");
}

// Surface pattern 6 draws panel seams along the uv's whole numbers, every
// other row shifted half a panel; a plain twin of the same wall has none.
TEST_F(RenderSmokeTest, PanelledSurfaceDrawsSeamsAlongTheUvGrid) {
  engine::Camera& cam = AddCamera(Vec3(0, 0, -9));
  // A wall 4 m by 3 m facing the camera, its uv counting metres from its
  // lower left corner: panels a metre wide, rows a metre tall.
  engine::MeshBuilder b("Wall");
  b.Quad({-2, -1.5f, 0}, {-2, 1.5f, 0}, {2, 1.5f, 0}, {2, -1.5f, 0}, {0, 0}, {0, 3}, {4, 3},
         {4, 0});
  const engine::MeshRef wall = b.Finish();
  auto addWall = [&](float y, int pattern) {
    engine::Renderer& r = AddBox(Vec3(0, y, 0), kBlue);
    r.mesh = wall;
    r.GetMaterial().baseColor = Color(0.9f, 0.88f, 0.84f, 1);
    r.GetMaterial().pattern = pattern;
    return y;
  };
  const float panelled = addWall(1.7f, 6), plain = addWall(-1.7f, 0);
  Render("panels");
  // Luminance at uv (u, v) of the wall standing at height y.
  auto lum = [&](float y, float u, float v) {
    const Vec2 at = Project(cam, Vec3(-2 + u, y - 1.5f + v, 0));
    const Pixel p = At(at.x, at.y);
    return 0.3f * float(p.r) + 0.59f * float(p.g) + 0.11f * float(p.b);
  };
  struct Case {
    float u, v;
    const char* what;
  };
  // Row 0 has its seams at whole u, row 1 half a panel along; rows part at whole v.
  const Case seams[] = {{1, 0.5f, "a seam in the first row"},
                        {2, 0.5f, "another seam in the first row"},
                        {1.5f, 1.5f, "a seam of the shifted row"},
                        {1.25f, 1, "the seam between two rows"}};
  for (const Case& c : seams) {
    const float middle = lum(panelled, c.u + 0.3f, c.v + 0.3f);
    EXPECT_LT(lum(panelled, c.u, c.v), middle * 0.85f) << c.what;
    EXPECT_GT(lum(plain, c.u, c.v), lum(plain, c.u + 0.3f, c.v + 0.3f) * 0.95f)
        << c.what << ": the plain wall has none";
  }
  // No seam in the middle of a shifted row's panel where the first row has one.
  EXPECT_GT(lum(panelled, 1, 1.5f), lum(panelled, 1.3f, 1.8f) * 0.9f);
}

TEST_F(RenderSmokeTest, TexturesColourMeshesImagesAndTheSky) {
  // Quarters: red and green on the top half, blue and white below (rows top first).
  constexpr int kSide = 64;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool right = x >= kSide / 2, bottom = y >= kSide / 2;
      const bool red = (!bottom && !right) || (bottom && right);
      const uint8_t c[4] = {uint8_t(red ? 255 : 0), uint8_t(right ? 255 : 0),
                            uint8_t(bottom ? 255 : 0), 255};
      rgba.insert(rgba.end(), c, c + 4);
    }
  const auto checker = engine::MakeTexture("Quarters", kSide, kSide, std::move(rgba));
  ASSERT_NE(checker, nullptr);
  engine::Camera& cam = AddCamera(Vec3(0, 0, -6));
  engine::GameObject& o = world_->CreateObject("Card");
  auto& r = o.AddComponent<engine::Renderer>();
  r.mesh = engine::Quad(2, 2);
  r.sharedMaterial = std::make_shared<engine::Material>();
  r.sharedMaterial->baseMap = checker;
  r.sharedMaterial->unlit = true;
  o.SetPosition(Vec3(0, 1.2f, 0));
  o.SetRotation(engine::EulerDeg(0, 180, 0));  // the quad faces +z; turn it to the camera
  engine::GameObject& canvas = AddCanvas();
  auto& image = world_->CreateObject("Picture", &canvas).AddComponent<engine::Image>();
  image.texture = checker;
  image.sizeDelta = Vec2(400, 400);
  image.anchoredPosition = Vec2(0, -500);
  Render("textures");
  // The image: its top left quarter is the texture's first (top) pixel.
  const engine::Rect ir = image.ScreenRect();
  const Vec2 q = ir.Size() * 0.25f;
  ExpectNear(At(ir.min.x + q.x, ir.max.y - q.y), Color(1, 0, 0, 1), 6, "image top left");
  ExpectNear(At(ir.max.x - q.x, ir.max.y - q.y), Color(0, 1, 0, 1), 6, "image top right");
  ExpectNear(At(ir.min.x + q.x, ir.min.y + q.y), Color(0, 0, 1, 1), 6, "image bottom left");
  ExpectNear(At(ir.max.x - q.x, ir.min.y + q.y), Color(1, 1, 1, 1), 6, "image bottom right");
  // Its edges do not bleed into each other.
  ExpectNear(At(ir.min.x + 2, ir.max.y - q.y), Color(1, 0, 0, 1), 6, "image left edge");
  // The card shows all four texels, each in its own quarter.
  int red = 0, green = 0, blue = 0;
  const Vec2 c = Project(cam, Vec3(0, 1.2f, 0));
  for (int dy = -60; dy <= 60; dy += 4)
    for (int dx = -60; dx <= 60; dx += 4) {
      const Pixel p = At(c.x + dx, c.y + dy);
      red += p.r > 200 && p.g < 60 && p.b < 60;
      green += p.g > 200 && p.r < 60 && p.b < 60;
      blue += p.b > 200 && p.r < 60 && p.g < 60;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(green, 100);
  EXPECT_GT(blue, 100);
  // A sky image replaces the gradient.
  world_->Look().skybox.baseMap = checker;
  world_->Look().skybox.baseColor = Color(1);
  Render("textured-sky");
  // Scaled to cover the portrait screen: its middle half across, all of it down.
  ExpectNear(At(4, kH - 4), Color(1, 0, 0, 1), 6, "the sky's top left");
  ExpectNear(At(kW - 4, 4), Color(1, 1, 1, 1), 6, "the sky's bottom right");
}

TEST_F(RenderSmokeTest, ManyCopiesOfOneLookAreOneDraw) {
  AddCamera(Vec3(0, 0, -40));
  for (int i = 0; i < 300; ++i) AddBox(Vec3(float(i % 20) - 10, float(i / 20) - 7, 0), kRed, 0.6f);
  for (int i = 0; i < 5; ++i) AddBox(Vec3(float(i) * 2 - 4, 10, 0), kBlue, 0.6f);
  Render("instanced");
  // Sky, then one instanced draw: colour travels per instance, so red and
  // blue copies of the same mesh share it.
  EXPECT_EQ(renderer_->DrawCalls(), 2);
  engine::Renderer& lit = AddBox(Vec3(0, -9, 0), kBlue, 0.6f);
  lit.GetMaterial().unlit = true;
  Render();
  EXPECT_EQ(renderer_->DrawCalls(), 3) << "another look is another draw";
}

TEST_F(RenderSmokeTest, ObjectsOutsideTheViewAreNotDrawn) {
  AddCamera();
  AddBox(Vec3(0, 0, 0), kRed);
  AddBox(Vec3(0, 0, -30), kBlue);    // behind the camera
  AddBox(Vec3(500, 0, 0), kYellow);  // far to the side
  Render();
  EXPECT_EQ(renderer_->DrawCalls(), 2);
}

TEST_F(RenderSmokeTest, TransparentObjectsBlendOverWhatIsBehind) {
  engine::Camera& cam = AddCamera();
  AddBox(Vec3(0, 0, 2), kYellow, 3);
  engine::Renderer& glass =
      AddBox(Vec3(0, 0, 0), Color(kBlue.x, kBlue.y, kBlue.z, 0.5f), 1.5f, true);
  Render("transparent");
  const Vec2 c = Project(cam, Vec3(0, 0, -0.8f));
  const Pixel p = At(c.x, c.y);
  EXPECT_GT(p.r, 60) << "the yellow box shows through";
  EXPECT_GT(p.b, 80) << "the blue glass tints it";
  glass.Object().SetActive(false);
  Render();
  const Pixel bare = At(c.x, c.y);
  ExpectHue(bare, kYellow, "without the glass");
}

TEST_F(RenderSmokeTest, PanelsAreFlatColourWithRoundedCornersAndFills) {
  AddCamera();
  engine::GameObject& canvas = AddCanvas();
  auto& panel = world_->CreateObject("Panel", &canvas).AddComponent<engine::Image>();
  panel.sizeDelta = Vec2(600, 400);  // 300 x 200 screen pixels at 540 x 960
  panel.anchoredPosition = Vec2(0, 400);
  panel.color = Color(0.1f, 0.15f, 0.3f, 1);
  panel.cornerRadius = 80;
  auto& ring = world_->CreateObject("Timer", &canvas).AddComponent<engine::Image>();
  ring.sizeDelta = Vec2(400, 400);
  ring.anchoredPosition = Vec2(0, -400);
  ring.color = kRed;
  ring.fill = engine::Image::Fill::Radial360;
  ring.fillAmount = 0.5f;
  Render("panel");
  const engine::Rect r = panel.ScreenRect();
  ExpectNear(At(r.Center().x, r.Center().y), panel.color, 3, "panel centre");
  ExpectNear(At(r.min.x + 30, r.Center().y), panel.color, 3, "panel left edge");
  const Pixel corner = At(r.min.x + 2, r.max.y - 2);
  EXPECT_GT(corner.r + corner.g + corner.b, 300) << "the rounded corner lets the sky through";
  // Half a turn clockwise from the top: the right half is filled, the left is not.
  const engine::Rect t = ring.ScreenRect();
  ExpectNear(At(t.Center().x + 50, t.Center().y), kRed, 3, "filled half");
  const Pixel empty = At(t.Center().x - 50, t.Center().y);
  EXPECT_GT(empty.b, 150) << "the unfilled half shows the sky";
}

// A scale on a screen element (a word's pop, a card's scale-in) is drawn,
// about the element's pivot, its children's with it; the layout, and so the
// touch area, keeps the unscaled rect.
TEST_F(RenderSmokeTest, AScaledPanelIsDrawnScaledAboutItsPivotWithItsChildren) {
  AddCamera();
  engine::GameObject& canvas = AddCanvas();
  auto& panel = world_->CreateObject("Panel", &canvas).AddComponent<engine::Image>();
  panel.sizeDelta = Vec2(200, 200);  // 100 x 100 screen pixels at 540 x 960
  panel.pivot = Vec2(0, 0);          // grows up and to the right of its corner
  panel.color = Color(0.1f, 0.15f, 0.3f, 1);
  auto& dot = world_->CreateObject("Dot", &panel.Object()).AddComponent<engine::Image>();
  dot.anchorMin = dot.anchorMax = Vec2(1, 1);
  dot.sizeDelta = Vec2(40, 40);
  dot.color = kRed;
  const engine::Rect laid = panel.ScreenRect();
  const engine::Rect dotLaid = dot.ScreenRect();
  panel.Object().SetLocalScale(engine::Vec3(2, 2, 1));
  Render("scaled-panel");
  EXPECT_EQ(panel.ScreenRect().min, laid.min);
  EXPECT_EQ(panel.ScreenRect().max, laid.max) << "the touch area is the unscaled rect";
  ExpectNear(At(laid.min.x + 5, laid.min.y + 5), panel.color, 3, "the pivot corner stays");
  ExpectNear(At(laid.min.x + 1.5f * laid.Size().x, laid.min.y + 1.5f * laid.Size().y), panel.color, 3,
             "the panel reaches twice as far");
  const engine::Vec2 dotDrawn = laid.min + (dotLaid.Center() - laid.min) * 2.0f;
  ExpectNear(At(dotDrawn.x, dotDrawn.y), kRed, 3, "the child moves and grows with its parent");
  const Pixel oldDot = At(dotLaid.Center().x, dotLaid.Center().y);
  EXPECT_LT(oldDot.r, 100) << "nothing is left where the child was laid out";
}

TEST_F(RenderSmokeTest, TextIsDrawnInsideItsRectInItsColour) {
  if (!renderer_->Font()) GTEST_SKIP() << "no font installed";
  AddCamera();
  engine::GameObject& canvas = AddCanvas();
  auto& text = world_->CreateObject("Title", &canvas).AddComponent<engine::Text>();
  text.sizeDelta = Vec2(1000, 240);
  text.fontSize = 150;
  text.color = Color(0.05f, 0.08f, 0.2f, 1);
  text.SetText("SKYFOLD");
  Render("text");
  const engine::Rect r = text.ScreenRect();
  int inked = 0, outside = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      const Pixel p = At(float(x), float(y));
      const bool ink = p.r < 60 && p.g < 60 && p.b < 100;
      if (!ink) continue;
      if (r.Contains(Vec2(x, y)))
        ++inked;
      else
        ++outside;
    }
  EXPECT_GT(inked, 400) << "the letters have ink";
  EXPECT_EQ(outside, 0) << "nothing is drawn outside the label";
}

TEST_F(RenderSmokeTest, APressedButtonIsDarker) {
  AddCamera();
  engine::GameObject& canvas = AddCanvas();
  engine::GameObject& o = world_->CreateObject("Button", &canvas);
  auto& image = o.AddComponent<engine::Image>();
  image.color = kYellow;
  image.sizeDelta = Vec2(500, 200);
  o.AddComponent<engine::Button>();
  Render();
  const Vec2 c = image.ScreenRect().Center();
  const Pixel normal = At(c.x, c.y);
  world_->GetInput().QueuePointerDown(0, c);
  world_->Tick(1.0f / 60);
  Render("pressed");
  const Pixel pressed = At(c.x, c.y);
  EXPECT_LT(pressed.r + pressed.g + pressed.b, normal.r + normal.g + normal.b - 60);
}

TEST_F(RenderSmokeTest, AScreenshotTwiceOfTheSameWorldIsTheSame) {
  AddCamera();
  AddBox(Vec3(0), kRed);
  Render();
  const std::vector<uint8_t> first = rgba_;
  Render();
  EXPECT_EQ(first, rgba_);
}

TEST_F(RenderSmokeTest, IconSpritesAreDrawnInTheImageColour) {
  if (!renderer_->Font()) GTEST_SKIP() << "no font installed";
  AddCamera();
  engine::GameObject& canvas = AddCanvas();
  size_t count = 0;
  const Icon* icons = Icons(count);
  for (size_t i = 0; i < count; ++i) {
    auto& image = world_->CreateObject(icons[i].name, &canvas).AddComponent<engine::Image>();
    image.sprite = icons[i].name;
    image.sizeDelta = Vec2(180, 180);
    image.anchoredPosition = Vec2(-360 + float(i % 4) * 240, 700 - float(i / 4) * 260);
    image.color = Color(0.08f, 0.12f, 0.25f, 1);
  }
  auto& frame = world_->CreateObject("Frame", &canvas).AddComponent<engine::Image>();
  frame.sprite = "BoughtBox";
  frame.sizeDelta = Vec2(400, 200);
  frame.anchoredPosition = Vec2(0, -800);
  frame.color = Color(1, 0.6f, 0.1f, 1);
  Render("icons");
  // The play triangle: ink at its middle, none at its top right corner.
  const engine::Rect play = world_->Find("Play")->GetComponent<engine::Image>()->ScreenRect();
  ExpectNear(At(play.Center().x, play.Center().y), Color(0.08f, 0.12f, 0.25f, 1), 6,
             "inside the icon");
  const Pixel corner = At(play.max.x - 4, play.max.y - 4);
  EXPECT_GT(corner.b, 150) << "outside the triangle is sky";
  // A frame is a band along its rect, open in the middle.
  const engine::Rect f = frame.ScreenRect();
  ExpectNear(At(f.Center().x, f.min.y + 3), frame.color, 10, "the frame's band");
  EXPECT_GT(At(f.Center().x, f.Center().y).b, 150) << "the frame's middle shows the sky";
}

// Trails, bursts, bolts, a see-through bubble and a world-space label, each
// where it should be; and one draw for all the ribbons and bolts together.
TEST_F(RenderSmokeTest, EffectsAreDrawnInTheWorld) {
  engine::Camera& cam = AddCamera(Vec3(0, 0, -12));
  // A trail from left to right along y = 4.
  engine::GameObject& plane = world_->CreateObject("Plane");
  auto& trail = plane.AddComponent<engine::TrailRenderer>();
  trail.width = 0.6f;
  trail.lifetime = 10;
  trail.color = Color(1, 1, 1, 1);
  for (int i = 0; i <= 10; ++i) {
    plane.SetPosition(Vec3(-4 + 0.8f * float(i), 4, 0));
    trail.Update(0.01 * i);
  }
  // A burst at the origin, a moment after it started.
  engine::GameObject& burst = world_->CreateObject("Burst");
  auto& ps = burst.AddComponent<engine::ParticleSystem>();
  ps.color = kYellow;
  ps.count = 40;
  ps.size = 0.35f;
  // A bolt down the right side.
  engine::GameObject& top = world_->CreateObject("BoltTop");
  top.SetPosition(Vec3(3.5f, 3, 0));
  engine::GameObject& bottom = world_->CreateObject("BoltEnd");
  bottom.SetPosition(Vec3(3.5f, -3, 0));
  auto& bolt = top.AddComponent<engine::LightningBolt>();
  bolt.end = &bottom;
  bolt.duration = 1;
  bolt.Trigger();
  // A blue bubble over a red box on the left.
  AddBox(Vec3(-3, -2, 1), kRed, 1.2f);
  engine::GameObject& bubble = world_->CreateObject("Bubble");
  bubble.SetPosition(Vec3(-3, -2, 0));
  auto& br = bubble.AddComponent<engine::Renderer>();
  br.mesh = engine::Icosphere(1.3f, 2);
  br.sharedMaterial = std::make_shared<engine::Material>();
  br.sharedMaterial->baseColor = Color(0.35f, 0.6f, 1, 0.35f);
  br.sharedMaterial->transparent = true;
  // The plus text, in the world below the burst.
  engine::GameObject& label = world_->CreateObject("PTextCanvas");
  label.SetPosition(Vec3(0, -4, 0));
  auto& wc = label.AddComponent<engine::Canvas>();
  wc.worldSpace = true;
  wc.sizeDelta = Vec2(400, 200);
  auto& plus = world_->CreateObject("PlusText", &label).AddComponent<engine::Text>();
  plus.anchorMin = Vec2(0);
  plus.anchorMax = Vec2(1);
  plus.sizeDelta = Vec2(0);
  plus.fontSize = 150;
  plus.color = Color(0.1f, 0.1f, 0.3f, 1);
  plus.SetText("+1");
  world_->Tick(0.1f);  // the burst flies out
  Render("effects");

  const Color sky = glm::mix(world_->Look().skyHorizon, world_->Look().skybox.baseColor, 0.5f);
  auto differsFromSky = [&](Vec3 p) {
    const Vec2 at = Project(cam, p);
    const Pixel px = At(at.x, at.y);
    return std::abs(px.r - sky.x * 255) + std::abs(px.g - sky.y * 255) +
               std::abs(px.b - sky.z * 255) >
           60;
  };
  EXPECT_TRUE(differsFromSky(Vec3(0, 4, 0))) << "the trail";
  EXPECT_TRUE(differsFromSky(Vec3(3.5f, 0, 0)) || differsFromSky(Vec3(3.6f, 0, 0))) << "the bolt";
  int yellow = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      const Pixel p = At(float(x), float(y));
      yellow += p.r > 150 && p.g > 120 && p.b < 90;
    }
  EXPECT_GT(yellow, 30) << "the burst's particles";
  // Through the bubble, the red box still shows, tinted.
  const Vec2 boxAt = Project(cam, Vec3(-3, -2, 0));
  const Pixel tinted = At(boxAt.x, boxAt.y);
  EXPECT_GT(tinted.r, 120);
  EXPECT_GT(tinted.b, 70);
  if (renderer_->Font()) {
    EXPECT_TRUE(differsFromSky(Vec3(0, -4, 0)) || differsFromSky(Vec3(0.2f, -4, 0)))
        << "the world-space text";
  }
  // Sky, opaque meshes (box; particles are another mesh), bubble, effects, world text.
  EXPECT_LE(renderer_->DrawCalls(), 6 + (renderer_->Font() ? 1 : 0));
}

// Puts the renderer's scale and samples back however the test ends.
struct ScaleGuard {
  GlRenderer& r;
  ~ScaleGuard() {
    r.SetRenderScale(1);
    r.SetMultisample(4);
  }
};

TEST_F(RenderSmokeTest, ASceneDrawnSmallerIsStretchedOverTheFrameUnderSharpUi) {
  ScaleGuard guard{*renderer_};
  const ScaleScene scene = AddScaleScene();
  engine::Camera& cam = scene.cam;
  engine::Image& panel = scene.panel;
  auto& text = world_->CreateObject("Title", &panel.Object()).AddComponent<engine::Text>();
  text.sizeDelta = Vec2(900, 300);
  text.fontSize = 120;
  text.color = Color(1, 1, 1, 1);
  text.SetText("SKYFOLD");
  const engine::Rect ui = panel.ScreenRect();
  const Vec2 centre = Project(cam, Vec3(0));

  // Edge pixels of the box along the row through its centre: neither the box
  // nor the sky.
  auto mixedEdge = [&] {
    int mixed = 0;
    for (int x = 0; x < kW; ++x) {
      const Pixel p = At(float(x), centre.y);
      const bool red = p.r > 200 && p.g < 110;
      const bool sky = p.b > 150 && p.r < 120;
      if (!red && !sky) ++mixed;
    }
    return mixed;
  };

  renderer_->SetMultisample(0);
  Render("scale-full");
  const std::vector<uint8_t> full = rgba_;
  const int fullMixed = mixedEdge();
  EXPECT_FLOAT_EQ(renderer_->RenderScale(), 1.0f);

  renderer_->SetRenderScale(0.5f);
  EXPECT_FLOAT_EQ(renderer_->RenderScale(), 0.5f);
  Render("scale-half");
  EXPECT_EQ(rgba_.size(), full.size()) << "the frame keeps its size";
  ExpectHue(At(centre.x, centre.y), kRed, "the box, stretched");
  ExpectNear(At(kW / 2, kH - 1), world_->Look().skybox.baseColor, 6, "sky top");
  ExpectNear(At(kW / 2, 0), world_->Look().skyHorizon, 6, "sky bottom");
  EXPECT_GT(mixedEdge(), fullMixed) << "the stretched box has soft edges";
  // The UI is drawn at the frame's size over the scene: the opaque panel and
  // its text come out pixel for pixel as at full size.
  int uiDiffer = 0, sceneDiffer = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = (size_t(kH - 1 - y) * kW + size_t(x)) * 4;
      const bool same = std::equal(&rgba_[i], &rgba_[i] + 3, &full[i]);
      if (ui.Contains(Vec2(float(x) + 0.5f, float(y) + 0.5f)))
        uiDiffer += same ? 0 : 1;
      else
        sceneDiffer += same ? 0 : 1;
    }
  EXPECT_EQ(uiDiffer, 0) << "UI pixels that changed with the scene's scale";
  EXPECT_GT(sceneDiffer, 0) << "the scene really was drawn smaller";

  // Multisampled and smaller: resolved at the small size, then stretched.
  renderer_->SetMultisample(4);
  Render("scale-half-msaa");
  ExpectHue(At(centre.x, centre.y), kRed, "the box, multisampled and stretched");
  EXPECT_EQ(rgba_.size(), full.size());

  // Out of range: held to a quarter and to the full size.
  renderer_->SetRenderScale(0.01f);
  EXPECT_FLOAT_EQ(renderer_->RenderScale(), 0.25f);
  renderer_->SetRenderScale(3);
  EXPECT_FLOAT_EQ(renderer_->RenderScale(), 1.0f);
  renderer_->SetRenderScale(std::nanf(""));
  EXPECT_FLOAT_EQ(renderer_->RenderScale(), 1.0f);
}

TEST_F(RenderSmokeTest, MultisamplingSoftensEdgesAtFullSize) {
  ScaleGuard guard{*renderer_};
  renderer_->SetMultisample(4);
  if (renderer_->Multisample() == 0) GTEST_SKIP() << "this context offers no multisampling";
  world_->Look().skybox.baseColor = Color(0.2f, 0.4f, 0.9f, 1);
  world_->Look().skyHorizon = Color(0.2f, 0.4f, 0.9f, 1);
  engine::Camera& cam = AddCamera();
  // Turned, so its outline runs slantwise across the pixel grid.
  AddBox(Vec3(0), kRed, 3).Object().SetRotation(engine::EulerDeg(0, 0, 30));
  const Vec2 centre = Project(cam, Vec3(0));
  // Pixels on a few rows through the box that are neither box nor sky.
  auto mixed = [&] {
    int n = 0;
    for (float dy = -40; dy <= 40; dy += 20)
      for (int x = 0; x < kW; ++x) {
        const Pixel p = At(float(x), centre.y + dy);
        const bool red = p.r > 200 && p.g < 110, sky = p.b > 200 && p.r < 70;
        n += !red && !sky;
      }
    return n;
  };
  renderer_->SetMultisample(0);
  Render("edges-hard");
  const int hard = mixed();
  renderer_->SetMultisample(4);
  Render("edges-soft");
  EXPECT_GE(mixed(), hard + 6) << "edge pixels with 4 samples against none (" << hard << ")";
  ExpectHue(At(centre.x, centre.y), kRed, "the box itself");
}

// For a display that stretches the small frame itself: the whole frame, UI
// and all, comes back at the small size in the window's byte order, and a
// screenshot still shows the full-size frame.
TEST_F(RenderSmokeTest, ASmallFrameReadBackHoldsSceneAndUiAtItsOwnSize) {
  if (window_->IsEs()) GTEST_SKIP() << "read back only on desktop GL";
  ScaleGuard guard{*renderer_};
  const ScaleScene scene = AddScaleScene();
  engine::Camera& cam = scene.cam;
  engine::Image& panel = scene.panel;
  const engine::Rect ui = panel.ScreenRect();
  const Vec2 centre = Project(cam, Vec3(0));

  renderer_->SetMultisample(0);
  renderer_->SetReadBackScaled(true);
  renderer_->Draw(*world_, kW, kH);
  EXPECT_EQ(renderer_->ReadBack().width, 0) << "a full-size frame goes to the window";

  renderer_->SetRenderScale(0.5f);
  for (int i = 0; i < 2; ++i) renderer_->Draw(*world_, kW, kH);  // the first is full size
  const GlRenderer::SmallFrame f = renderer_->ReadBack();
  ASSERT_EQ(f.width, kW / 2);
  ASSERT_EQ(f.height, kH / 2);
  // At (x, y) of the full frame, y from the bottom, as rows read back run.
  auto at = [&](float x, float y) {
    const int ix = std::clamp(int(x / 2), 0, f.width - 1),
              iy = std::clamp(int(y / 2), 0, f.height - 1);
    const uint8_t* p = f.bgra + (size_t(iy) * size_t(f.width) + size_t(ix)) * 4;
    return Pixel{p[2], p[1], p[0]};
  };
  ExpectHue(at(centre.x, centre.y), kRed, "the box");
  ExpectNear(at(kW / 2, kH - 1), world_->Look().skybox.baseColor, 6, "sky top");
  ExpectNear(at(kW / 2, 0), world_->Look().skyHorizon, 6, "sky bottom");
  const Vec2 middle = (ui.min + ui.max) * 0.5f;
  ExpectNear(at(middle.x, middle.y), panel.color, 6, "the UI, drawn small too");

  const long before = alloc::Allocations();
  for (int i = 0; i < 5; ++i) renderer_->Draw(*world_, kW, kH);
  EXPECT_EQ(alloc::Allocations() - before, 0) << "a steady read-back frame allocates";

  const std::string file = ::testing::TempDir() + "readback-screenshot.png";
  std::ostringstream out;
  EXPECT_EQ(Screenshot(*renderer_, *world_, kW, kH, file, out), "");
  EXPECT_NE(out.str().find("\"width\":540"), std::string::npos) << out.str();
  EXPECT_TRUE(renderer_->ReadBackScaled()) << "the screenshot left the window's choice alone";
  std::remove(file.c_str());
}

TEST_F(RenderSmokeTest, AScaledSteadyFrameAllocatesNothing) {
  ScaleGuard guard{*renderer_};
  renderer_->SetRenderScale(0.5f);
  AddCamera(Vec3(0, 0, -20));
  for (int i = 0; i < 20; ++i) AddBox(Vec3(float(i % 5) - 2, float(i / 5) - 2, 0), kBlue, 0.5f);
  engine::GameObject& canvas = AddCanvas();
  world_->CreateObject("Score", &canvas).AddComponent<engine::Text>().SetText("12");
  for (int i = 0; i < 3; ++i) renderer_->Draw(*world_, kW, kH);
  const long before = alloc::Allocations();
  for (int i = 0; i < 10; ++i) renderer_->Draw(*world_, kW, kH);
  EXPECT_EQ(alloc::Allocations() - before, 0);
}

TEST_F(RenderSmokeTest, ASteadyFrameAllocatesNothing) {
  AddCamera(Vec3(0, 0, -20));
  for (int i = 0; i < 50; ++i)
    AddBox(Vec3(float(i % 10) - 5, float(i / 10) - 2, 0), i % 2 ? kRed : kBlue, 0.5f);
  engine::GameObject& plane = world_->CreateObject("Plane");
  auto& trail = plane.AddComponent<engine::TrailRenderer>();
  trail.lifetime = 100;
  auto& ps = world_->CreateObject("Burst").AddComponent<engine::ParticleSystem>();
  ps.loop = true;
  engine::GameObject& canvas = AddCanvas();
  auto& text = world_->CreateObject("Score", &canvas).AddComponent<engine::Text>();
  text.SetText("<color=#ff0000>12</color> points\nand more");
  auto& bar = world_->CreateObject("Bar", &canvas).AddComponent<engine::Slider>();
  bar.SetValue(0.4f);
  auto& icon = world_->CreateObject("Icon", &canvas).AddComponent<engine::Image>();
  icon.sprite = "AudioOn";
  for (int i = 0; i < 5; ++i) {
    plane.SetPosition(Vec3(float(i), 0, 0));
    trail.Update(0.01 * i);
    renderer_->Draw(*world_, kW, kH);
  }
  const long before = alloc::Allocations();
  for (int i = 0; i < 10; ++i) {
    plane.SetPosition(Vec3(float(i % 5), 0.1f * float(i), 0));
    renderer_->Draw(*world_, kW, kH);
  }
  EXPECT_EQ(alloc::Allocations() - before, 0);
}

}  // namespace
}  // namespace render
