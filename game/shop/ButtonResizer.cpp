/*
 * Writes fixed sizes to the shop's tab buttons, one operation for each tab that can be chosen.
 * Textures and colours are resized as a pair, while the backgrounds tab changes on its own. No
 * earlier size is read, so repeating a call changes nothing.
 */
#include "game/shop/ButtonResizer.h"

#include "engine/Reflect.h"

namespace game {

namespace {

// An unset element is skipped, so the other tab of a pair is still resized.
void Resize(engine::UIElement* e, engine::Vec2 size) {
  if (e) e->sizeDelta = size;
}

}  // namespace

void ButtonResizer::Backgrounds() {
  Resize(BackgorundsButton, kBig);
}

void ButtonResizer::PaperPlanes() {
  Resize(BackgorundsButton, kBackgroundsSmall);
}

void ButtonResizer::Textures() {
  Resize(TexturesButton, kBig);
  Resize(ColorsButton, kColorsSmall);
}

void ButtonResizer::Colors() {
  Resize(TexturesButton, kTexturesSmall);
  Resize(ColorsButton, kBig);
}

void ButtonResizer::Reflect(engine::Reflector& r) {
  r.Field("BackgorundsButton", BackgorundsButton);
  r.Field("PaperPlanesButton", PaperPlanesButton);
  r.Field("ColorsButton", ColorsButton);
  r.Field("TexturesButton", TexturesButton);
  r.Op("Backgrounds", this, &ButtonResizer::Backgrounds);
  r.Op("PaperPlanes", this, &ButtonResizer::PaperPlanes);
  r.Op("Textures", this, &ButtonResizer::Textures);
  r.Op("Colors", this, &ButtonResizer::Colors);
}

}  // namespace game
