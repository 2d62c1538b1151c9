/*
 * Screens identifiers by length first, then character by character.
 */
#include "engine/GameServices.h"

#include <cctype>

namespace engine {

bool GameServicesLimits::ValidId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  // The cast keeps bytes above 127 from reaching isalnum as negative values, which is undefined.
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
      return false;
  return true;
}

}  // namespace engine
