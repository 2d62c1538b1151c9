#pragma once
// The kit every screen is built from: rects, panels, labels, images, buttons
// (plain, with a label, with an icon), price labels, overlays, and the shake
// and flash a refused tap plays. Sizes are reference pixels of the 1080 x 1920
// portrait canvas.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/art/PickupColours.h"

namespace game {

// The interface's dark text and icons, dark enough to read against the sky.
inline constexpr engine::Color kInk{0.08f, 0.12f, 0.25f, 1};

// Where a UI element sits in its parent; zero-initialised fields mean a
// centred 100 x 100 rect.
struct UIRect {
  engine::Vec2 anchorMin{0.5f};
  engine::Vec2 anchorMax{0.5f};
  engine::Vec2 pivot{0.5f};
  engine::Vec2 position{0};
  engine::Vec2 size{100, 100};
};

// Fills the parent: anchors at the corners, no offsets.
inline UIRect Stretch() {
  return {.anchorMin = engine::Vec2(0), .anchorMax = engine::Vec2(1), .size = engine::Vec2(0)};
}

void Place(engine::UIElement& e, const UIRect& rect);

// A panel: a full-parent rect that only groups its children (draws nothing,
// takes no pointers).
engine::GameObject& MakePanel(engine::World& world, std::string name, engine::GameObject& parent);

struct LabelStyle {
  float fontSize = 64;
  engine::Color color{1};
  engine::Text::Align align = engine::Text::Align::Center;
};
engine::Text& MakeLabel(engine::World& world, std::string name, engine::GameObject& parent,
                        std::string_view text, const UIRect& rect, const LabelStyle& style = {});

engine::Image& MakeImage(engine::World& world, std::string name, engine::GameObject& parent,
                         const UIRect& rect, engine::Color color);

// An image that takes no pointers (an icon, a decoration), so taps reach what
// is under it.
engine::Image& MakeIcon(engine::World& world, std::string name, engine::GameObject& parent,
                        const UIRect& rect, std::string_view sprite, engine::Color color = kInk);

// A text over the game on a plate of its own, so it reads on every sky and
// over the tower: a rounded, see-through dark plate (taking no pointers) with
// the label filling it. The label is named `name`, the plate `plateName`
// (empty: `name` + "Plate").
inline constexpr engine::Color kDarkPlate{0.05f, 0.07f, 0.16f, 0.72f};
engine::Text& MakePlateLabel(engine::World& world, const std::string& name,
                             engine::GameObject& parent, const UIRect& rect,
                             std::string_view text, const LabelStyle& style,
                             engine::Color plate = kDarkPlate, std::string plateName = {});

// Puts a label that exists already on such a plate: the plate takes the
// label's place (and its place among its parent's children moves to the end),
// the label fills the plate. For a label built before the scene's clickable
// objects, whose ids must not move, plated at the end of the build.
engine::Image& PutOnPlate(engine::World& world, engine::Text& label, std::string plateName,
                          engine::Color plate = kDarkPlate);

// A button's fill, at rest, held down and while it cannot be pressed.
struct ButtonStyle {
  engine::Color normal{1};
  engine::Color pressed{0.8f, 0.8f, 0.8f, 1};
  engine::Color disabled{0.6f, 0.6f, 0.6f, 0.6f};
};
// The light buttons of the run's panels.
inline constexpr ButtonStyle kLightButton{{1, 1, 1, 0.85f}, {0.85f, 0.85f, 0.85f, 1}};

// ---- plates ----

// The pale ground under a text or icon over the game: ink on it reads at
// 4.5:1 or more whatever sky, tower or obstacle lies behind.
inline constexpr engine::Color kPlate{1, 1, 1, 0.85f};
// A control over the game wears the plate as its fill.
inline constexpr ButtonStyle kPlateButton = kLightButton;

// A label on its own plate: the label's object carries a rounded pale image
// (half its height round, taking no taps) drawn before its text, so the two
// show, hide and move as one and keep the label's name.
engine::Text& MakePlatedLabel(engine::World& world, std::string name, engine::GameObject& parent,
                              std::string_view text, const UIRect& rect, const LabelStyle& style,
                              engine::Color plate = kPlate);

engine::Button& MakeButton(engine::World& world, std::string name, engine::GameObject& parent,
                           const UIRect& rect, const ButtonStyle& style);

// A button (a pill) with a label filling it, named after the button with
// `labelSuffix`.
engine::Button& MakeTextButton(engine::World& world, std::string name, engine::GameObject& parent,
                               const UIRect& rect, std::string_view label,
                               const ButtonStyle& style, const LabelStyle& text,
                               std::string_view labelSuffix = "Text");

// A button with an icon at its left end and its label in the rest; the icon
// and label take no pointers, so the whole button answers. No icon: the label
// fills it.
engine::Button& MakeIconButton(engine::World& world, const std::string& name,
                               engine::GameObject& parent, const UIRect& rect, const char* icon,
                               std::string_view label);

// A round control with an icon (filling its middle) or, without one, a short
// word on it; held down, its fill grows more opaque.
engine::Button& MakeRoundButton(engine::World& world, std::string name, engine::GameObject& parent,
                                const UIRect& rect, std::string_view sprite, std::string_view word,
                                engine::Color back = kPlate);

// ---- switches ----

// How a switch shows its state: under its icon a track with a knob, the knob
// right on a filled track when on, left in an empty one when off, so the state
// reads by shape and place and not by colour alone. It shows the flag it is
// given, read every frame: two switches of one setting (the menu's and the
// pause panel's) never disagree, and the flag's owner need not know them.
class SwitchLook final : public engine::Component {
  SKY_COMPONENT(SwitchLook)
 public:
  const bool* State = nullptr;  // the flag shown; owned elsewhere, outlives the switch
  engine::Image* Icon = nullptr;
  engine::Image* Track = nullptr;
  engine::Image* Knob = nullptr;
  std::string OnSprite;  // the icon's sprites; an empty one leaves the icon alone
  std::string OffSprite;
  float KnobInset = 0;  // reference pixels from the track's ends
  bool Shown = false;   // the state on screen

  void OnEnable() override;
  void OnLateFrame() override;
  void Reflect(engine::Reflector& r) override;
  // Puts the knob, the track's fill and the icon in the given state.
  void Show(bool on);
};

struct Switch {
  engine::Button* button;
  engine::Image* icon;  // named by the caller, filling the top of the button
  SwitchLook* look;
};
// A switch: a round button with its icon above the track. The icon takes no
// pointers, so a tap anywhere on the button answers. Bind the toggle to
// `button->onClick`; the look follows `*state` by itself.
Switch MakeSwitch(engine::World& world, std::string name, std::string iconName,
                  engine::GameObject& parent, const UIRect& rect, const bool* state,
                  std::string_view onSprite, std::string_view offSprite,
                  const ButtonStyle& style = kPlateButton);

// A price: the number and its crystal icon just right of it.
inline constexpr engine::Color kCrystalTint = kCrystalColour;
// With a `plate` colour the number sits on a plate (see MakePlatedLabel).
engine::Text& MakePriceLabel(engine::World& world, std::string name, engine::GameObject& parent,
                             const UIRect& rect, int price, float fontSize, engine::Color colour,
                             std::optional<engine::Color> plate = std::nullopt);

// What a panel's card looks like: the shade over the game behind it, the
// card's fill and corner, the ink of its texts and the size of its title.
struct CardStyle {
  engine::Color shade;
  engine::Color card;
  float cornerRadius = 60;
  engine::Color ink = kInk;
  float titleSize = 96;
};
// The one card every panel around the run wears (game over, pause, quit,
// credits, help, the boards, the offers): opaque, so it looks the same over
// every sky, and rounded.
inline constexpr CardStyle kPanelCard{.shade = {0.05f, 0.07f, 0.15f, 0.6f},
                                      .card = {0.97f, 0.97f, 1.0f, 1}};
// The pills on a card: a pale blue that stands off the card, the ink label.
inline constexpr ButtonStyle kCardPill{{0.86f, 0.9f, 1.0f, 1}, {0.73f, 0.77f, 0.85f, 1}};
// A row or a field on a card: a faint wash of the ink.
inline constexpr engine::Color kCardRow{0.08f, 0.12f, 0.25f, 0.07f};

// A card: a rounded image in the style's fill.
engine::Image& MakeCard(engine::World& world, std::string name, engine::GameObject& parent,
                        const UIRect& rect, const CardStyle& style = kPanelCard);
// A card's title, in the style's ink and title size.
engine::Text& MakeCardTitle(engine::World& world, std::string name, engine::GameObject& card,
                            std::string_view text, const UIRect& rect,
                            const CardStyle& style = kPanelCard);

// A full-screen overlay, hidden: a shade that takes every tap, and a card.
struct Overlay {
  engine::GameObject* panel;
  engine::GameObject* card;
};
Overlay MakeOverlay(engine::World& world, const char* name, engine::GameObject& canvas,
                    const UIRect& cardRect, const CardStyle& style = kPanelCard);

// A few quick jolts sideways, then back where it was: how a refused tap reads
// on a phone. Made of events, since the layout follows anchors rather than
// transforms.
void AddShake(engine::AnimState& state, engine::UIElement* target, float amplitude);

// Turns a label to `colour` for the length of the state, then back to its own.
inline constexpr engine::Color kRefused{1.0f, 0.35f, 0.3f, 1};
void AddFlash(engine::AnimState& state, engine::Text* label, engine::Color colour = kRefused);

}  // namespace game
