#pragma once
// Vibration through the browser's vibration call, where there is one (Android
// browsers; not iOS, not desktops). Elsewhere a pulse does nothing.

#include "engine/Services.h"

namespace platform {

class WebHaptics final : public engine::Haptics {
 public:
  void Vibrate(int milliseconds) override;
};

}  // namespace platform
