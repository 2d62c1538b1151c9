/*
 * Passes the frame's pump to sound, then links; haptics and clock get none.
 */
#include "platform/desktop/DesktopServices.h"

namespace platform {

void DesktopServices::Pump() {
  audio.Pump();
  links.Reap();
}

}  // namespace platform
