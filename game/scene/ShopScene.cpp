// The shop as the player meets it. The shop screen is drawn over the shop
// camera's view of a little stage far from the tower, where the plane models
// turn; the cards on the screen are see-through so the models show. Choosing a
// background leaves the shop screen for the live game view with a small bar
// of buy, apply and back.
//
// Names: objects are named after the fields that point at them, list entries
// after their field in the singular with their index ("PlaneButton3",
// "ColorButtonOutline2"), controls after what they do.

#include "game/scene/ShopScene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/art/PlaneTextures.h"
#include "game/art/Shapes.h"
#include "game/art/Skies.h"
#include "game/art/Sounds.h"
#include "game/core/GameManager.h"
#include "game/menus/RunTally.h"
#include "game/menus/UINavigation.h"
#include "game/player/PlaneSwitch.h"
#include "game/ui/UIKit.h"
#include "game/shop/ButtonResizer.h"
#include "game/shop/MarketPlaceUI.h"
#include "game/shop/MarketplaceReminder.h"
#include "game/shop/ShopStage.h"
#include "game/shop/ShopTabs.h"
#include "game/shop/SkyboxChanger.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr int kPlaneCount = 6;
// Far from the tower and beyond the game camera's far clip, so the two views
// never see each other's objects.
constexpr Vec3 kStage{1000, 0, 0};
constexpr float kStageFov = 40;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kHeaderShade{0.05f, 0.07f, 0.16f, 0.55f};
constexpr Color kGold{1.0f, 0.8f, 0.25f, 1};
constexpr Color kGoldPressed{0.9f, 0.68f, 0.15f, 1};
constexpr Color kApply{0.35f, 0.85f, 0.5f, 1};
constexpr Color kApplyPressed{0.25f, 0.7f, 0.4f, 1};
constexpr Color kTab{1, 1, 1, 0.85f};
// The shop's pills: gold to buy, green to apply, pale tabs. A buy the
// crystals do not cover turns a pale grey its ink still reads on, on any sky.
constexpr ButtonStyle kBuyPill{kGold, kGoldPressed, {0.8f, 0.81f, 0.85f, 0.95f}};
constexpr ButtonStyle kApplyPill{kApply, kApplyPressed};
constexpr ButtonStyle kTabPill{kTab, kWhite};
constexpr LabelStyle kPillLabel{.fontSize = 64, .color = kInk};
constexpr LabelStyle kTabLabel{.fontSize = 38, .color = kInk};
constexpr Color kWrightWood{0.82f, 0.7f, 0.52f, 1};

// The plane and sky lists fill the height between the tabs and the buy bar,
// so a tall phone's lower half holds cards too: a card spans its row's share
// of that height (on the reference 9:16 screen, the cards' old size).
struct ListLayout {
  float top;     // reference pixels from the screen's top edge to the list
  float bottom;  // and from its bottom edge
  int rows;
  int columns;
  float columnStep;  // between card centres
  float width;       // of a card
  float gap;         // between rows
};
constexpr ListLayout kPlaneList{.top = 380, .bottom = 280, .rows = 3, .columns = 2,
                                .columnStep = 500, .width = 460, .gap = 20};
constexpr ListLayout kSkyList{.top = 410, .bottom = 350, .rows = 2, .columns = 3,
                              .columnStep = 340, .width = 300, .gap = 60};

constexpr std::array<const char*, kPlaneCount> kPlaneNames = {
    "Paper Plane", "Dart", "Glider", "Swift", "Stunt", "Wright Flyer"};

// Top-centre anchored rect: x from the centre, y down from the top edge.
constexpr UIRect Top(float x, float y, Vec2 size) {
  return {.anchorMin = Vec2(0.5f, 1), .anchorMax = Vec2(0.5f, 1), .position = Vec2(x, -y),
          .size = size};
}
// Bottom-centre anchored rect: y up from the bottom edge.
constexpr UIRect Bottom(float x, float y, Vec2 size) {
  return {.anchorMin = Vec2(0.5f, 0), .anchorMax = Vec2(0.5f, 0), .position = Vec2(x, y),
          .size = size};
}
// The list's area: the screen less the list's top and bottom margins.
UIRect ListArea(const ListLayout& l) {
  return {.anchorMin = Vec2(0),
          .anchorMax = Vec2(1),
          .position = Vec2(0, (l.bottom - l.top) * 0.5f),
          .size = Vec2(0, -(l.top + l.bottom))};
}
// Card n of a list, row by row, in a list area.
UIRect ListCard(const ListLayout& l, int n) {
  const int row = n / l.columns, column = n % l.columns;
  const float x = (float(column) - float(l.columns - 1) * 0.5f) * l.columnStep;
  const float rows = float(l.rows);
  return {.anchorMin = Vec2(0.5f, 1 - float(row + 1) / rows),
          .anchorMax = Vec2(0.5f, 1 - float(row) / rows),
          .position = Vec2(x, 0),
          .size = Vec2(l.width, -l.gap)};
}
// Fills the parent and reaches `grow` reference pixels beyond it on every side.
constexpr UIRect Around(float grow) {
  return {.anchorMin = Vec2(0), .anchorMax = Vec2(1), .size = Vec2(grow * 2)};
}
// A strip across the bottom of its parent, `y` up from the bottom edge, its
// width the parent's plus `widthDelta` (negative: short of both sides).
constexpr UIRect BottomStrip(float y, float widthDelta, float height) {
  return {.anchorMin = Vec2(0, 0),
          .anchorMax = Vec2(1, 0),
          .pivot = Vec2(0.5f, 0),
          .position = Vec2(0, y),
          .size = Vec2(widthDelta, height)};
}

// The header bar: Back at its left, the crystals and their icon at its
// right, and under it the note of a refused purchase.
struct ShopHeaderLayout {
  UIRect bar{.anchorMin = Vec2(0, 1), .anchorMax = Vec2(1, 1), .pivot = Vec2(0.5f, 1),
             .size = Vec2(0, 200)};
  UIRect back{.anchorMin = Vec2(0, 0.5f), .anchorMax = Vec2(0, 0.5f), .position = Vec2(110, 0),
              .size = Vec2(140, 140)};
  UIRect crystals{.anchorMin = Vec2(1, 0.5f), .anchorMax = Vec2(1, 0.5f), .pivot = Vec2(1, 0.5f),
                  .position = Vec2(-150, 0), .size = Vec2(320, 100)};
  UIRect crystalIcon{.anchorMin = Vec2(1, 0.5f), .anchorMax = Vec2(1, 0.5f),
                     .position = Vec2(-90, 0), .size = Vec2(80, 80)};
  UIRect purchaseRefused{.anchorMin = Vec2(0.5f, 1), .anchorMax = Vec2(0.5f, 1),
                         .pivot = Vec2(0.5f, 1), .position = Vec2(0, -210),
                         .size = Vec2(1000, 80)};
};
constexpr ShopHeaderLayout kShopHeader{};

// The tabs between the planes and the skies, in their frame under the header.
struct ShopTabsLayout {
  UIRect outline = Top(0, 285, Vec2(760, 110));
  UIRect planes = Top(-180, 285, Vec2(325, 55));
  UIRect skies = Top(180, 285, Vec2(270, 40));
};
constexpr ShopTabsLayout kShopTabs{};

// A plane's card (its name, its price, the second tap's offer) and the buy
// bar under the list.
struct PlaneCardLayout {
  UIRect name = BottomStrip(24, -60, 70);
  UIRect price{.anchorMin = Vec2(0, 1), .anchorMax = Vec2(0, 1), .pivot = Vec2(0, 1),
               .position = Vec2(30, -24), .size = Vec2(140, 70)};
  UIRect offer = BottomStrip(90, -40, 90);  // its shade and its words alike
  UIRect buy = Bottom(-60, 150, Vec2(520, 150));
  UIRect buyPrice = Bottom(320, 150, Vec2(180, 90));
};
constexpr PlaneCardLayout kPlaneCard{};

// A plane's colours and textures: the preview, the two tabs, the swatches'
// rows and the buy or apply pill.
struct CustomisationLayout {
  UIRect preview = Top(0, 620, Vec2(760, 560));
  UIRect colours = Top(-180, 990, Vec2(220, 40));
  UIRect textures = Top(180, 990, Vec2(325, 55));
  UIRect price = Bottom(-30, 420, Vec2(220, 90));
  float swatchStep = 200;  // between swatches, across and down
  Vec2 swatch{150, 150};
  float swatchOutline = 14;  // how far the frame reaches beyond a swatch
  float colourTop = 1130;
  int coloursPerRow = 5;
  float textureTop = 1110;
  int texturesPerRow = 4;
  UIRect buy = Bottom(0, 240, Vec2(480, 150));  // and Apply in its place
};
constexpr CustomisationLayout kCustomisation{};

// A sky's card: its frame, its name and its price.
struct SkyCardLayout {
  float outline = 10;
  UIRect name = BottomStrip(24, -16, 70);
  UIRect price{.anchorMin = Vec2(0.5f, 1), .anchorMax = Vec2(0.5f, 1), .pivot = Vec2(0.5f, 1),
               .position = Vec2(-25, -24), .size = Vec2(140, 70)};
};
constexpr SkyCardLayout kSkyCard{};

// The bar over the game while a sky is previewed: the crystals at the top
// right, the price, Buy or Apply, and Back.
struct SkyPreviewLayout {
  UIRect shade = BottomStrip(0, 0, 420);
  UIRect crystals{.anchorMin = Vec2(1, 1), .anchorMax = Vec2(1, 1), .pivot = Vec2(1, 1),
                  .position = Vec2(-150, -65), .size = Vec2(240, 90)};
  UIRect crystalIcon{.anchorMin = Vec2(1, 1), .anchorMax = Vec2(1, 1), .pivot = Vec2(0.5f, 1),
                     .position = Vec2(-90, -70), .size = Vec2(80, 80)};
  UIRect price = Bottom(-40, 300, Vec2(200, 90));
  UIRect priceIcon = Bottom(110, 300, Vec2(80, 80));
  UIRect buy = Bottom(120, 140, Vec2(480, 150));  // and Apply in its place
  UIRect back = Bottom(-330, 140, Vec2(150, 150));
};
constexpr SkyPreviewLayout kSkyPreview{};

// The menu's way into the shop, in a row of its own under the services' pair.
struct ShopButtonLayout {
  UIRect button{.anchorMin = Vec2(0.5f, 0.055f), .anchorMax = Vec2(0.5f, 0.055f),
                .size = Vec2(440, 130)};
  UIRect icon{.anchorMin = Vec2(0, 0.5f), .anchorMax = Vec2(0, 0.5f), .position = Vec2(75, 0),
              .size = Vec2(95, 95)};
};
constexpr ShopButtonLayout kShopButton{};

engine::Image& Decor(engine::World& world, std::string name, GameObject& parent, const UIRect& rect,
                     Color colour, std::string sprite = {}) {
  return MakeIcon(world, std::move(name), parent, rect, sprite, colour);
}

// A see-through white card: a plane or a sky behind it still shows.
engine::TextureRef CardTexture() {
  // Two by two pixels of four bytes make 16, so i visits 0, 4, 8 and 12. Each pixel is white with
  // alpha 60 of 255, about 0.24; being uniform, the texture can be stretched over a card without
  // showing its pixels.
  std::vector<uint8_t> rgba(2 * 2 * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    rgba[i + 3] = 60;
  }
  return engine::MakeTexture("ShopCard", 2, 2, std::move(rgba));
}

// The "ColorBoxFade" of a colour or texture button: its frame blinks in.
engine::Animator& AddFade(GameObject& button, GameObject& outline) {
  // The animator is on the button while the alpha track names the frame as its target, so only the
  // frame goes from 0.2 to 1 in 0.3 s and the swatch stays as it is.
  auto& anim = button.AddComponent<engine::Animator>();
  anim.AddBool("Default", true);
  engine::AnimState& fade = anim.AddState("ColorBoxFade", 0.3f);
  fade.tracks.push_back(
      {.kind = engine::AnimTrack::Kind::Alpha, .target = &outline, .keys = {{0, Vec4(0.2f)}, {0.3f, Vec4(1)}}});
  return anim;
}

engine::Image& CrystalIcon(engine::World& world, std::string name, GameObject& parent,
                           const UIRect& rect) {
  return MakeIcon(world, std::move(name), parent, rect, "Crystal", kCrystalTint);
}

engine::MaterialRef CopyMaterial(const engine::Material& m, std::string name) {
  auto copy = std::make_shared<engine::Material>(m);
  copy->name = std::move(name);
  return copy;
}

// A model of plane n on the shop stage: its shape, or the Wright Flyer's parts.
GameObject& PlaneModel(engine::World& world, std::string name, int n,
                       const std::vector<engine::MeshRef>& shapes, engine::MaterialRef colour,
                       engine::MaterialRef wood, engine::Renderer*& main) {
  // The returned object is the root of the model, and main comes back as the renderer that carries
  // the plane's colour. The root is made at world level, not under the shop screen, so hiding the
  // screen does not switch it off.
  GameObject& o = world.CreateObject(std::move(name));
  o.SetPosition(kStage);
  main = &o.AddComponent<engine::Renderer>();
  main->sharedMaterial = std::move(colour);
  if (n < kPaperPlaneShapes) {
    main->mesh = shapes[size_t(n)];
    return o;
  }
  // The first part with zero offset becomes the root's own mesh and wears the given colour; the
  // others become children at their offsets in wood. first is cleared only once such a part is
  // found, so a second part with zero offset becomes a wood child as well.
  bool first = true;
  for (const MeshPart& part : WrightFlyerParts()) {
    if (first && part.offset == Vec3(0)) {
      main->mesh = part.mesh;
      first = false;
      continue;
    }
    GameObject& piece = world.CreateObject(o.Name() + part.name, &o);
    piece.SetLocalPosition(part.offset);
    auto& r = piece.AddComponent<engine::Renderer>();
    r.mesh = part.mesh;
    r.sharedMaterial = wood;
  }
  return o;
}

// The larger of width and depth, with height left out: bounds of 1.2 by 0.3 by 1.6 give 1.6. The
// Wright Flyer has no entry in shapes, so its parts are measured together.
float SpanOf(int n, const std::vector<engine::MeshRef>& shapes) {
  const engine::Bounds b =
      n < kPaperPlaneShapes ? shapes[size_t(n)]->bounds : WrightFlyerBounds(WrightFlyerParts());
  const Vec3 size = b.max - b.min;
  return std::max(size.x, size.z);
}

// The looks on offer, each list indexed by the same number as its swatches or cards and their
// prices. colours[i] and marketColours[i] belong together, so the two must stay equally long and
// in the same order.
struct Tables {
  std::vector<engine::MaterialRef> colours;        // the palette: flying and preview planes
  std::vector<engine::MaterialRef> marketColours;  // their twins for the list models
  std::vector<engine::TextureRef> textures;
  std::vector<engine::MaterialRef> skies;
};

Tables MakeTables(engine::World& world, const GameManager* gm) {
  Tables t;
  if (gm) t.colours = gm->Colors;
  // The stage models are dressed in entry 0 of both colour lists, so there has to be at least one;
  // without a palette a plain material stands in.
  if (t.colours.empty()) {
    auto paper = std::make_shared<engine::Material>();
    paper->name = "PlanePaper";
    t.colours.push_back(paper);
  }
  for (const engine::MaterialRef& c : t.colours)
    t.marketColours.push_back(CopyMaterial(*c, "Market" + c->name));
  for (int i = 0; i < kPlaneTextureCount; ++i) t.textures.push_back(PlaneTexture(i));
  for (int i = 0; i < kSkyCount; ++i) t.skies.push_back(SkyMaterial(i, world.Look().skybox));
  return t;
}

// The shop camera and its stage.
GameObject& BuildShopCamera(engine::World& world) {
  // The camera stands ShopStage::kDistance back from the stage along z, so that distance has to
  // stay under the far clip of 60 or the models are cut off. It is made inactive, and the objects
  // that need it get it by pointer.
  GameObject& o = world.CreateObject("UICamera");
  o.SetPositionAndRotation(kStage + Vec3(0, 0, -ShopStage::kDistance), engine::EulerDeg(0, 0, 0));
  auto& camera = o.AddComponent<engine::Camera>();
  camera.fieldOfView = kStageFov;
  camera.farClip = 60;
  o.SetActive(false);
  return o;
}

void BuildHeader(engine::World& world, GameObject& screen, MarketPlaceUI& ui) {
  engine::Image& header = Decor(world, "ShopHeader", screen, kShopHeader.bar, kHeaderShade);
  GameObject& bar = header.Object();
  MakeLabel(world, "ShopTitle", bar, "Shop", Stretch(), {.fontSize = 84});
  engine::Button& back = MakeButton(world, "BackButton", bar, kShopHeader.back,
                                    {kWhite, Color(0.8f, 0.8f, 0.8f, 1)});
  Decor(world, "BackButtonIcon", back.Object(), Stretch(), kWhite, "Back");
  back.onClick.push_back([&ui] { ui.Back(); });
  ui.CrystalText = &MakeLabel(world, "MarketPlaceCrystalsText", bar, "0", kShopHeader.crystals,
                              {.fontSize = 64, .align = engine::Text::Align::Right});
  CrystalIcon(world, "ShopCrystalIcon", bar, kShopHeader.crystalIcon);
  // Under the header, over whichever list is open: a purchase the save files
  // could not keep is refused, and the player is told why the crystals stay.
  ui.PurchaseRefusedText = &MakeLabel(world, "PurchaseRefusedText", screen,
                                      "Could not save the purchase: nothing was charged",
                                      kShopHeader.purchaseRefused, {.fontSize = 44});
  ui.PurchaseRefusedText->Object().SetActive(false);
}

// Carries pointers from one builder to a later one. planePanel and skyPanel must be filled before
// BuildTabs, whose handlers copy them; skyButtons and skyBack get their click handlers later in
// BuildShopScene.
struct Lists {
  GameObject* planePanel = nullptr;
  GameObject* skyPanel = nullptr;
  std::vector<engine::Button*> skyButtons;
  engine::Button* skyBack = nullptr;  // on the preview
};

void BuildPlaneList(engine::World& world, GameObject& screen, MarketPlaceUI& ui,
                    const ShopConfig& prices, Lists& lists) {
  GameObject& panel = MakePanel(world, "PlanePanel", screen);
  ui.PlanePanel = &panel;
  ui.PlaneScrollView = &panel;  // the list is the panel: Back shows what choosing hid
  lists.planePanel = &panel;
  GameObject& grid = MakePanel(world, "PlaneList", panel);
  Place(*grid.GetComponent<engine::Image>(), ListArea(kPlaneList));
  const engine::TextureRef cardTexture = CardTexture();
  for (int n = 0; n < kPlaneCount; ++n) {
    const std::string i = std::to_string(n);
    engine::Button& button = MakeButton(world, "PlaneButton" + i, grid, ListCard(kPlaneList, n),
                                        {Color(1, 1, 1, 0), Color(1, 1, 1, 0.15f)});
    GameObject& b = button.Object();
    engine::Image& background = Decor(world, "PlaneButtonBackground" + i, b, Stretch(), kWhite);
    background.texture = cardTexture;
    background.cornerRadius = 40;
    ui.PlanesButtonBackgrounds.push_back(&background);
    ui.PlanesButtonOutline.push_back(&Decor(world, "PlaneButtonOutline" + i, b, Stretch(), kWhite,
                                            n == 0 ? "BoughtBox" : "Box"));
    MakePlatedLabel(world, "PlaneName" + i, b, kPlaneNames[size_t(n)], kPlaneCard.name,
                    {.fontSize = 46, .color = kInk});
    ui.PlaneButtons.push_back(&button);
    if (n == 0) continue;

    engine::Text& tag = MakePriceLabel(world, "ExternalPlanePriceText" + i, b, kPlaneCard.price,
                                       prices.planePrices[size_t(n)], 50, kInk, kPlate);
    ui.ExternalPlanePriceText.push_back(&tag.Object());

    GameObject& offer = MakePanel(world, "PlaneBuyObject" + i, b);
    Decor(world, "PlaneBuyObjectShade" + i, offer, kPlaneCard.offer,
          Color(0.05f, 0.07f, 0.16f, 0.7f));
    engine::Text& hint = MakeLabel(world, "PlaneBuyObjectText" + i, offer, "Tap again to buy",
                                   kPlaneCard.offer, {.fontSize = 42, .color = kGold});
    auto& anim = offer.AddComponent<engine::Animator>();
    engine::AnimState& refused = anim.AddState("InsufficientFunds", 0.4f);
    AddShake(refused, &hint, 24);
    AddFlash(refused, &hint);
    offer.SetActive(false);
    ui.PlaneBuyObjects.push_back(&offer);
    ui.BUYAnimators.push_back(&anim);
  }

  // The buy button under the list repeats the second press on the plane on view.
  engine::Button& buy = MakeTextButton(world, "PlaneBuyButton", panel, kPlaneCard.buy, "Buy",
                                       kBuyPill, kPillLabel, "Label");
  ui.PlaneBuyButton = &buy.Object();
  ui.BuyButtonPUI = &buy;
  ui.PlanePriceText =
      &MakePriceLabel(world, "PlanePriceText", panel, kPlaneCard.buyPrice, 0, 60, kInk, kPlate);
  buy.Object().SetActive(false);
  ui.PlanePriceText->Object().SetActive(false);
  MarketPlaceUI* shop = &ui;
  buy.onClick.push_back([shop] {
    if (engine::Button* plane =
            shop->PlaneNumber >= 0 && size_t(shop->PlaneNumber) < shop->PlaneButtons.size()
                ? shop->PlaneButtons[size_t(shop->PlaneNumber)]
                : nullptr)
      plane->Click();
  });
}

// One row (or two) of swatches with frames and the fade animator each.
void BuildSwatches(engine::World& world, GameObject& view, const std::string& entry, int count,
                   int perRow, float top, std::vector<engine::Image*>& outlines,
                   std::vector<engine::Animator*>& animators, std::vector<engine::Button*>& buttons) {
  const float step = kCustomisation.swatchStep;
  const Vec2 size = kCustomisation.swatch;
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow;
    const int inRow = std::min(perRow, count - row * perRow);
    const float x = (float(i % perRow) - float(inRow - 1) * 0.5f) * step;
    const std::string n = std::to_string(i);
    engine::Button& button = MakeButton(world, entry + "Button" + n, view,
                                        Top(x, top + float(row) * step, size), {kWhite,
                                         Color(0.85f, 0.85f, 0.85f, 1)});
    // The swatch shares the button's object, so it takes the button's rect.
    auto& swatch = button.Object().AddComponent<engine::Image>();
    Place(swatch, Top(x, top + float(row) * step, size));
    swatch.cornerRadius = 30;
    engine::Image& outline = Decor(world, entry + "ButtonOutline" + n, button.Object(),
                                   Around(kCustomisation.swatchOutline),
                                   kWhite, i == 0 ? "BoughtBox" : "Box");
    outlines.push_back(&outline);
    animators.push_back(&AddFade(button.Object(), outline.Object()));
    buttons.push_back(&button);
  }
}

// The buy and apply pair of a view; the buy side shakes when refused.
void BuildBuyPair(engine::World& world, GameObject& view, const std::string& suffix,
                  GameObject*& buyOut, GameObject*& applyOut, engine::Button*& buyUI,
                  engine::Animator*& animator, engine::Text* price) {
  engine::Button& buy = MakeTextButton(world, "BuyButton" + suffix, view, kCustomisation.buy,
                                       "Buy", kBuyPill, kPillLabel, "Label");
  engine::Button& apply = MakeTextButton(world, "ApplyButton" + suffix, view, kCustomisation.buy,
                                         "Apply", kApplyPill, kPillLabel, "Label");
  buy.Object().SetActive(false);
  apply.Object().SetActive(false);
  buyOut = &buy.Object();
  applyOut = &apply.Object();
  buyUI = &buy;
  animator = &view.AddComponent<engine::Animator>();
  engine::AnimState& refused = animator->AddState("InsufficientFundsColors", 0.4f);
  AddShake(refused, &buy, 30);
  if (price) AddFlash(refused, price);
}

void BuildCustomisation(engine::World& world, GameObject& screen, MarketPlaceUI& ui,
                        ButtonResizer& resizer, ShopTabs& tabs, const ShopConfig& prices,
                        const Tables& tables, engine::UIElement*& previewArea) {
  GameObject& panel = MakePanel(world, "PlaneCustPanel", screen);
  ui.PlaneCustPanel = &panel;
  ui.PlaneCustomPanel = &panel;
  previewArea = &Decor(world, "PlanePreviewArea", panel, kCustomisation.preview, Color(0));

  engine::Button& colours = MakeTextButton(world, "ColorsButton", panel, kCustomisation.colours,
                                           "Colours", kTabPill, kTabLabel, "Label");
  engine::Button& textures = MakeTextButton(world, "TexturesButton", panel,
                                            kCustomisation.textures, "Textures", kTabPill,
                                            kTabLabel, "Label");
  ui.ColorsButton = &colours.Object();
  ui.TexturesButton = &textures.Object();
  resizer.ColorsButton = &colours;
  resizer.TexturesButton = &textures;

  ui.PriceText =
      &MakePriceLabel(world, "PriceText", panel, kCustomisation.price, 0, 64, kInk, kPlate);
  ui.PriceText->Object().SetActive(false);

  GameObject& colourList = MakePanel(world, "ColorsScrollView", panel);
  GameObject& colourBuy = MakePanel(world, "ColorViewBuy", panel);
  GameObject& textureList = MakePanel(world, "TexturesScrollView", panel);
  GameObject& textureBuy = MakePanel(world, "TextureViewBuy", panel);
  ui.ColorsScrollView = &colourList;
  ui.ColorViewBuy = &colourBuy;
  ui.TexturesScrollView = &textureList;
  ui.TextureViewBuy = &textureBuy;

  MarketPlaceUI* shop = &ui;
  std::vector<engine::Button*> colourButtons;
  BuildSwatches(world, colourList, "Color", int(tables.colours.size()),
                kCustomisation.coloursPerRow, kCustomisation.colourTop,
                ui.ColorsButtonOutline, ui.ColorAnimators, colourButtons);
  for (size_t i = 0; i < colourButtons.size(); ++i) {
    colourButtons[i]->Object().GetComponent<engine::Image>()->color =
        tables.colours[i]->GetColor("_BaseColor");
    const int index = int(i);
    const int price = prices.colorPrices[i];
    colourButtons[i]->onClick.push_back([shop, index, price] {
      shop->ChangePlaneColor(index);
      shop->CheckColorAvailability();
      shop->CheckFundsC(price);
    });
  }
  std::vector<engine::Button*> textureButtons;
  BuildSwatches(world, textureList, "Texture", int(tables.textures.size()),
                kCustomisation.texturesPerRow, kCustomisation.textureTop,
                ui.TexturesButtonOutline, ui.TextureAnimators, textureButtons);
  for (size_t i = 0; i < textureButtons.size(); ++i) {
    textureButtons[i]->Object().GetComponent<engine::Image>()->texture = tables.textures[i];
    const int index = int(i);
    const int price = prices.texturePrices[i];
    textureButtons[i]->onClick.push_back([shop, index, price] {
      shop->ChangePlaneTexture(index);
      shop->CheckTextureAvailability();
      shop->CheckFundsT(price);
    });
  }

  BuildBuyPair(world, colourBuy, "", ui.BuyButton, ui.ApplyButton, ui.BuyButtonCUI,
               ui.ColorBuyAnimator, ui.PriceText);
  BuildBuyPair(world, textureBuy, "T", ui.BuyButtonT, ui.ApplyButtonT, ui.BuyButtonTUI,
               ui.TextureBuyAnimator, ui.PriceText);
  ui.BuyButton->GetComponent<engine::Button>()->onClick.push_back([shop] { shop->BuyColor(); });
  ui.ApplyButton->GetComponent<engine::Button>()->onClick.push_back([shop] { shop->ApplyColor(); });
  ui.BuyButtonT->GetComponent<engine::Button>()->onClick.push_back([shop] { shop->BuyTexture(); });
  ui.ApplyButtonT->GetComponent<engine::Button>()->onClick.push_back(
      [shop] { shop->ApplyTexture(); });

  // The tabs swap the two views; the texture view is up when a plane is chosen.
  tabs.ColourList = &colourList;
  tabs.ColourBuy = &colourBuy;
  tabs.TextureList = &textureList;
  tabs.TextureBuy = &textureBuy;
  colours.onClick.push_back([&tabs] { tabs.ShowColours(); });
  textures.onClick.push_back([&tabs] { tabs.ShowTextures(); });
  colourList.SetActive(false);
  colourBuy.SetActive(false);
  panel.SetActive(false);
}

void BuildTabs(engine::World& world, GameObject& screen, MarketPlaceUI& ui, ButtonResizer& resizer,
               ShopTabs& tabs, Lists& lists) {
  ui.OutlineBox = &Decor(world, "OutlineBox", screen, kShopTabs.outline, kWhite, "Box").Object();
  engine::Button& planes = MakeTextButton(world, "PaperPlanesButton", screen, kShopTabs.planes,
                                          "Planes", kTabPill, kTabLabel, "Label");
  engine::Button& skies = MakeTextButton(world, "BackgroundsButton", screen, kShopTabs.skies,
                                         "Skies", kTabPill, kTabLabel, "Label");
  ui.PaperPlanesButton = &planes.Object();
  ui.BackgroundsButton = &skies.Object();
  resizer.PaperPlanesButton = &planes;
  resizer.BackgorundsButton = &skies;
  tabs.PlanePanel = lists.planePanel;
  tabs.SkyPanel = lists.skyPanel;
  planes.onClick.push_back([&tabs] { tabs.ShowPlanes(); });
  skies.onClick.push_back([&tabs] { tabs.ShowSkies(); });
}

void BuildSkyList(engine::World& world, GameObject& screen, SkyboxChanger& sc,
                  const ShopConfig& prices, const Tables& tables, Lists& lists) {
  GameObject& panel = MakePanel(world, "SkyPanel", screen);
  lists.skyPanel = &panel;
  GameObject& grid = MakePanel(world, "SkyList", panel);
  Place(*grid.GetComponent<engine::Image>(), ListArea(kSkyList));
  for (int i = 0; i < kSkyCount; ++i) {
    const std::string n = std::to_string(i);
    engine::Button& button = MakeButton(world, "SkyButton" + n, grid, ListCard(kSkyList, i),
                                        {Color(1, 1, 1, 0), Color(1, 1, 1, 0.2f)});
    lists.skyButtons.push_back(&button);
    GameObject& b = button.Object();
    engine::Image& picture = Decor(world, "SkyButtonImage" + n, b, Stretch(), kWhite);
    picture.cornerRadius = 30;
    if (tables.skies[size_t(i)]->baseMap)
      picture.texture = tables.skies[size_t(i)]->baseMap;
    else
      picture.color = tables.skies[size_t(i)]->baseColor;
    // Day is the sky in use on a fresh install.
    sc.BackgroundsOutline.push_back(
        &Decor(world, "BackgroundOutline" + n, b, Around(kSkyCard.outline), kWhite,
               i == 0 ? "CheckBox" : "Box"));
    MakePlatedLabel(world, "SkyName" + n, b, SkyName(i), kSkyCard.name,
                    {.fontSize = 38, .color = kInk});
    if (i > 0) {
      engine::Text& tag = MakePriceLabel(world, "ExternalBackgroundsPriceText" + n, b,
                                         kSkyCard.price, prices.skyboxPrices[size_t(i)], 50, kInk,
                                         kPlate);
      sc.ExternalBackgroundsPriceText.push_back(&tag.Object());
    }
  }
  panel.SetActive(false);
}

// The bar over the live game view while a background is previewed.
GameObject& BuildSkyPreview(engine::World& world, GameObject& canvas, SkyboxChanger& sc,
                            Lists& lists) {
  GameObject& panel = MakePanel(world, "SkyPreviewPanel", canvas);
  Decor(world, "SkyPreviewShade", panel, kSkyPreview.shade, kHeaderShade);
  sc.CrystalText = &MakePlatedLabel(world, "CrystalText", panel, "0", kSkyPreview.crystals,
                                    {.fontSize = 64, .color = kInk});
  CrystalIcon(world, "PreviewCrystalIcon", panel, kSkyPreview.crystalIcon);
  sc.PriceText = &MakePlatedLabel(world, "SkyboxPriceText", panel, "0", kSkyPreview.price,
                                  {.fontSize = 64, .color = kInk});
  sc.Crystal = &CrystalIcon(world, "Crystal", panel, kSkyPreview.priceIcon).Object();
  sc.BuyButton = &MakeTextButton(world, "SkyboxBuyButton", panel, kSkyPreview.buy, "Buy",
                                 kBuyPill, kPillLabel, "Label");
  sc.ApplyButton = &MakeTextButton(world, "SkyboxApplyButton", panel, kSkyPreview.buy, "Apply",
                                   kApplyPill, kPillLabel, "Label");
  engine::Button& back = MakeButton(world, "SkyboxBackButton", panel, kSkyPreview.back,
                                    {kWhite, Color(0.8f, 0.8f, 0.8f, 1)});
  Decor(world, "SkyboxBackButtonIcon", back.Object(), Stretch(), kWhite, "Back");
  lists.skyBack = &back;
  sc.BuyAnimator = &panel.AddComponent<engine::Animator>();
  engine::AnimState& refused = sc.BuyAnimator->AddState("InsufficientFundsBackgrounds", 0.4f);
  AddShake(refused, sc.BuyButton, 30);
  AddFlash(refused, sc.PriceText);
  panel.SetActive(false);
  return panel;
}

}  // namespace

ShopScene BuildShopScene(engine::World& world, const Config& config, SceneRefs& refs) {
  ShopScene out;
  GameManager* gm = refs.gameManager;
  std::string error;
  const int paletteSize = gm ? int(gm->Colors.size()) : 0;
  if (!ReadShopConfig(config.raw, paletteSize, out.prices, error)) {
    engine::Log::Error(error + "; the shop is left out");
    return out;
  }
  if (!refs.canvas || !refs.menuPanel || !refs.mainCamera) {
    engine::Log::Error("shop: the run core's canvas, menu and camera are needed; the shop is left out");
    return out;
  }
  GameObject* switchObject = world.Find("PlaneSwitch");
  PlaneSwitch* ps = switchObject ? switchObject->GetComponent<PlaneSwitch>() : nullptr;
  const Tables tables = MakeTables(world, gm);
  std::vector<engine::MeshRef> shapes;
  for (int i = 0; i < kPaperPlaneShapes; ++i) shapes.push_back(PaperPlane(i));

  GameObject& canvas = refs.canvas->Object();
  GameObject& mainCam = refs.mainCamera->Object();
  GameObject& shopCamera = BuildShopCamera(world);

  GameObject& screen = MakePanel(world, "MarketPlace", canvas);
  auto& ui = screen.AddComponent<MarketPlaceUI>();
  auto& tabs = screen.AddComponent<ShopTabs>();
  GameObject& resizerObject = world.CreateObject("ButtonResizer", &screen);
  auto& resizer = resizerObject.AddComponent<ButtonResizer>();
  GameObject& skyObject = world.CreateObject("SkyboxChanger");
  auto& sc = skyObject.AddComponent<SkyboxChanger>();

  ui.GameCanvas = refs.menuPanel;
  ui.MainCam = &mainCam;
  ui.UICamera = &shopCamera;
  ui.PlaneObject = refs.player;
  ui.WrightFlyer = refs.wright;
  ui.Shake = refs.mainCamera;
  ui.PlaneColors = tables.colours;
  ui.MarketColors = tables.marketColours;
  ui.PlaneTextures = tables.textures;
  ui.CheckBox = "CheckBox";
  ui.Box = "Box";
  ui.ColorCheckBox = "CheckBox";
  ui.ColorBox = "Box";
  ui.BoughtBoxPlanes = "BoughtBox";
  ui.BoughtBoxCustomisation = "BoughtBox";
  if (ps) {
    ui.PlaneMeshes = ps->PlaneMeshes;
    ui.PlaneCollider = ps->PlaneCollider;
    ui.PlaneMesh = ps->PlaneMesh;
    ui.PlaneObjectRenderer = ps->PlaneRenderer;
    ui.WrightInGameRenderer = ps->WrightRenderer;
  }
  GameObject& sfx = world.CreateObject("ShopSFXSource", &screen);
  ui.SFXSource = &sfx.AddComponent<engine::AudioSource>();
  ui.SFXSource->group = "SFX";
  ui.Rejection = MakeSound("Rejection");

  Lists lists;
  BuildHeader(world, screen, ui);
  BuildPlaneList(world, screen, ui, out.prices, lists);
  BuildSkyList(world, screen, sc, out.prices, tables, lists);
  engine::UIElement* previewArea = nullptr;
  tabs.Shop = &ui;
  tabs.Resizer = &resizer;
  tabs.Sky = &sc;
  BuildCustomisation(world, screen, ui, resizer, tabs, out.prices, tables, previewArea);
  BuildTabs(world, screen, ui, resizer, tabs, lists);

  // The stage: the list models and the customisation previews.
  auto& stage = screen.AddComponent<ShopStage>();
  stage.Camera = shopCamera.GetComponent<engine::Camera>();
  stage.Shop = &ui;
  const engine::MaterialRef wood = std::make_shared<engine::Material>();
  wood->name = "WrightWood";
  wood->baseColor = kWrightWood;
  for (int n = 0; n < kPlaneCount; ++n) {
    const std::string i = std::to_string(n);
    engine::Renderer* model = nullptr;
    GameObject& listModel = PlaneModel(world, "MarketScrollViewPlane" + i, n, shapes,
                                       tables.marketColours[0], wood, model);
    ui.MarketScrollViewPlanes.push_back(model);
    stage.ListModels.push_back(&listModel);
    stage.ListAnchors.push_back(ui.PlaneButtons[size_t(n)]);
    engine::Renderer* preview = nullptr;
    GameObject& previewModel =
        PlaneModel(world, "Plane" + i, n, shapes, tables.colours[0], wood, preview);
    previewModel.SetActive(false);
    ui.Planes.push_back(&previewModel);
    stage.Previews.push_back(&previewModel);
    stage.Spans.push_back(SpanOf(n, shapes));
  }
  stage.PreviewAnchor = previewArea;
  // Until a plane is put on view the preview is the free plane's.
  ui.PlaneRenderer = ui.Planes[0]->GetComponent<engine::Renderer>();

  for (int n = 0; n < kPlaneCount; ++n) {
    const int price = out.prices.planePrices[size_t(n)];
    ui.PlaneButtons[size_t(n)]->onClick.push_back([&tabs, n, price] { tabs.ChoosePlane(n, price); });
  }

  // The background shop.
  sc.Skyboxes = tables.skies;
  sc.Box = "Box";
  sc.CheckBox = "CheckBox";
  // The tick marks the sky in use alone: an owned sky is told from one on
  // offer by its missing price tag, so it needs no tick of its own.
  sc.BoughtBox = "Box";
  sc.MainCam = &mainCam;
  sc.UICamera = &shopCamera;
  sc.MarketPlaceCrystalsText = ui.CrystalText;
  sc.CameraMain = refs.mainCamera;
  sc.CameraUI = shopCamera.GetComponent<engine::Camera>();
  sc.MCanvas = refs.canvas;
  GameObject& preview = BuildSkyPreview(world, canvas, sc, lists);
  out.skyPreviewPanel = &preview;
  out.skyPanel = lists.skyPanel;
  tabs.SkyPreview = &preview;
  for (int i = 0; i < int(lists.skyButtons.size()); ++i) {
    const int price = out.prices.skyboxPrices[size_t(i)];
    lists.skyButtons[size_t(i)]->onClick.push_back([&tabs, i, price] { tabs.PreviewSky(i, price); });
  }
  sc.BuyButton->onClick.push_back([&sc] { sc.Buy(); });
  sc.ApplyButton->onClick.push_back([&tabs] { tabs.ApplySky(); });
  lists.skyBack->onClick.push_back([&tabs] { tabs.LeaveSky(); });

  // The menu's way in, with the reminder that rattles it every third launch.
  engine::Button& shopButton =
      MakeTextButton(world, "ShopButton", *refs.menuPanel, kShopButton.button, "Shop",
                     kPlateButton, {.fontSize = 70, .color = kInk}, "Label");
  MakeIcon(world, "ShopButtonIcon", shopButton.Object(), kShopButton.icon, "Shop");
  auto& rattle = shopButton.Object().AddComponent<engine::Animator>();
  AddShake(rattle.AddState("MarketplaceButtonRattle", 0.5f), &shopButton, 22);
  GameObject& reminderObject = world.CreateObject("MarketplaceReminder");
  auto& reminder = reminderObject.AddComponent<MarketplaceReminder>();
  reminder.MarketplaceButtonAnimator = &rattle;
  tabs.Reminder = &reminder;
  screen.SetActive(false);

  // The flying planes wear the shop's colours and textures from launch on,
  // and the plane list's frames show the choice.
  if (ps) {
    ps->PlaneColors = tables.colours;
    ps->PlaneTextures = tables.textures;
    ps->PlanesButtonOutline = ui.PlanesButtonOutline;
  }

  out.shop = &ui;
  out.skyboxChanger = &sc;
  out.buttonResizer = &resizer;
  out.reminder = &reminder;
  out.stage = &stage;
  out.shopButton = &shopButton;
  return out;
}

void ConnectShopNavigation(const ShopScene& shop, UINavigation& nav) {
  MarketPlaceUI* ui = shop.shop;
  SkyboxChanger* sc = shop.skyboxChanger;
  if (!ui || !sc) return;
  nav.MarketPlaceCanvas = &ui->Object();
  // Our shop is one screen: its lists and customisation are panels on it, and
  // the sky preview replaces it, so the screen is both canvas and panel.
  nav.MarketPlacePanel = &ui->Object();
  nav.PlaneScrollview = ui->PlaneScrollView;
  nav.BackgroundsScrollview = shop.skyPanel;
  nav.CustPanel = ui->PlaneCustPanel;
  nav.SkyboxPreviewPanel = shop.skyPreviewPanel;
  nav.PaperPlanesObject = ui->PaperPlanesButton;
  nav.BackgroundsObject = ui->BackgroundsButton;
  nav.Box = ui->OutlineBox;
  nav.UICamera = ui->UICamera;
  nav.CameraUI = sc->CameraUI;
  nav.ColorEquip = ui->ApplyButton;
  nav.TextureEquip = ui->ApplyButtonT;
  nav.ColorBuy = ui->BuyButton;
  nav.TextureBuy = ui->BuyButtonT;
  // The tabs show the one on view by their size and stay pressable; a tab
  // made non-interactable here would never be pressable again, so the four
  // tab fields stay empty.
  nav.BuyObjects = ui->PlaneBuyObjects;  // planes 1..5
  nav.PlanesButtonBackgrounds.clear();
  for (size_t n = 1; n < ui->PlanesButtonBackgrounds.size(); ++n)
    nav.PlanesButtonBackgrounds.push_back(ui->PlanesButtonBackgrounds[n]);

  // The menu's way in: the reminder stops, the shop opens on the plane list.
  if (!shop.shopButton) return;
  ShopTabs* tabs = ui->Object().GetComponent<ShopTabs>();
  if (!tabs) return;
  tabs->Navigation = &nav;
  shop.shopButton->onClick.push_back([tabs] { tabs->Open(); });
}

void ConnectRunTally(const ShopScene& shop, RunTally& tally) {
  if (!shop.shop) return;  // no shop, nothing to buy
  tally.Shop = shop.shop;
  tally.Skies = shop.skyboxChanger;
  tally.PlanePrices = shop.prices.planePrices;
  tally.PlaneNames.assign(kPlaneNames.begin(), kPlaneNames.end());
  tally.SkyPrices = shop.prices.skyboxPrices;
  tally.SkyNames.clear();
  for (size_t i = 0; i < shop.prices.skyboxPrices.size(); ++i)
    tally.SkyNames.emplace_back(SkyName(int(i)));
}

}  // namespace game
