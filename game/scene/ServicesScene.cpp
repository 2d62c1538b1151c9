// The services' screens are full-screen panels over the menu: a shade that
// takes every pointer (so nothing behind is pressed) and the panels' card
// filling the screen, with a header, rows on the card in a column and the
// controls at the bottom, all laid out on the 1080 x 1920 portrait canvas.
// Nine achievement rows fit a page, so the 26 take three.

#include "game/scene/ServicesScene.h"

#include <string>

#include "engine/Log.h"
#include "engine/UI.h"
#include "game/config/ServicesConfig.h"
#include "game/ui/UIKit.h"
#include "game/services/AchievementsScreen.h"
#include "game/services/GameServiceIds.h"
#include "game/services/LeaderboardScreen.h"
#include "game/services/NameCard.h"
#include "game/services/OnlineScores.h"
#include "game/services/PlayServices.h"
#include "game/services/Rate.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr Color kRowColor = kCardRow;
constexpr Color kButtonColor = kCardPill.normal;
constexpr Color kButtonPressed = kCardPill.pressed;
constexpr Color kSoftText{kInk.x, kInk.y, kInk.z, 0.75f};
// The boards' accent (ranks, counts, the player's own row): a deep gold that
// reads on the card.
constexpr Color kGold{0.55f, 0.33f, 0.0f, 1};

constexpr int kAchievementRowsPerPage = 9;
constexpr float kRowTop = -290;  // below the header
constexpr float kAchievementRowStep = 150;
constexpr float kAchievementRowHeight = 140;
constexpr float kScoreRowStep = 128;
constexpr float kScoreRowHeight = 112;
constexpr float kRowWidth = 960;
// The card fills the screen but for a margin, on a phone of any shape.
constexpr UIRect kScreenCard{.anchorMin = Vec2(0), .anchorMax = Vec2(1), .size = Vec2(-44, -70)};

constexpr UIRect TopCentre(float y, Vec2 size) {
  return {.anchorMin = Vec2(0.5f, 1),
          .anchorMax = Vec2(0.5f, 1),
          .pivot = Vec2(0.5f, 1),
          .position = Vec2(0, y),
          .size = size};
}

constexpr UIRect BottomCentre(Vec2 position, Vec2 size) {
  return {.anchorMin = Vec2(0.5f, 0),
          .anchorMax = Vec2(0.5f, 0),
          .pivot = Vec2(0.5f, 0),
          .position = position,
          .size = size};
}

// A line of text across a row, from the row's top, short of its sides.
constexpr UIRect RowLine(float y, float height) {
  return {.anchorMin = Vec2(0, 1),
          .anchorMax = Vec2(1, 1),
          .pivot = Vec2(0.5f, 1),
          .position = Vec2(0, y),
          .size = Vec2(-60, height)};
}

// A cell of a row, from the row's left end, on its middle.
constexpr UIRect RowCell(float x, float width) {
  return {.anchorMin = Vec2(0, 0.5f),
          .anchorMax = Vec2(0, 0.5f),
          .pivot = Vec2(0, 0.5f),
          .position = Vec2(x, 0),
          .size = Vec2(width, 70)};
}

// A text in the middle of a screen, a little above its centre.
constexpr UIRect MidNote(float width) {
  return {.anchorMin = Vec2(0.5f, 0.55f), .anchorMax = Vec2(0.5f, 0.55f), .size = Vec2(width, 100)};
}

// Every screen's header and its close control at the bottom.
struct ScreenLayout {
  UIRect header = TopCentre(-90, Vec2(760, 120));
  UIRect close = BottomCentre(Vec2(0, 60), Vec2(360, 130));
};
constexpr ScreenLayout kScreen{};

// The achievements: the count under the header, each row's three lines, the
// page controls at the bottom.
struct AchievementsLayout {
  UIRect unlockedCount = TopCentre(-205, Vec2(760, 64));
  UIRect title = RowLine(-8, 54);
  UIRect description = RowLine(-62, 38);
  UIRect state = RowLine(-98, 36);
  UIRect previousPage = BottomCentre(Vec2(-370, 60), Vec2(260, 130));
  UIRect nextPage = BottomCentre(Vec2(370, 60), Vec2(260, 130));
  UIRect page = BottomCentre(Vec2(0, 205), Vec2(300, 60));
};
constexpr AchievementsLayout kAchievements{};

// The leaderboard: the subtitle, each row's cells, the notes, and the online
// boards' tabs (in a bar under the header) and the player's own line.
struct LeaderboardLayout {
  UIRect subtitle = TopCentre(-205, Vec2(760, 64));
  UIRect rank = RowCell(30, 90);
  UIRect score = RowCell(140, 380);
  UIRect date = RowCell(520, 410);
  UIRect noScores = MidNote(900);
  UIRect daily = TopCentre(-1580, Vec2(960, 70));
  UIRect tabs = TopCentre(-212, Vec2(kRowWidth, 70));
  float tabWidth = kRowWidth / 3;
  float tabGap = 6;  // on each side of a tab
  UIRect status = MidNote(960);
  UIRect you = TopCentre(-1652, Vec2(960, 64));

  constexpr UIRect Tab(int i) const {
    return {.anchorMin = Vec2(0, 0.5f),
            .anchorMax = Vec2(0, 0.5f),
            .pivot = Vec2(0, 0.5f),
            .position = Vec2(tabWidth * float(i) + tabGap, 0),
            .size = Vec2(tabWidth - 2 * tabGap, 70)};
  }
};
constexpr LeaderboardLayout kLeaderboard{};

// The rating prompt's card: its words and the three answers.
struct RateLayout {
  UIRect card{.size = Vec2(900, 760)};
  UIRect title = TopCentre(-70, Vec2(820, 110));
  UIRect message = TopCentre(-190, Vec2(820, 70));
  UIRect yes = TopCentre(-310, Vec2(620, 120));
  UIRect later = TopCentre(-450, Vec2(620, 120));
  UIRect never = TopCentre(-590, Vec2(620, 120));
};
constexpr RateLayout kRate{};

// The card where the player names themselves for the online boards.
struct NameCardLayout {
  UIRect card{.size = Vec2(900, 720)};
  UIRect title = TopCentre(-60, Vec2(840, 100));
  UIRect hint = TopCentre(-165, Vec2(840, 60));
  UIRect field = TopCentre(-250, Vec2(700, 120));
  UIRect change = TopCentre(-420, Vec2(620, 110));
  UIRect ok = TopCentre(-560, Vec2(620, 110));
};
constexpr NameCardLayout kNameCard{};

// The menu's two buttons into the screens, side by side near its bottom.
struct MenuButtonsLayout {
  UIRect leaderboard{.anchorMin = Vec2(0.5f, 0.135f),
                     .anchorMax = Vec2(0.5f, 0.135f),
                     .position = Vec2(-215, 0),
                     .size = Vec2(400, 140)};
  UIRect achievements{.anchorMin = Vec2(0.5f, 0.135f),
                      .anchorMax = Vec2(0.5f, 0.135f),
                      .position = Vec2(215, 0),
                      .size = Vec2(400, 140)};
};
constexpr MenuButtonsLayout kMenuButtons{};

// The screens' buttons: the label is "<name>Label", the press lightens.
engine::Button& ScreenButton(World& world, std::string name, GameObject& parent,
                             std::string_view label, const UIRect& rect, float fontSize,
                             Color textColor, Color fill) {
  return MakeTextButton(world, std::move(name), parent, rect, label, {fill, kButtonPressed},
                        {.fontSize = fontSize, .color = textColor}, "Label");
}

// A screen's backdrop, header and close control; the panel starts hidden.
GameObject& MakeScreen(World& world, GameObject& canvas, std::string name, std::string_view title) {
  GameObject& panel = world.CreateObject(std::move(name), &canvas);
  auto& backdrop = panel.AddComponent<engine::Image>();
  Place(backdrop, Stretch());
  backdrop.color = kPanelCard.shade;
  backdrop.raycastTarget = true;  // the menu behind takes no taps while the screen is up
  MakeCard(world, panel.Name() + "Card", panel, kScreenCard).raycastTarget = false;
  MakeCardTitle(world, panel.Name() + "HeaderText", panel, title, kScreen.header);
  panel.SetActive(false);
  return panel;
}

void BindClose(World& world, GameObject& panel, ServicesScreen& screen) {
  engine::Button& close =
      ScreenButton(world, "CloseButton", panel, "Close", kScreen.close, 56, kInk, kButtonColor);
  close.onClick.push_back([&screen] { screen.Close(); });
}

AchievementsScreen& BuildAchievementsScreen(World& world, GameObject& canvas) {
  GameObject& panel = MakeScreen(world, canvas, "AchievementsPanel", "Achievements");
  auto& screen = panel.AddComponent<AchievementsScreen>();
  screen.UnlockedCountText =
      &MakeLabel(world, "UnlockedCountText", panel, "", kAchievements.unlockedCount,
                 {.fontSize = 44, .color = kGold});
  for (int i = 0; i < kAchievementRowsPerPage; ++i) {
    const std::string n = std::to_string(i);
    engine::Image& row = MakeImage(
        world, "AchievementRow" + n, panel,
        TopCentre(kRowTop - kAchievementRowStep * float(i), Vec2(kRowWidth, kAchievementRowHeight)),
        kRowColor);
    row.cornerRadius = 24;
    row.raycastTarget = false;
    GameObject& r = row.Object();
    screen.AchievementRows.push_back(&r);
    screen.AchievementTitles.push_back(
        &MakeLabel(world, "AchievementTitle" + n, r, "", kAchievements.title,
                   {.fontSize = 46, .color = kInk, .align = engine::Text::Align::Left}));
    screen.AchievementDescriptions.push_back(
        &MakeLabel(world, "AchievementDescription" + n, r, "", kAchievements.description,
                   {.fontSize = 32, .color = kSoftText, .align = engine::Text::Align::Left}));
    screen.AchievementStates.push_back(
        &MakeLabel(world, "AchievementState" + n, r, "", kAchievements.state,
                   {.fontSize = 30, .color = kGold, .align = engine::Text::Align::Left}));
  }
  screen.PreviousPageButton = &ScreenButton(world, "PreviousPageButton", panel, "Previous",
                                            kAchievements.previousPage, 46, kInk, kButtonColor);
  screen.NextPageButton = &ScreenButton(world, "NextPageButton", panel, "Next",
                                        kAchievements.nextPage, 46, kInk, kButtonColor);
  screen.PageText = &MakeLabel(world, "PageText", panel, "", kAchievements.page,
                               {.fontSize = 44, .color = kSoftText});
  screen.PreviousPageButton->onClick.push_back([&screen] { screen.PreviousPage(); });
  screen.NextPageButton->onClick.push_back([&screen] { screen.NextPage(); });
  BindClose(world, panel, screen);
  return screen;
}

LeaderboardScreen& BuildLeaderboardScreen(World& world, GameObject& canvas) {
  GameObject& panel = MakeScreen(world, canvas, "LeaderboardPanel", "Leaderboard");
  auto& screen = panel.AddComponent<LeaderboardScreen>();
  MakeLabel(world, "LeaderboardSubtitleText", panel, "Your best runs",
            kLeaderboard.subtitle, {.fontSize = 44, .color = kGold});
  for (size_t i = 0; i < engine::GameServicesLimits::kScoresKept; ++i) {
    const std::string n = std::to_string(i);
    engine::Image& row = MakeImage(
        world, "LeaderboardRow" + n, panel,
        TopCentre(kRowTop - kScoreRowStep * float(i), Vec2(kRowWidth, kScoreRowHeight)), kRowColor);
    row.cornerRadius = 24;
    row.raycastTarget = false;
    GameObject& r = row.Object();
    screen.LeaderboardRows.push_back(&r);
    screen.LeaderboardRanks.push_back(&MakeLabel(world, "LeaderboardRank" + n, r, "",
                                                 kLeaderboard.rank,
                                                 {.fontSize = 52, .color = kGold}));
    screen.LeaderboardScores.push_back(
        &MakeLabel(world, "LeaderboardScore" + n, r, "", kLeaderboard.score,
                   {.fontSize = 56, .color = kInk, .align = engine::Text::Align::Left}));
    screen.LeaderboardDates.push_back(
        &MakeLabel(world, "LeaderboardDate" + n, r, "", kLeaderboard.date,
                   {.fontSize = 36, .color = kSoftText, .align = engine::Text::Align::Right}));
  }
  screen.NoScoresText =
      &MakeLabel(world, "NoScoresText", panel, "No scores yet: fly a run!", kLeaderboard.noScores,
                 {.fontSize = 56, .color = kSoftText})
           .Object();
  screen.DailyText = &MakeLabel(world, "LeaderboardDailyText", panel, "",
                                kLeaderboard.daily, {.fontSize = 44, .color = kGold});
  BindClose(world, panel, screen);
  return screen;
}

engine::Button& BuildRatePrompt(World& world, GameObject& canvas) {
  GameObject& rateObject = world.CreateObject("Rate");
  auto& rate = rateObject.AddComponent<Rate>();

  GameObject& panel = world.CreateObject("RatePanel", &canvas);
  auto& dim = panel.AddComponent<engine::Image>();
  Place(dim, Stretch());
  dim.color = kPanelCard.shade;
  dim.raycastTarget = true;
  engine::Image& card = MakeCard(world, "RateCard", panel, kRate.card);
  GameObject& c = card.Object();
  MakeLabel(world, "RateTitleText", c, "Enjoying Skyfold?", kRate.title,
            {.fontSize = 76, .color = kInk});
  MakeLabel(world, "RateMessageText", c, "A rating helps the game find new pilots.",
            kRate.message, {.fontSize = 38, .color = kInk});
  auto choice = [&](const char* name, const char* label, const UIRect& rect, Color fill,
                    Color text, void (Rate::*op)()) -> engine::Button& {
    engine::Button& b = ScreenButton(world, name, c, label, rect, 54, text, fill);
    // Every answer also puts the prompt away.
    b.onClick.push_back([&rate, op, &panel] {
      (rate.*op)();
      panel.SetActive(false);
    });
    return b;
  };
  choice("YesButton", "Rate it", kRate.yes, kInk, Color(1), &Rate::Yes);
  engine::Button& later =
      choice("LaterButton", "Later", kRate.later, kButtonColor, kInk, &Rate::Later);
  choice("NeverButton", "Never", kRate.never, kButtonColor, kInk, &Rate::Never);
  panel.SetActive(false);
  rate.RatePanel = &panel;
  return later;
}

}  // namespace

void BuildServicesScene(World& world, const Config& config, SceneRefs& refs) {
  ServicesConfig ids;
  std::string error;
  if (ReadServicesConfig(config.raw, ids, error)) {
    GameServiceIds::SetValues(ids.ids);
  } else {
    engine::Log::Error(error + "; the game services use the constants' names");
    GameServiceIds::Reset();
  }

  GameObject& servicesObject = world.CreateObject("PlayServices");
  auto& services = servicesObject.AddComponent<PlayServices>();
  if (!refs.canvas || !refs.menuPanel) return;
  GameObject& canvas = refs.canvas->Object();

  engine::Button& leaderboard =
      ScreenButton(world, "LeaderboardButton", *refs.menuPanel, "Leaderboard",
                   kMenuButtons.leaderboard, 46, kInk, kPlate);
  engine::Button& achievements =
      ScreenButton(world, "AchievementsButton", *refs.menuPanel, "Achievements",
                   kMenuButtons.achievements, 46, kInk, kPlate);
  leaderboard.onClick.push_back([&services] { services.ShowLeaderboardUI(); });
  achievements.onClick.push_back([&services] { services.ShowAchievementsUI(); });

  services.LeaderboardUI = &BuildLeaderboardScreen(world, canvas);
  refs.leaderboard = services.LeaderboardUI;
  services.AchievementsUI = &BuildAchievementsScreen(world, canvas);
  refs.rateLater = &BuildRatePrompt(world, canvas);
}

// Built after every other part of the scene: objects are numbered as they are
// made, and a recorded click names its button by that number, so sessions
// recorded before the shared boards existed still replay.
void BuildOnlineScene(World& world, SceneRefs& refs) {
  world.CreateObject("OnlineScores").AddComponent<OnlineScores>();
  LeaderboardScreen* screen = refs.leaderboard;
  if (!screen) return;
  GameObject& panel = screen->Object();
  for (GameObject* child : panel.Children())
    if (child->Name() == "LeaderboardSubtitleText") screen->SubtitleText = child;

  GameObject& tabs = MakePanel(world, "LeaderboardTabs", panel);
  Place(*tabs.GetComponent<engine::Image>(), kLeaderboard.tabs);
  constexpr const char* kTabNames[] = {"ThisDeviceButton", "EveryoneButton", "TodaysTowerButton"};
  constexpr const char* kTabLabels[] = {"This device", "Everyone", "Today's tower"};
  for (int i = 0; i < 3; ++i) {
    engine::Button& tab = ScreenButton(world, kTabNames[i], tabs, kTabLabels[i],
                                       kLeaderboard.Tab(i), 40, kInk, kButtonColor);
    tab.onClick.push_back([screen, i] { screen->ShowTab(i); });
    screen->TabButtons.push_back(&tab);
  }
  tabs.SetActive(false);
  screen->TabsBar = &tabs;
  engine::Text& status = MakeLabel(world, "BoardStatusText", panel, "", kLeaderboard.status,
                                   {.fontSize = 56, .color = kSoftText});
  status.Object().SetActive(false);
  screen->StatusText = &status;
  engine::Text& you =
      MakeLabel(world, "YouText", panel, "", kLeaderboard.you,
                {.fontSize = 44, .color = kGold});
  you.Object().SetActive(false);
  screen->YouText = &you;

  // The name card lies over the board (its last child), so closing the board closes it too.
  GameObject& namePanel = world.CreateObject("NamePanel", &panel);
  auto& shade = namePanel.AddComponent<engine::Image>();
  Place(shade, Stretch());
  shade.color = kPanelCard.shade;
  shade.raycastTarget = true;
  auto& card = namePanel.AddComponent<NameCard>();
  engine::Image& cardImage = MakeCard(world, "NameCardImage", namePanel, kNameCard.card);
  GameObject& c = cardImage.Object();
  MakeLabel(world, "NameTitleText", c, "Your name on the boards", kNameCard.title,
            {.fontSize = 64, .color = kInk});
  MakeLabel(world, "NameHintText", c, "Others see it beside your scores.",
            kNameCard.hint, {.fontSize = 38, .color = kInk});
  engine::Image& field = MakeImage(world, "NameField", c, kNameCard.field, kCardRow);
  field.cornerRadius = 24;
  card.NameText = &MakeLabel(world, "NameText", field.Object(), "", Stretch(),
                             {.fontSize = 64, .color = kInk});
  card.ChangeButton = &ScreenButton(world, "ChangeNameButton", c, "Change", kNameCard.change, 52,
                                    kInk, kButtonColor);
  card.ChangeButton->onClick.push_back([&card] { card.Change(); });
  engine::Button& ok =
      ScreenButton(world, "NameOkButton", c, "OK", kNameCard.ok, 52, Color(1), kInk);
  ok.onClick.push_back([&card] { card.Keep(); });
  namePanel.SetActive(false);
  screen->NamePanel = &namePanel;
}

}  // namespace game
