/*
 * Parses a board name: "alltime" gets day -1, a daily name the number of days from 1970-01-01 to
 * its date. The date is checked for shape, then range, then by converting it to a day and back.
 */
#include "server/Board.h"

#include "game/replay/DailyTower.h"

namespace server {
namespace {

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count towards the previous year, which puts the leap day last. 1970-01-01
  // becomes day 306 of year 1969, counted from March 1, and yields 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

// Callers pass at most four characters, so v cannot overflow.
std::optional<unsigned> Digits(std::string_view s) {
  unsigned v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + unsigned(c - '0');
  }
  return v;
}

}  // namespace

std::optional<Board> ParseBoard(std::string_view name) {
  if (name == "alltime") return Board{std::string(name), -1};
  constexpr std::string_view kPrefix = "daily-";
  // daily-YYYY-MM-DD
  if (name.size() != kPrefix.size() + 10 || name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view date = name.substr(kPrefix.size());
  if (date[4] != '-' || date[7] != '-') return std::nullopt;
  const auto y = Digits(date.substr(0, 4)), m = Digits(date.substr(5, 2)), d = Digits(date.substr(8, 2));
  if (!y || !m || !d || *y < 1970 || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  const int64_t day = DaysFromCivil(*y, *m, *d);
  // A day that does not exist (February 30) comes back as another date.
  if (game::DailyDate(int32_t(day)) != date) return std::nullopt;
  return Board{std::string(name), int32_t(day)};
}

}  // namespace server
