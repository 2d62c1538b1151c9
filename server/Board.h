#pragma once
// Board names as the API spells them: "alltime", or "daily-YYYY-MM-DD" for
// the tower of one UTC day. Only the canonical spelling is a board, so two
// spellings can never split one day's players.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct Board {
  std::string name;
  int32_t day = -1;  // the UTC day number of a daily board; -1 for alltime
  bool Daily() const { return day >= 0; }
};

// nullopt for anything but "alltime" or a real date from 1970-01-01 to 9999-12-31.
std::optional<Board> ParseBoard(std::string_view name);

}  // namespace server
