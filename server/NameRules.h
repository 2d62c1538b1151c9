#pragma once
// Display names are shown to every player, so they are held to a short
// rule: 1 to 16 characters of letters (Latin, accents included), digits,
// spaces and - _ . , no space at either end or two in a row, and none of a
// short list of words, looked for with the usual disguises taken off.

#include <string>
#include <string_view>

namespace server {

constexpr size_t kMaxNameChars = 16;

// "" when the name may be shown, else why not (a sentence for the player).
std::string CheckName(std::string_view name);

}  // namespace server
