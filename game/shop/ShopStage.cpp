/*
 * Each late frame advances one shared turn angle, picks the models to show from the shop's open
 * panels, and projects those onto UI rects. The projection works on a plane at a fixed distance
 * before the shop camera, which turns pixels into world units. Models, anchors and spans are
 * matched by plane number; a list model without an anchor is hidden, and a missing span counts as
 * 1.
 */
#include "game/shop/ShopStage.h"

#include <algorithm>
#include <cmath>

#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/shop/MarketPlaceUI.h"

namespace game {

namespace {

void SetShown(engine::GameObject* o, bool shown) {
  if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

bool Live(const engine::GameObject* o) {
  return o && o->IsLive();
}

}  // namespace

void ShopStage::Place(engine::GameObject& model, const engine::UIElement& anchor,
                      float span) const {
  const engine::Vec2 screen = GetWorld().GetInput().ScreenSize();
  if (!Camera || screen.x <= 0 || screen.y <= 0) return;
  const engine::Rect rect = anchor.ScreenRect();
  // Maps the rect's centre to -1..1 across the screen: x = 750 on a screen 1000 wide gives 0.5,
  // halfway from the middle to the edge.
  const engine::Vec2 ndc = rect.Center() / screen * 2.0f - engine::Vec2(1);
  // Half the height the camera sees at kDistance; a field of view of 60 degrees gives 12 *
  // tan(30), about 6.9 units.
  const float halfHeight = kDistance * std::tan(glm::radians(Camera->fieldOfView) * 0.5f);
  const float aspect = screen.x / screen.y;
  const engine::GameObject& eye = Camera->Object();
  const engine::Vec3 at = eye.Position() + eye.Forward() * kDistance +
                          eye.Right() * (ndc.x * halfHeight * aspect) + eye.Up() * (ndc.y * halfHeight);
  const float width = rect.Size().x / screen.x * 2 * halfHeight * aspect;
  // The lower bound on the span keeps a zero entry from dividing by zero.
  const float scale = kFill * width / std::max(span, 1e-3f);
  model.SetPosition(at);
  model.SetLocalScale(engine::Vec3(scale));
  // Tipped towards the viewer so the wings read, turning about the vertical.
  model.SetRotation(engine::EulerDeg(20, Angle, 0));
}

void ShopStage::OnLateFrame() {
  // Unscaled time keeps the models turning whatever the time scale is.
  Angle = std::fmod(Angle + kTurnSpeed * GetWorld().time.unscaledDeltaTime, 360.0f);
  const bool list = Shop && Live(Shop->PlanePanel) && !Live(Shop->PlaneCustPanel);
  const bool custom = Shop && Live(Shop->PlaneCustPanel);
  for (size_t i = 0; i < ListModels.size(); ++i) {
    engine::GameObject* model = ListModels[i];
    engine::UIElement* anchor = i < ListAnchors.size() ? ListAnchors[i] : nullptr;
    const bool shown = list && anchor && anchor->IsLive();
    SetShown(model, shown);
    if (shown && model) Place(*model, *anchor, i < Spans.size() ? Spans[i] : 1);
  }
  for (size_t i = 0; i < Previews.size(); ++i) {
    const bool shown = custom && PreviewAnchor && int(i) == Shop->PlaneNumber;
    SetShown(Previews[i], shown);
    if (shown && Previews[i]) Place(*Previews[i], *PreviewAnchor, i < Spans.size() ? Spans[i] : 1);
  }
}

void ShopStage::Reflect(engine::Reflector& r) {
  r.Field("Camera", Camera);
  r.Field("ListModels", ListModels);
  r.Field("Previews", Previews);
  r.Field("Angle", Angle);
}

}  // namespace game
