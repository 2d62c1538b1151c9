#include "engine/UI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ObjectPath.h"
#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {

namespace {

// The first UI element of the nearest ancestor that has one.
const UIElement* ParentElement(const GameObject& o) {
  for (const GameObject* p = o.Parent(); p; p = p->Parent())
    if (const auto* e = p->GetComponent<UIElement>()) return e;
  return nullptr;
}

Rect WholeScreen(const UIElement& e) {
  return {Vec2(0), e.GetWorld().GetInput().ScreenSize()};
}

// Objects are kept in creation order and ids only grow, so a binary search finds one.
GameObject* FindObject(World& world, uint32_t id) {
  if (id == 0) return nullptr;
  const auto& objects = world.Objects();
  auto it = std::lower_bound(
      objects.begin(), objects.end(), id,
      [](const std::unique_ptr<GameObject>& o, uint32_t v) { return o->Id() < v; });
  return it != objects.end() && (*it)->Id() == id ? it->get() : nullptr;
}

template <class T>
T* FindOn(World& world, uint32_t id) {
  GameObject* o = FindObject(world, id);
  return o ? o->GetComponent<T>() : nullptr;
}

int SortKey(const UIElement* root) {
  const Canvas* c = root->Object().GetComponent<Canvas>();
  return c ? c->sortOrder : 0;
}

void CollectTree(GameObject& o, std::vector<UIElement*>& out) {
  if (!o.IsLive()) return;
  if (const Canvas* c = o.GetComponent<Canvas>(); c && !c->Enabled()) return;
  for (const auto& comp : o.Components())
    if (auto* e = dynamic_cast<UIElement*>(comp.get()); e && e->IsLive()) out.push_back(e);
  for (GameObject* child : o.Children()) CollectTree(*child, out);
}

}  // namespace

// ---- layout ----

void UIElement::Attached() {
  GetWorld().uiElements.push_back(this);
}

void UIElement::Detached() {
  auto& list = GetWorld().uiElements;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Canvas* UIElement::GetCanvas() const {
  for (GameObject* o = &Object(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

float UIElement::CanvasScale() const {
  const Canvas* c = GetCanvas();
  if (!c || c->worldSpace) return 1;
  const Vec2 ref = c->referenceResolution;
  if (!(ref.x > 0) || !(ref.y > 0)) return 1;
  const Vec2 screen = GetWorld().GetInput().ScreenSize();
  return std::min(screen.x / ref.x, screen.y / ref.y);
}

Rect UIElement::ScreenRect() const {
  if (const auto* self = dynamic_cast<const Canvas*>(this)) {
    if (!self->worldSpace) return WholeScreen(*this);
    return {-sizeDelta * pivot, sizeDelta * (Vec2(1) - pivot)};
  }
  const UIElement* parent = ParentElement(Object());
  const Rect p = parent ? parent->ScreenRect() : WholeScreen(*this);
  const Vec2 span = p.Size();
  const Vec2 aMin = p.min + anchorMin * span;
  const Vec2 aMax = p.min + anchorMax * span;
  const float scale = CanvasScale();
  const Vec2 size = (aMax - aMin) + sizeDelta * scale;
  const Vec2 pivotAt = glm::mix(aMin, aMax, pivot) + anchoredPosition * scale;
  return {pivotAt - pivot * size, pivotAt + (Vec2(1) - pivot) * size};
}

void CollectUI(const World& world, std::vector<UIElement*>& out) {
  out.clear();
  // Roots first (one per object), sorted in place at the front of `out`; each
  // tree is then appended behind them and the roots are dropped. No scratch.
  for (UIElement* e : world.uiElements) {
    const GameObject& o = e->Object();
    if (!o.IsLive() || o.GetComponent<UIElement>() != e || ParentElement(o)) continue;
    out.push_back(e);
  }
  std::sort(out.begin(), out.end(), [](const UIElement* a, const UIElement* b) {
    const int ka = SortKey(a), kb = SortKey(b);
    return ka != kb ? ka < kb : a->Object().Id() < b->Object().Id();
  });
  const size_t roots = out.size();
  for (size_t i = 0; i < roots; ++i) CollectTree(out[i]->Object(), out);
  out.erase(out.begin(), out.begin() + long(roots));
}

// ---- widgets ----

void Image::Reflect(Reflector& r) {
  r.Field("sprite", sprite);
  r.Field("fillAmount", fillAmount);
  r.Field("color", color);
}

void Text::SetInt(long long v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  SetText(std::string_view(buf, size_t(res.ptr - buf)));
}

void Text::Reflect(Reflector& r) {
  r.Field("text", text_);
  r.Field("color", color);
}

void Button::Click() {
  if (!interactable) return;
  // By index: a bound operation may bind more or hide this button's panel.
  for (size_t i = 0; i < onClick.size(); ++i)
    if (onClick[i]) onClick[i]();
  // After the operations, so the sound switch's own click is heard as the
  // switch now stands: silent when it turned the sound off.
  if (const auto& heard = GetWorld().GetInput().ClickListener()) heard(*this);
}

void Button::Reflect(Reflector& r) {
  r.Field("interactable", interactable);
  r.Value("pressed", [this] { return Json(pressed_); });
  r.Op("Click", this, &Button::Click);
}

void Slider::SetValue(float v) {
  if (std::isnan(v)) v = minValue;
  value_ = v < minValue ? minValue : (v > maxValue ? maxValue : v);
}

float Slider::Normalized() const {
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void Slider::Reflect(Reflector& r) {
  // Read-only here so the console cannot bypass the clamp; SetValue sets it.
  r.Value("value", [this] { return FloatJson(value_); });
  r.Field("maxValue", maxValue);
  r.Field("minValue", minValue);
  r.Op("SetValue", this, &Slider::SetValue);
}

void TouchControl::Press() {
  held_ = true;
  for (size_t i = 0; i < onPress.size(); ++i)
    if (onPress[i]) onPress[i]();
}

void TouchControl::Release() {
  held_ = false;
  for (size_t i = 0; i < onRelease.size(); ++i)
    if (onRelease[i]) onRelease[i]();
}

void TouchControl::Reflect(Reflector& r) {
  r.Value("held", [this] { return Json(held_); });
}

// ---- input ----

const char* TapMissText(TapMiss why) {
  switch (why) {
    case TapMiss::NoObject: return "finds no object";
    case TapMiss::NotAButton: return "finds an object that is not a button";
    case TapMiss::NotLive: return "finds a button that is not live";
    case TapMiss::OutsideOverlay: return "finds a button outside the overlay that takes the input";
    case TapMiss::NotInteractable: return "finds a button that is not interactable";
  }
  return "finds nothing it can click";
}

// ProcessInput's steps; a friend of Input and Button.
struct InputDispatch {
  // The topmost live element under the point that takes pointers.
  static UIElement* HitTest(World& world, Vec2 point) {
    auto& list = world.GetInput().drawOrder_;
    CollectUI(world, list);
    for (size_t i = list.size(); i-- > 0;) {
      UIElement* e = list[i];
      if (!e->raycastTarget) continue;
      if (const Canvas* c = e->GetCanvas(); c && c->worldSpace) continue;
      if (e->ScreenRect().Contains(point)) return e;
    }
    return nullptr;
  }

  static TouchControl* TopmostTouchControl(World& world) {
    auto& list = world.GetInput().drawOrder_;
    CollectUI(world, list);
    for (size_t i = list.size(); i-- > 0;)
      if (auto* t = dynamic_cast<TouchControl*>(list[i])) return t;
    return nullptr;
  }

  static void PressTouch(Input& in, TouchControl& t, int pointer) {
    in.touchHeld_ = true;
    in.touchPointer_ = pointer;
    in.touchObject_ = t.Object().Id();
    if (in.recorder_) in.recorder_->OnTouch(true);
    t.Press();
  }

  // The release goes to the control that was pressed even if it was hidden
  // meanwhile, so a hold can never stay stuck.
  static void ReleaseTouch(World& world, Input& in) {
    TouchControl* t = FindOn<TouchControl>(world, in.touchObject_);
    in.touchHeld_ = false;
    in.touchPointer_ = -1;
    in.touchObject_ = 0;
    if (in.recorder_) in.recorder_->OnTouch(false);
    if (t && t->Held()) t->Release();
  }

  static void ForgetButtonPress(World& world, Input& in) {
    if (Button* b = FindOn<Button>(world, in.pressedButton_)) b->pressed_ = false;
    in.pressedButton_ = 0;
    in.pressedPointer_ = -1;
  }

  static void PointerDown(World& world, Input& in, const InputEvent& e) {
    // A second down from the same pointer means its up was lost: end that first.
    if (in.pressedPointer_ == e.pointerId) ForgetButtonPress(world, in);
    if (in.touchHeld_ && in.touchPointer_ == e.pointerId) ReleaseTouch(world, in);

    UIElement* hit = HitTest(world, e.screen);
    if (!hit) return;
    // The hit goes to the nearest button or touch control at or above the hit
    // element (an icon on a button presses the button); with none, the hit
    // element (a panel) just swallows the pointer.
    for (GameObject* o = &hit->Object(); o; o = o->Parent()) {
      if (Button* b = o->GetComponent<Button>(); b && b->IsLive()) {
        // One button press at a time: the first finger on a button keeps it.
        if (b->interactable && in.pressedPointer_ < 0) {
          b->pressed_ = true;
          in.pressedButton_ = o->Id();
          in.pressedPointer_ = e.pointerId;
        }
        return;
      }
      if (TouchControl* t = o->GetComponent<TouchControl>(); t && t->IsLive()) {
        // The first finger down is the touch; others do not take it over.
        if (!in.touchHeld_ && !t->Held()) PressTouch(in, *t, e.pointerId);
        return;
      }
    }
  }

  static void PointerUp(World& world, Input& in, const InputEvent& e) {
    if (in.pressedPointer_ == e.pointerId) {
      Button* b = FindOn<Button>(world, in.pressedButton_);
      in.pressedButton_ = 0;
      in.pressedPointer_ = -1;
      if (b) {
        b->pressed_ = false;
        if (b->IsLive() && b->interactable && b->ScreenRect().Contains(e.screen)) {
          if (in.recorder_) in.recorder_->OnClick(b->Object());
          b->Click();
        }
      }
    }
    if (in.touchHeld_ && in.touchPointer_ == e.pointerId) ReleaseTouch(world, in);
  }

  // No overlay, or the object is the overlay or inside it.
  static bool InModal(const Input& in, const GameObject& o) {
    if (in.modalRoot_ == 0) return true;
    for (const GameObject* p = &o; p; p = p->Parent())
      if (p->Id() == in.modalRoot_) return true;
    return false;
  }

  // Clicks o's button if it can be clicked now; else says why not.
  static std::optional<TapMiss> Tap(Input& in, GameObject* o) {
    if (!o) return TapMiss::NoObject;
    Button* b = o->GetComponent<Button>();
    if (!b) return TapMiss::NotAButton;
    if (!o->IsLive() || !b->IsLive()) return TapMiss::NotLive;
    if (!InModal(in, *o)) return TapMiss::OutsideOverlay;
    if (!b->interactable) return TapMiss::NotInteractable;
    if (in.recorder_) in.recorder_->OnClick(*o);
    b->Click();
    return std::nullopt;
  }

  static void Run(World& world) {
    Input& in = world.GetInput();
    // Events queued while these run (by a click handler) wait for the next frame.
    std::swap(in.queue_, in.frame_);
    in.queue_.clear();
    in.backDown_ = false;
    for (size_t i = 0; i < in.frame_.size(); ++i) {
      const InputEvent e = in.frame_[i];
      switch (e.kind) {
        case InputEvent::Kind::Back:
          if (in.recorder_) in.recorder_->OnBack();
          if (in.modalRoot_ == 0)
            in.backDown_ = true;
          else if (in.modalBack_)
            in.modalBack_();
          break;
        case InputEvent::Kind::TouchPress:
          if (!in.touchHeld_)
            if (TouchControl* t = TopmostTouchControl(world); t && !t->Held())
              PressTouch(in, *t, -1);
          break;
        case InputEvent::Kind::TouchRelease:
          if (in.touchHeld_) ReleaseTouch(world, in);
          break;
        case InputEvent::Kind::TapObject:
          Tap(in, FindObject(world, e.objectId));
          break;
        case InputEvent::Kind::TapPath:
          if (const std::optional<TapMiss> missed = Tap(in, FindByPath(world, e.path)); missed && in.recorder_)
            in.recorder_->OnTapMissed(e.path, *missed);
          break;
        case InputEvent::Kind::PointerDown:
          PointerDown(world, in, e);
          break;
        case InputEvent::Kind::PointerUp:
          PointerUp(world, in, e);
          break;
      }
    }
  }
};

void ProcessInput(World& world) {
  InputDispatch::Run(world);
}

}  // namespace engine
