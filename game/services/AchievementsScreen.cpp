/*
 * Fills the rows of the list from the fixed text table and the service client's unlock records.
 * Opening the screen and paging either way all end in Fill, which reads the records afresh, puts
 * won achievements first, and rewrites the rows, page label and arrow buttons. Page, counted from
 * 0, carries over from one call to the next.
 */
#include "game/services/AchievementsScreen.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/services/AchievementTexts.h"
#include "game/services/GameServiceIds.h"

namespace game {

namespace {

// The result points into unlocked, so it holds only while that vector lives unchanged. Null means
// locked, or a name that kNames lacks.
const engine::AchievementRecord* Find(const std::vector<engine::AchievementRecord>& unlocked,
                                      std::string_view name) {
  // The client knows the configured identifiers, the screen the constants' names.
  for (size_t i = 0; i < GameServiceIds::kCount; ++i) {
    if (GameServiceIds::kNames[i] != name) continue;
    for (const engine::AchievementRecord& a : unlocked)
      if (a.id == GameServiceIds::Value(i)) return &a;
  }
  return nullptr;
}

}  // namespace

void AchievementsScreen::OnEnable() {
  Page = 0;
  Fill();
}

int AchievementsScreen::PageCount() const {
  const int rows = int(AchievementRows.size());
  // Avoids dividing by zero, and keeps the upper bound of Fill's clamp at 0 rather than below its
  // lower one.
  if (rows == 0) return 1;
  // Rounds up so a part-filled page counts: 26 achievements in 8 rows give (26 + 7) / 8 = 4 pages,
  // the last with two.
  return (int(kAchievementTexts.size()) + rows - 1) / rows;
}

void AchievementsScreen::NextPage() {
  if (Page + 1 < PageCount()) ++Page;
  Fill();
}

void AchievementsScreen::PreviousPage() {
  if (Page > 0) --Page;
  Fill();
}

void AchievementsScreen::Fill() {
  // Page is a public, reflected field, so a value set from outside is brought into range before it
  // is used as an index.
  Page = std::clamp(Page, 0, PageCount() - 1);
  std::vector<engine::AchievementRecord> unlocked;
  if (const engine::GameServices* client = GetWorld().services.gameServices)
    unlocked = client->Unlocked();

  // Unlocked first, each group in the table's order: what the player has won
  // opens the list.
  std::array<size_t, kAchievementTexts.size()> order{};
  size_t count = 0;
  for (size_t i = 0; i < kAchievementTexts.size(); ++i)
    if (Find(unlocked, kAchievementTexts[i].name)) order[count++] = i;
  // Both passes use the same test, so each table index lands in order exactly once: with 3 won,
  // those take slots 0 to 2 and the rest 3 to 25.
  for (size_t i = 0, at = count; i < kAchievementTexts.size(); ++i)
    if (!Find(unlocked, kAchievementTexts[i].name)) order[at++] = i;
  if (UnlockedCountText)
    UnlockedCountText->SetText(std::to_string(count) + " of " +
                               std::to_string(kAchievementTexts.size()) + " unlocked");

  const size_t rows = AchievementRows.size();
  for (size_t row = 0; row < rows; ++row) {
    const size_t index = size_t(Page) * rows + row;
    const bool shown = index < kAchievementTexts.size();
    if (AchievementRows[row]) AchievementRows[row]->SetActive(shown);
    // Past the last achievement order has no entry to read; the row is already switched off.
    if (!shown) continue;
    const AchievementText& t = kAchievementTexts[order[index]];
    const engine::AchievementRecord* a = Find(unlocked, t.name);
    // The text lists are separate from the rows and may be shorter or hold nulls, so each is
    // checked on its own.
    if (row < AchievementTitles.size() && AchievementTitles[row]) {
      AchievementTitles[row]->SetText(t.title);
      AchievementTitles[row]->color = a ? UnlockedColor : LockedColor;
    }
    if (row < AchievementDescriptions.size() && AchievementDescriptions[row])
      AchievementDescriptions[row]->SetText(t.description);
    if (row < AchievementStates.size() && AchievementStates[row]) {
      AchievementStates[row]->SetText(a ? "Unlocked " + LocalTimeText(a->unlockedMs) : "Locked");
      AchievementStates[row]->color = a ? UnlockedStateColor : LockedColor;
    }
  }
  if (PageText) PageText->SetText(std::to_string(Page + 1) + " / " + std::to_string(PageCount()));
  if (PreviousPageButton) PreviousPageButton->interactable = Page > 0;
  if (NextPageButton) NextPageButton->interactable = Page + 1 < PageCount();
}

void AchievementsScreen::Reflect(engine::Reflector& r) {
  r.Field("AchievementRows", AchievementRows);
  r.Field("AchievementTitles", AchievementTitles);
  r.Field("AchievementDescriptions", AchievementDescriptions);
  r.Field("AchievementStates", AchievementStates);
  r.Field("UnlockedCountText", UnlockedCountText);
  r.Field("PageText", PageText);
  r.Field("PreviousPageButton", PreviousPageButton);
  r.Field("NextPageButton", NextPageButton);
  r.Field("Page", Page);
  r.Op("Open", static_cast<ServicesScreen*>(this), &ServicesScreen::Open);
  r.Op("Close", static_cast<ServicesScreen*>(this), &ServicesScreen::Close);
  r.Op("NextPage", this, &AchievementsScreen::NextPage);
  r.Op("PreviousPage", this, &AchievementsScreen::PreviousPage);
}

}  // namespace game
