#include "platform/desktop/DesktopServices.h"

namespace engine {

void DesktopServices::Pump() {
  audio.Pump();
  links.Reap();
}

}  // namespace engine
