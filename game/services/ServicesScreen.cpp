#include "game/services/ServicesScreen.h"

#include <cstdio>

#include "engine/World.h"

namespace game {

void ServicesScreen::Open() {
  if (Object().ActiveSelf())
    Fill();  // already open: show what is new
  else
    Object().SetActive(true);
}

void ServicesScreen::Close() {
  Object().SetActive(false);
}

void ServicesScreen::OnFrame() {
  // Only an open screen gets here (the object is live), and its press must
  // not also reach the menu's back key.
  if (GetWorld().GetInput().TakeBackKey()) Close();
}

std::string ServicesScreen::LocalTimeText(int64_t localMs) {
  // The reading already carries the local zone's offset, so the calendar is
  // worked out as if it were UTC (days to a civil date, proleptic Gregorian).
  int64_t seconds = localMs / 1000 - (localMs % 1000 < 0 ? 1 : 0);
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) rest += 86400, --days;
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld", (long long)year,
                (long long)month, (long long)day, (long long)(rest / 3600),
                (long long)(rest % 3600 / 60));
  return text;
}

}  // namespace game
