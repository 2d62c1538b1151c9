#pragma once
// A thin writer into the settings store for components that want one shared
// place to save through. It never flushes: whoever writes through it batches
// the flush with a later one.

#include <string>

#include "engine/Component.h"

namespace game {

class SaveProgress final : public engine::Component {
  SKY_COMPONENT(SaveProgress)
 public:
  static SaveProgress* SaveInstance;

  void OnCreate() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // Each stores the value under the key, without a flush. A float that is
  // not finite is refused with an error line and nothing is stored.
  void SaveFloat(const std::string& key, float value);
  void SaveInt(const std::string& key, int value);
  void SaveString(const std::string& key, const std::string& value);
};

}  // namespace game
