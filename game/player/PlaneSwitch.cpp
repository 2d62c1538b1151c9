#include "game/player/PlaneSwitch.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/player/Flight.h"
#include "game/shop/SaveFiles.h"
#include "game/shop/SaveKeys.h"
#include "game/shop/ShopParts.h"

namespace game {

namespace {

bool Active(const engine::GameObject* o) {
  return o && o->ActiveSelf();
}

// A stored index that the scene's list does not have: said once, then ignored,
// so a damaged store leaves the scene's own look instead of crashing.
template <class T>
const T* At(const std::vector<T>& list, int index, const char* what, bool say = true) {
  // The sign is tested before the cast, since -1 as size_t would be a huge number. A list of 5
  // accepts 0 to 4. The result points into the list, so it holds only while the list is not
  // resized.
  if (index >= 0 && size_t(index) < list.size()) return &list[size_t(index)];
  if (say)
    engine::Log::Error(std::string("PlaneSwitch: the stored ") + what + " " +
                       std::to_string(index) + " is not in the scene's list of " +
                       std::to_string(list.size()));
  return nullptr;
}

}  // namespace

void PlaneSwitch::OnStart() {
  const engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  if (store->HasKey(SaveKeys::kLastPlaneSelected)) {
    LastPlaneSelected = store->GetInt(SaveKeys::kLastPlaneSelected);
    ApplyChoice();
  }
  if (store->HasKey(SaveKeys::kLastColor)) {
    LastColor = store->GetInt(SaveKeys::kLastColor);
    ApplyColour();
  }
  // Texture follows colour because it is written into the material the renderer holds at that
  // moment, which ApplyColour may just have set.
  if (store->HasKey(SaveKeys::kLastTexture)) {
    LastTexture = store->GetInt(SaveKeys::kLastTexture);
    ApplyTexture();
  }
}

void PlaneSwitch::ApplyChoice() {
  // A plane the game does not have is said once, not once per list it misses.
  const bool known = LastPlaneSelected >= 0 && LastPlaneSelected <= flight::kWrightChoice;
  // An unknown number is reported but not refused: it differs from kWrightChoice, so the paper
  // plane is shown, and an index missing from the shape list leaves its mesh alone.
  if (!known)
    engine::Log::Error("PlaneSwitch: the stored plane " + std::to_string(LastPlaneSelected) +
                       " is none of the planes 0 to " + std::to_string(flight::kWrightChoice));
  for (engine::Image* outline : PlanesButtonOutline)
    if (outline) outline->sprite = Box;
  // A scene without shop buttons is allowed, so an empty list is skipped before At can report it.
  if (!PlanesButtonOutline.empty())
    if (engine::Image* const* chosen = At(PlanesButtonOutline, LastPlaneSelected, "plane", known))
      if (*chosen) (*chosen)->sprite = CheckBox;

  // The shapes below belong to the paper plane only, so this choice returns before the mesh
  // lookup.
  if (LastPlaneSelected == flight::kWrightChoice) {
    flight::SetActive(PlaneObject, false);
    flight::SetActive(Wright, true);
    return;
  }
  flight::SetActive(PlaneObject, true);
  flight::SetActive(Wright, false);
  if (const engine::MeshRef* mesh = At(PlaneMeshes, LastPlaneSelected, "plane shape", known)) {
    // Displayed and collision mesh change together, so the plane collides in the shape the player
    // sees.
    if (PlaneMesh) PlaneMesh->mesh = *mesh;
    if (PlaneCollider) PlaneCollider->mesh = *mesh;
  }
}

void PlaneSwitch::ApplyColour() {
  const engine::MaterialRef* colour = At(PlaneColors, LastColor, "colour");
  if (!colour || !*colour) return;
  // Colour goes only to the plane that is showing, unlike the texture, which the paper plane takes
  // in either case.
  if (Active(PlaneObject)) {
    if (PlaneRenderer) PlaneRenderer->SetMaterial(**colour);
  } else if (Active(Wright)) {
    if (WrightRenderer) WrightRenderer->SetMaterial(**colour);
  }
}

void PlaneSwitch::ApplyTexture() {
  if (!At(PlaneTextures, LastTexture, "texture")) return;
  // "LastTexture" is also the last texture only looked at in the shop: the
  // plane wears it only if the plane owns it, and otherwise what it wore.
  DictList saved;
  const engine::Services& services = GetWorld().services;
  if (services.files && !services.dataFolder.empty())
    saved = SaveFiles::LoadAll(*services.files, services.dataFolder);
  if (!shop::Owned(saved.PlaneTextureDictionary, LastPlaneSelected, LastTexture))
    LastTexture = shop::Entry(saved.LastTextureDictionary, LastPlaneSelected);
  const engine::TextureRef* texture = At(PlaneTextures, LastTexture, "texture in use");
  if (!texture) return;
  // The paper plane always takes it, so switching planes later shows the same texture.
  if (PlaneRenderer) PlaneRenderer->GetMaterial().SetTexture("_BaseMap", *texture);
  if (Active(PlaneObject)) {
    if (PlaneRenderer) PlaneRenderer->GetMaterial().SetTexture("_BaseMap", *texture);
  } else if (Active(Wright)) {
    if (WrightRenderer) WrightRenderer->GetMaterial().SetTexture("_BaseMap", *texture);
  }
}

void PlaneSwitch::Reflect(engine::Reflector& r) {
  r.Field("PlaneObject", PlaneObject);
  r.Field("Wright", Wright);
  r.Field("PlaneColors", PlaneColors);
  r.Field("PlaneTextures", PlaneTextures);
  r.Field("PlaneMeshes", PlaneMeshes);
  r.Field("PlaneCollider", PlaneCollider);
  r.Field("PlaneMesh", PlaneMesh);
  r.Field("PlanesButtonOutline", PlanesButtonOutline);
  r.Field("CheckBox", CheckBox);
  r.Field("Box", Box);
  r.Field("PlaneRenderer", PlaneRenderer);
  r.Field("WrightRenderer", WrightRenderer);
  r.Field("LastPlaneSelected", LastPlaneSelected);
  r.Field("LastColor", LastColor);
  r.Field("LastTexture", LastTexture);
}

}  // namespace game
