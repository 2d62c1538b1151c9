/*
 * Checks the UI layer of the engine from the outside: where anchored rectangles land on screen, in
 * which order elements are collected for drawing, and how buttons, sliders, texts and their
 * reflected fields behave. Each test builds its own World, creates objects with a canvas or widget
 * component, sets layout fields directly and then reads the result back. No Tick is run here, so
 * the results must be available straight after the setters. Rectangles are in pixels with y
 * pointing up, which is why an element pinned to the top has the large y values.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/Reflect.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
namespace {

// Compares the four edges with a tolerance of a thousandth of a pixel, because some expected
// values are thirds that floats cannot hold exactly. The failure text names the screen and
// element, since the same helper is called in a loop.
void ExpectRect(const Rect& r, float x0, float y0, float x1, float y1, const std::string& what) {
  EXPECT_NEAR(r.min.x, x0, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, y0, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, x1, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, y1, 1e-3f) << what;
}

// Creates a named child and returns its component rather than its object, so a test can set layout
// fields at once. T cannot be deduced from the arguments: a plain call gives an Image, other
// widgets are named explicitly.
template <class T = Image>
T& Element(World& w, const char* name, GameObject* parent) {
  return w.CreateObject(name, parent).AddComponent<T>();
}

// The layouts a portrait game uses, on the screens it must fit. The canvas
// scale is min(w / 1080, h / 1920): the whole reference area stays on screen.
TEST(UILayoutTest, AnchorsPivotsAndScaleAcrossAspectRatios) {
  struct Screen {
    float w, h, scale;
    float centered[4], topLeft[4], bottomStrip[4], inset[4], bottomRight[4];
  };
  const float t = 1.0f / 3.0f;  // thirds, from the 720 x 1600 scale of 2/3
  // Each array is {x0, y0, x1, y1}. On 540 x 960 the scale is min(540 / 1080, 960 / 1920) = 0.5,
  // so the 200 x 100 element becomes 100 x 50 around the screen centre (270, 480): 220 to 320
  // across and 455 to 505 up.
  const Screen screens[] = {
      {540,
       960,
       0.5f,
       {220, 455, 320, 505},
       {10, 920, 60, 945},
       {10, 5, 530, 55},
       {225, 460, 315, 500},
       {510, 5, 535, 30}},
      {1080,
       1920,
       1,
       {440, 910, 640, 1010},
       {20, 1840, 120, 1890},
       {20, 10, 1060, 110},
       {450, 920, 630, 1000},
       {1020, 10, 1070, 60}},
      // Wider than the reference: height decides, so the sides get extra room.
      {1200,
       1920,
       1,
       {500, 910, 700, 1010},
       {20, 1840, 120, 1890},
       {20, 10, 1180, 110},
       {510, 920, 690, 1000},
       {1140, 10, 1190, 60}},
      // Taller than the reference: width decides.
      {720,
       1600,
       2 * t,
       {293 + t, 766 + 2 * t, 426 + 2 * t, 833 + t},
       {13 + t, 1546 + 2 * t, 80, 1580},
       {13 + t, 6 + 2 * t, 706 + 2 * t, 73 + t},
       {300, 773 + t, 420, 826 + 2 * t},
       {680, 6 + 2 * t, 713 + t, 40}},
  };
  for (const Screen& s : screens) {
    World w;
    // The size is set before any rectangle is read, because both the canvas scale and the root
    // rectangle come from it.
    w.GetInput().SetScreenSize({s.w, s.h});
    GameObject& root = w.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    const std::string at = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));

    Image& full = Element(w, "Full", &root);  // stretched over the screen
    full.anchorMin = Vec2(0);
    full.anchorMax = Vec2(1);
    full.sizeDelta = Vec2(0);

    Image& centered = Element(w, "Centered", &root);  // 200 x 100 in the middle
    centered.sizeDelta = {200, 100};

    Image& topLeft = Element(w, "TopLeft", &root);  // pinned to the top-left corner
    // Equal anchors make a point, so sizeDelta is the plain size. At scale 0.5 the anchor is (0,
    // 960), the offset (20, -30) puts the pivot at (10, 945), and a 50 x 25 box hanging from its
    // top-left pivot covers y 920 to 945.
    topLeft.anchorMin = topLeft.anchorMax = {0, 1};
    topLeft.pivot = {0, 1};
    topLeft.anchoredPosition = {20, -30};
    topLeft.sizeDelta = {100, 50};

    Image& strip = Element(w, "Strip", &root);  // full width less 20 a side, 100 tall, 10 up
    strip.anchorMin = {0, 0};
    strip.anchorMax = {1, 0};
    strip.pivot = {0.5f, 0};
    strip.anchoredPosition = {0, 10};
    // Where the anchors differ on an axis, sizeDelta is added to the span between them. On the
    // 1200 wide screen that gives 1200 - 40 = 1160 pixels, from 20 to 1180, while the height is
    // simply 100 because both y anchors are 0.
    strip.sizeDelta = {-40, 100};

    // Its anchors refer to the parent's rectangle and not to the screen. At scale 0.5 the parent
    // is 100 x 50, and -20 scales to -10 on each axis, leaving 90 x 40.
    Image& inset = Element(w, "Inset", &centered.Object());  // 10 in from its parent's edges
    inset.anchorMin = Vec2(0);
    inset.anchorMax = Vec2(1);
    inset.sizeDelta = {-20, -20};

    Image& corner = Element(w, "Corner", &root);  // pivot at its own bottom-right corner
    corner.anchorMin = corner.anchorMax = {1, 0};
    corner.pivot = {1, 0};
    corner.anchoredPosition = {-10, 10};
    corner.sizeDelta = {50, 50};

    EXPECT_NEAR(canvas.CanvasScale(), s.scale, 1e-6f) << at;
    // An element nested two levels down must report the same scale as the canvas; the scale is not
    // applied again at each level.
    EXPECT_NEAR(inset.CanvasScale(), s.scale, 1e-6f) << at;
    ExpectRect(canvas.ScreenRect(), 0, 0, s.w, s.h, at + " canvas");
    ExpectRect(full.ScreenRect(), 0, 0, s.w, s.h, at + " full");
    auto expect = [&](const UIElement& e, const float(&r)[4], const char* what) {
      ExpectRect(e.ScreenRect(), r[0], r[1], r[2], r[3], at + " " + what);
    };
    expect(centered, s.centered, "centered");
    expect(topLeft, s.topLeft, "top left");
    expect(strip, s.bottomStrip, "bottom strip");
    expect(inset, s.inset, "inset");
    expect(corner, s.bottomRight, "bottom right");
  }
}

// With no canvas above it an element is laid out against the screen at scale 1. A 540 x 960 canvas
// would have scaled by 0.5, but here 100 x 100 stays 100 x 100 around (270, 480), giving 220 to
// 320 and 430 to 530.
TEST(UILayoutTest, ElementOutsideAnyCanvasUsesScreenPixels) {
  World w;
  w.GetInput().SetScreenSize({540, 960});
  Image& loose = w.CreateObject("Loose").AddComponent<Image>();
  loose.sizeDelta = {100, 100};
  EXPECT_EQ(loose.GetCanvas(), nullptr);
  EXPECT_FLOAT_EQ(loose.CanvasScale(), 1);
  ExpectRect(loose.ScreenRect(), 220, 430, 320, 530, "loose");
}

// A world space canvas ignores the screen size: its rectangle is its own sizeDelta centred on the
// origin, so 400 x 200 runs from -200 to 200 and from -100 to 100. Children are placed inside that
// rectangle, also unscaled.
TEST(UILayoutTest, WorldSpaceCanvasIsItsOwnUnscaledRect) {
  World w;
  w.GetInput().SetScreenSize({540, 960});
  GameObject& root = w.CreateObject("PTextCanvas");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.worldSpace = true;
  canvas.sizeDelta = {400, 200};
  Text& label = Element<Text>(w, "PlusText", &root);
  label.sizeDelta = {100, 50};
  EXPECT_FLOAT_EQ(label.CanvasScale(), 1);
  ExpectRect(canvas.ScreenRect(), -200, -100, 200, 100, "world canvas");
  ExpectRect(label.ScreenRect(), -50, -25, 50, 25, "label");
}

// The expected list pins down several rules at once: lower sort orders come first, equal ones keep
// creation order, and a parent comes before its children. The canvas with order 5 is created first
// on purpose, so creation order alone would give the wrong result.
TEST(CollectUITest, CanvasesBySortOrderThenTreesDepthFirst) {
  World w;
  GameObject& top = w.CreateObject("TopCanvas");
  top.AddComponent<Canvas>().sortOrder = 5;
  Image& popup = Element(w, "Popup", &top);

  GameObject& main = w.CreateObject("MainCanvas");
  main.AddComponent<Canvas>();
  Image& panel = Element(w, "Panel", &main);
  Text& title = Element<Text>(w, "Title", &panel.Object());
  Button& play = Element<Button>(w, "Play", &panel.Object());
  Image& hidden = Element(w, "Hidden", &panel.Object());
  Element<Text>(w, "UnderHidden", &hidden.Object());
  // Deactivating the object removes its whole subtree, so UnderHidden is missing from the list as
  // well.
  hidden.Object().SetActive(false);
  Image& disabled = Element(w, "Disabled", &main);
  // Disabling only the component drops this one element; its object is still active, so
  // ChildOfDisabled is still collected.
  disabled.SetEnabled(false);
  Text& disabledChild = Element<Text>(w, "ChildOfDisabled", &disabled.Object());
  Image& footer = Element(w, "Footer", &main);

  GameObject& same = w.CreateObject("SameOrderCanvas");  // created later, same order as MainCanvas
  same.AddComponent<Canvas>();
  Image& hud = Element(w, "Hud", &same);

  GameObject& off = w.CreateObject("OffCanvas");
  // A disabled canvas takes everything under it out of the list, unlike a disabled element inside
  // a canvas.
  off.AddComponent<Canvas>().SetEnabled(false);
  Element(w, "NotDrawn", &off);

  std::vector<UIElement*> order;
  CollectUI(w, order);
  std::vector<std::string> names;
  for (UIElement* e : order) names.push_back(e->Object().Name());
  const std::vector<std::string> expected = {"MainCanvas",      "Panel",  "Title",           "Play",
                                             "ChildOfDisabled", "Footer", "SameOrderCanvas", "Hud",
                                             "TopCanvas",       "Popup"};
  EXPECT_EQ(names, expected);
  (void)popup, (void)title, (void)play, (void)disabledChild, (void)footer, (void)hud;

  // The vector still holds the first pass here. The same size afterwards shows that CollectUI
  // replaces the contents instead of appending, and the same data pointer shows that it keeps the
  // caller's capacity.
  order.reserve(64);
  const auto* data = order.data();
  CollectUI(w, order);
  EXPECT_EQ(order.data(), data) << "a second pass reuses the buffer";
  EXPECT_EQ(order.size(), expected.size());
}

TEST(ButtonTest, ClickRunsBoundOperationsInOrderWhenInteractable) {
  World w;
  Button& b = w.CreateObject("PlayButton").AddComponent<Button>();
  std::string calls;
  b.onClick.push_back([&] { calls += '1'; });
  b.onClick.push_back([&] {
    calls += '2';
    b.Object().SetActive(false);
  });  // hides its own panel
  b.onClick.push_back([&] { calls += '3'; });
  b.Click();
  EXPECT_EQ(calls, "123") << "hiding the panel does not cut the list short";

  calls.clear();
  b.interactable = false;
  b.Click();
  EXPECT_EQ(calls, "");
}

// Values outside the range stop at the nearer end, and NaN becomes the minimum. NaN needs its own
// case because every ordered comparison with it is false, so an ordinary clamp could let it
// through. Normalized is the position within the range: 5 of 0 to 20 is 0.25.
TEST(SliderTest, SetValueClamps) {
  World w;
  Slider& s = w.CreateObject("StageBar").AddComponent<Slider>();
  s.minValue = 0;
  s.maxValue = 20;
  struct Case {
    float in, out;
  };
  for (const Case c : {Case{5, 5}, Case{-1, 0}, Case{25, 20}, Case{20, 20}, Case{NAN, 0}}) {
    s.SetValue(c.in);
    EXPECT_FLOAT_EQ(s.Value(), c.out) << c.in;
  }
  s.SetValue(5);
  EXPECT_FLOAT_EQ(s.Normalized(), 0.25f);
}

TEST(TextTest, SetIntFormatsIntoTheExistingBuffer) {
  World w;
  Text& t = w.CreateObject("ScoreText").AddComponent<Text>();
  // The text must be too long for the string's inline storage, so that data() points at a heap
  // buffer with room for the longest number, the 20 characters of LLONG_MIN.
  t.SetText("a label long enough to be on the heap");
  const char* buffer = t.GetText().data();
  // LLONG_MIN is included because its magnitude does not fit in a long long: formatting by
  // negating first would overflow.
  for (const auto& [v, s] :
       std::vector<std::pair<long long, std::string>>{{0, "0"},
                                                      {42, "42"},
                                                      {-7, "-7"},
                                                      {LLONG_MAX, "9223372036854775807"},
                                                      {LLONG_MIN, "-9223372036854775808"}}) {
    t.SetInt(v);
    EXPECT_EQ(t.GetText(), s);
  }
  EXPECT_EQ(t.GetText().data(), buffer) << "no new allocation";
}

// Reads and writes components by field name through a FieldTable. A setter returns whether it
// accepted the value, and an operation takes its arguments as strings and returns an empty string
// on success.
TEST(UIReflectTest, ConsoleFields) {
  World w;
  Text& text = w.CreateObject("Label").AddComponent<Text>();
  FieldTable tt;
  text.Reflect(tt);
  ASSERT_NE(tt.FindField("text"), nullptr);
  EXPECT_TRUE(tt.FindField("text")->set(Json("Fever!")));
  EXPECT_EQ(text.GetText(), "Fever!");

  Slider& slider = w.CreateObject("Bar").AddComponent<Slider>();
  FieldTable st;
  slider.Reflect(st);
  ASSERT_NE(st.FindField("maxValue"), nullptr);
  EXPECT_TRUE(st.FindField("maxValue")->set(Json(10)));
  EXPECT_FLOAT_EQ(slider.maxValue, 10);
  // The value field can be read but not written, so a caller cannot get round the clamp. The
  // operation can: 50 is accepted and stored as 10, the maxValue set just above.
  EXPECT_FALSE(st.FindField("value")->set(Json(50))) << "value goes through SetValue";
  EXPECT_EQ(st.FindOp("SetValue")->call({"50"}), "");
  EXPECT_FLOAT_EQ(st.FindField("value")->get().get<float>(), 10);
  ASSERT_NE(st.FindField("minValue"), nullptr);

  Button& button = w.CreateObject("Btn").AddComponent<Button>();
  FieldTable bt;
  button.Reflect(bt);
  EXPECT_TRUE(bt.FindField("interactable")->set(Json(false)));
  EXPECT_FALSE(button.interactable);
}

// Adding a UI component enters it in the world's list in the order of adding. Destroying the
// object outside a Tick removes its entries at once, before the next line reads the list.
TEST(UIElementTest, RegistryFollowsTheComponent) {
  World w;
  GameObject& o = w.CreateObject("Panel");
  Image& i = o.AddComponent<Image>();
  Text& t = o.AddComponent<Text>();
  EXPECT_EQ(w.uiElements, (std::vector<UIElement*>{&i, &t}));
  w.Destroy(o);
  EXPECT_TRUE(w.uiElements.empty());
}

}  // namespace
}  // namespace engine
