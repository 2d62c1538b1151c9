#pragma once
// The music credits' two buttons: the composer's page and the home page of the
// library the tracks come from.

#include <string>

#include "engine/Component.h"

namespace game {

class MusicLinks final : public engine::Component {
  SKY_COMPONENT(MusicLinks)
 public:
  // The pages, from the configuration (set in the scene); only http and https open.
  std::string ComposerAddress;
  std::string LibraryAddress;

  void ComposerLink();
  void LibraryLink();
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
