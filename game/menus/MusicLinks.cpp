/*
 * Passes each button's configured address to OpenWebPage, which does the checking and logging; the
 * result is dropped here, so a refused address changes nothing in this class.
 */
#include "game/menus/MusicLinks.h"

#include "engine/Reflect.h"
#include "game/menus/WebPage.h"

namespace game {

void MusicLinks::ComposerLink() {
  OpenWebPage(GetWorld(), ComposerAddress);
}

void MusicLinks::LibraryLink() {
  OpenWebPage(GetWorld(), LibraryAddress);
}

void MusicLinks::Reflect(engine::Reflector& r) {
  r.Field("ComposerAddress", ComposerAddress);
  r.Field("LibraryAddress", LibraryAddress);
  r.Op("ComposerLink", this, &MusicLinks::ComposerLink);
  r.Op("LibraryLink", this, &MusicLinks::LibraryLink);
}

}  // namespace game
