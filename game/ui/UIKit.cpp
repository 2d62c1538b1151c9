/*
 * Builds UI pieces in code: a builder creates an object under a given parent, adds an engine
 * component, copies a rect and a style into it and hands it back for the caller to wire up. Larger
 * pieces are made from smaller ones, so a text button is a button with a label under it, and an
 * overlay is a hidden panel holding a shade and a card. SwitchLook is the part that keeps working
 * after the build, comparing a flag with the state it shows. AddShake and AddFlash instead append
 * timed events to an animation state, having noted the target's place or colour when they are
 * called.
 */
#include "game/ui/UIKit.h"

#include <algorithm>
#include <array>

#include "engine/GameObject.h"
#include "engine/Reflect.h"

namespace game {

void Place(engine::UIElement& e, const UIRect& rect) {
  e.anchorMin = rect.anchorMin;
  e.anchorMax = rect.anchorMax;
  e.pivot = rect.pivot;
  e.anchoredPosition = rect.position;
  e.sizeDelta = rect.size;
}

engine::GameObject& MakePanel(engine::World& world, std::string name, engine::GameObject& parent) {
  engine::GameObject& o = world.CreateObject(std::move(name), &parent);
  auto& rect = o.AddComponent<engine::Image>();
  Place(rect, Stretch());
  // The Image is here for its rect; a zero colour and no raycast target keep it from covering, or
  // taking taps from, what lies behind the panel.
  rect.color = engine::Color(0);
  rect.raycastTarget = false;
  return o;
}

namespace {

// Any radius past half a rect's short side draws as a pill.
constexpr float kPillRadius = 10000;

// Works on an object that exists already, so MakePlatedLabel can add the text to the object that
// carries its plate, while MakeLabel passes a fresh one.
engine::Text& AddLabel(engine::GameObject& o, std::string_view text, const UIRect& rect,
                       const LabelStyle& style) {
  auto& label = o.AddComponent<engine::Text>();
  Place(label, rect);
  label.fontSize = style.fontSize;
  label.color = style.color;
  label.align = style.align;
  label.SetText(text);
  return label;
}

}  // namespace

engine::Text& MakeLabel(engine::World& world, std::string name, engine::GameObject& parent,
                        std::string_view text, const UIRect& rect, const LabelStyle& style) {
  return AddLabel(world.CreateObject(std::move(name), &parent), text, rect, style);
}

engine::Text& MakePlatedLabel(engine::World& world, std::string name, engine::GameObject& parent,
                              std::string_view text, const UIRect& rect, const LabelStyle& style,
                              engine::Color plate) {
  engine::GameObject& o = world.CreateObject(std::move(name), &parent);
  // Added first, so it is drawn first: under the text.
  auto& ground = o.AddComponent<engine::Image>();
  // Plate and text are two elements on one object, each with its own rect fields, so both are
  // given the same rect to line up.
  Place(ground, rect);
  ground.color = plate;
  ground.raycastTarget = false;
  // Drawn rounded to half its short side, whatever its anchors make of it.
  ground.cornerRadius = kPillRadius;
  return AddLabel(o, text, rect, style);
}

engine::Image& MakeImage(engine::World& world, std::string name, engine::GameObject& parent,
                         const UIRect& rect, engine::Color color) {
  engine::GameObject& o = world.CreateObject(std::move(name), &parent);
  auto& image = o.AddComponent<engine::Image>();
  Place(image, rect);
  image.color = color;
  return image;
}

engine::Image& MakeIcon(engine::World& world, std::string name, engine::GameObject& parent,
                        const UIRect& rect, std::string_view sprite, engine::Color color) {
  engine::Image& icon = MakeImage(world, std::move(name), parent, rect, color);
  icon.sprite = std::string(sprite);
  icon.raycastTarget = false;
  return icon;
}

// Plate and label are two objects here, the label a child of the plate, so hiding or moving the
// plate's object takes the label with it.
engine::Text& MakePlateLabel(engine::World& world, const std::string& name,
                             engine::GameObject& parent, const UIRect& rect,
                             std::string_view text, const LabelStyle& style, engine::Color plate,
                             std::string plateName) {
  if (plateName.empty()) plateName = name + "Plate";
  engine::Image& back = MakeImage(world, std::move(plateName), parent, rect, plate);
  // Half the short side: a 300 x 80 rect gets a radius of 40, a full pill. This takes `size` as
  // the drawn size, which holds when the two anchors coincide; with spread anchors it is only the
  // difference from the parent's span.
  back.cornerRadius = std::min(rect.size.x, rect.size.y) * 0.5f;
  back.raycastTarget = false;
  return MakeLabel(world, name, back.Object(), text, Stretch(), style);
}

// The order matters: the plate copies the label's rect first, and only then is the label moved
// under it and stretched. The label's object is reparented, not rebuilt, so references to it stay
// good.
engine::Image& PutOnPlate(engine::World& world, engine::Text& label, std::string plateName,
                          engine::Color plate) {
  engine::GameObject* parent = label.Object().Parent();
  engine::Image& back = MakeImage(world, std::move(plateName), parent ? *parent : label.Object(),
                                  {.anchorMin = label.anchorMin,
                                   .anchorMax = label.anchorMax,
                                   .pivot = label.pivot,
                                   .position = label.anchoredPosition,
                                   .size = label.sizeDelta},
                                  plate);
  // Read before the Place below, which sets the label's sizeDelta to zero.
  back.cornerRadius = std::min(label.sizeDelta.x, label.sizeDelta.y) * 0.5f;
  back.raycastTarget = false;
  label.Object().SetParent(&back.Object(), false);
  Place(label, Stretch());
  return back;
}

engine::Button& MakeButton(engine::World& world, std::string name, engine::GameObject& parent,
                           const UIRect& rect, const ButtonStyle& style) {
  engine::GameObject& o = world.CreateObject(std::move(name), &parent);
  auto& button = o.AddComponent<engine::Button>();
  Place(button, rect);
  button.normalColor = style.normal;
  button.pressedColor = style.pressed;
  button.disabledColor = style.disabled;
  return button;
}

engine::Button& MakeTextButton(engine::World& world, std::string name, engine::GameObject& parent,
                               const UIRect& rect, std::string_view label,
                               const ButtonStyle& style, const LabelStyle& text,
                               std::string_view labelSuffix) {
  engine::Button& button = MakeButton(world, std::move(name), parent, rect, style);
  // `name` has been moved into MakeButton by now, so the label's name is built from the button
  // object's: "Play" gives "PlayText".
  MakeLabel(world, button.Object().Name() + std::string(labelSuffix), button.Object(), label,
            Stretch(), text);
  return button;
}

engine::Button& MakeIconButton(engine::World& world, const std::string& name,
                               engine::GameObject& parent, const UIRect& rect, const char* icon,
                               std::string_view label) {
  engine::Button& button = MakeButton(world, name, parent, rect,
                                      {{1, 1, 1, 0.9f}, {0.85f, 0.85f, 0.85f, 1}});
  engine::GameObject& o = button.Object();
  // Icon and text scale with the button's height: at 100 high the icon is 60 wide and, centred 60
  // from the left edge, spans 30 to 90.
  const float iconSide = rect.size.y * 0.6f;
  float textLeft = 0;
  if (icon) {
    MakeIcon(world, name + "Icon", o,
             {.anchorMin = engine::Vec2(0, 0.5f),
              .anchorMax = engine::Vec2(0, 0.5f),
              .position = engine::Vec2(iconSide, 0),
              .size = engine::Vec2(iconSide)},
             icon);
    textLeft = iconSide;
  }
  // Stretched anchors with a negative size cut textLeft off the width, and moving the centre by
  // half of that puts the whole cut on the left. On a 400 x 100 button with an icon, the text is
  // 340 wide, centred at 230, and so runs from 60 to 400. Without an icon both terms are zero and
  // it fills the button.
  engine::Text& text = MakeLabel(world, name + "Text", o, label,
                                 {.anchorMin = engine::Vec2(0),
                                  .anchorMax = engine::Vec2(1),
                                  .position = engine::Vec2(textLeft * 0.5f, 0),
                                  .size = engine::Vec2(-textLeft, 0)},
                                 {.fontSize = rect.size.y * 0.42f, .color = kInk});
  text.raycastTarget = false;
  return button;
}

engine::Button& MakeRoundButton(engine::World& world, std::string name, engine::GameObject& parent,
                                const UIRect& rect, std::string_view sprite, std::string_view word,
                                engine::Color back) {
  engine::Color pressed = back;
  // Only the alpha changes, capped at fully opaque: 0.5 becomes 0.7, while kPlate's 0.85 stops at
  // 1.
  pressed.w = std::min(1.0f, back.w + 0.2f);
  engine::Button& button = MakeButton(world, std::move(name), parent, rect, {back, pressed});
  engine::GameObject& o = button.Object();
  // The sprite wins: `word` is used only when there is none.
  if (!sprite.empty()) {
    MakeIcon(world, o.Name() + "Icon", o,
             {.anchorMin = engine::Vec2(0.2f), .anchorMax = engine::Vec2(0.8f),
              .size = engine::Vec2(0)},
             sprite);
  } else {
    MakeLabel(world, o.Name() + "Text", o, word, Stretch(),
              {.fontSize = rect.size.y * 0.55f, .color = kInk});
  }
  return button;
}

namespace {

// A switch's parts, as fractions of its button: the icon above, the track
// below, the knob's side as a share of the track's height.
struct SwitchLayout {
  // Used as anchors, with y rising from the button's bottom edge: the track ends at 0.3 and the
  // icon starts at 0.34, so the two never touch.
  engine::Vec2 iconMin{0.18f, 0.34f}, iconMax{0.82f, 0.94f};
  engine::Vec2 trackMin{0.2f, 0.08f}, trackMax{0.8f, 0.3f};
  float knob = 0.8f;
};
constexpr SwitchLayout kSwitch;
// The off track is an empty frame; the on track is filled in ink and its knob white.
constexpr engine::Color kSwitchOffKnob = kInk;
constexpr engine::Color kSwitchOnKnob{1, 1, 1, 1};

}  // namespace

// Also each time it comes on screen (a switch on the pause card): a flag
// changed while it was hidden must not show stale for the frame it appears.
void SwitchLook::OnEnable() {
  // Without a flag the last state shown is put back, so a switch driven by calls to Show keeps its
  // state through being hidden.
  Show(State ? *State : Shown);
}

// Redraws only when the flag differs from what is shown, so code that toggles a setting just
// writes the flag and has no need to call Show.
void SwitchLook::OnLateFrame() {
  if (State && *State != Shown) Show(*State);
}

void SwitchLook::Show(bool on) {
  // The flag itself is not written. If Show is given a state that differs from *State, the next
  // OnLateFrame turns the look back to the flag.
  Shown = on;
  if (Icon) {
    const std::string& sprite = on ? OnSprite : OffSprite;
    if (!sprite.empty()) Icon->sprite = sprite;
  }
  if (Track) Track->sprite = on ? "" : "Box";
  if (Knob) {
    Knob->sprite = on ? "Circle" : "Ring";
    Knob->color = on ? kSwitchOnKnob : kSwitchOffKnob;
    // The knob is square, its side the track's height: a pivot at 0 or 1 puts
    // it against either end.
    const float x = on ? 1.0f : 0.0f;
    Knob->anchorMin = Knob->anchorMax = Knob->pivot = engine::Vec2(x, 0.5f);
    // The inset points inwards from either end: on, the knob's right edge stands KnobInset left of
    // the track's right end; off, its left edge stands as far right of the left end.
    Knob->anchoredPosition = engine::Vec2(on ? -KnobInset : KnobInset, 0);
  }
}

// State is left out, being a pointer to a flag owned elsewhere. Where it is not set, OnEnable
// falls back on Shown, which is reflected.
void SwitchLook::Reflect(engine::Reflector& r) {
  r.Field("Icon", Icon);
  r.Field("Track", Track);
  r.Field("Knob", Knob);
  r.Field("OnSprite", OnSprite);
  r.Field("OffSprite", OffSprite);
  r.Field("KnobInset", KnobInset);
  r.Field("Shown", Shown);
}

Switch MakeSwitch(engine::World& world, std::string name, std::string iconName,
                  engine::GameObject& parent, const UIRect& rect, const bool* state,
                  std::string_view onSprite, std::string_view offSprite,
                  const ButtonStyle& style) {
  engine::Button& button = MakeButton(world, std::move(name), parent, rect, style);
  // With no image of its own the button draws as a disc, like the other
  // round controls.
  engine::GameObject& o = button.Object();
  engine::Image& icon = MakeIcon(world, std::move(iconName), o,
                                 {.anchorMin = kSwitch.iconMin, .anchorMax = kSwitch.iconMax,
                                  .size = engine::Vec2(0)},
                                 onSprite);
  engine::Image& track = MakeIcon(world, o.Name() + "Track", o,
                                  {.anchorMin = kSwitch.trackMin, .anchorMax = kSwitch.trackMax,
                                   .size = engine::Vec2(0)},
                                  {});
  // Worked out from rect.size.y, so the rect must give the button's real height and not a stretch
  // offset. A 200 high button has a track 44 high, a knob of 35.2 and an inset of 4.4.
  const float trackHeight = rect.size.y * (kSwitch.trackMax.y - kSwitch.trackMin.y);
  track.cornerRadius = trackHeight * 0.5f;
  const float knobSide = trackHeight * kSwitch.knob;
  // A child of the track, not of the button, so that the anchors Show sets at 0 or 1 mean the
  // track's ends.
  engine::Image& knob = MakeIcon(world, o.Name() + "Knob", track.Object(),
                                 {.size = engine::Vec2(knobSide)}, "Ring");
  auto& look = o.AddComponent<SwitchLook>();
  look.State = state;
  look.Icon = &icon;
  look.Track = &track;
  look.Knob = &knob;
  look.OnSprite = std::string(onSprite);
  look.OffSprite = std::string(offSprite);
  // Inset from either end by the margin it keeps from the top and bottom.
  look.KnobInset = (trackHeight - knobSide) * 0.5f;
  // Needed even when the flag is off: Shown starts false, so OnLateFrame would see no difference
  // and leave the knob in the track's middle, where it was built.
  look.Show(state ? *state : false);
  return {&button, &icon, &look};
}

engine::Text& MakePriceLabel(engine::World& world, std::string name, engine::GameObject& parent,
                             const UIRect& rect, int price, float fontSize, engine::Color colour,
                             std::optional<engine::Color> plate) {
  const LabelStyle style{.fontSize = fontSize, .color = colour};
  engine::Text& label =
      plate ? MakePlatedLabel(world, name, parent, std::to_string(price), rect, style, *plate)
            : MakeLabel(world, name, parent, std::to_string(price), rect, style);
  // Hung on the right edge of the label's rect, not of its digits, with its pivot on its own left
  // side. It therefore lies wholly outside the rect: beside a 200 wide label at font size 48 it
  // covers 100 to 148 right of the centre. A wide rect round a short centred number leaves a gap.
  MakeIcon(world, name + "Crystal", label.Object(),
           {.anchorMin = engine::Vec2(1, 0.5f),
            .anchorMax = engine::Vec2(1, 0.5f),
            .pivot = engine::Vec2(0, 0.5f),
            .size = engine::Vec2(fontSize, fontSize)},
           "Crystal", kCrystalTint);
  return label;
}

engine::Image& MakeCard(engine::World& world, std::string name, engine::GameObject& parent,
                        const UIRect& rect, const CardStyle& style) {
  engine::Image& card = MakeImage(world, std::move(name), parent, rect, style.card);
  card.cornerRadius = style.cornerRadius;
  return card;
}

engine::Text& MakeCardTitle(engine::World& world, std::string name, engine::GameObject& card,
                            std::string_view text, const UIRect& rect, const CardStyle& style) {
  return MakeLabel(world, std::move(name), card, text, rect,
                   {.fontSize = style.titleSize, .color = style.ink});
}

Overlay MakeOverlay(engine::World& world, const char* name, engine::GameObject& canvas,
                    const UIRect& cardRect, const CardStyle& style) {
  engine::GameObject& panel = MakePanel(world, name, canvas);
  // Made before the card, so it comes first among the panel's children. It is a plain image rather
  // than an icon, since MakeIcon would let taps through to the game.
  MakeImage(world, std::string(name) + "Shade", panel, Stretch(), style.shade);
  engine::Image& card = MakeCard(world, std::string(name) + "Card", panel, cardRect, style);
  panel.SetActive(false);
  return {&panel, &card.Object()};
}

// Set state.length and put the target in its place before calling: both are read now, not when the
// state plays. A target moved later is still sent back to the old `home`. The events hold the bare
// pointer, so the target must outlive them.
void AddShake(engine::AnimState& state, engine::UIElement* target, float amplitude) {
  const engine::Vec2 home = target->anchoredPosition;
  constexpr std::array<float, 6> kSteps = {1, -1, 0.7f, -0.7f, 0.35f, 0};
  for (size_t i = 0; i < kSteps.size(); ++i) {
    const float dx = kSteps[i] * amplitude;
    // Spreads the steps evenly, the first at 0 and the last, which restores `home`, at the very
    // end. With length 0.3 and amplitude 20 the offsets are 20, -20, 14, -14, 7 and 0, set 0.06
    // apart.
    const float at = state.length * float(i) / float(kSteps.size() - 1);
    state.events.push_back({at, [target, home, dx] {
                              target->anchoredPosition = home + engine::Vec2(dx, 0);
                            }});
  }
}

// The colour to return to is taken now, so a label recoloured after this call goes back to the
// older colour once the flash ends. As with AddShake, the length must be set first and the label
// must outlive the events.
void AddFlash(engine::AnimState& state, engine::Text* label, engine::Color colour) {
  const engine::Color normal = label->color;
  state.events.push_back({0, [label, colour] { label->color = colour; }});
  state.events.push_back({state.length, [label, normal] { label->color = normal; }});
}

}  // namespace game
