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

UIRect TopCentre(float y, Vec2 size) {
  return {.anchorMin = Vec2(0.5f, 1),
          .anchorMax = Vec2(0.5f, 1),
          .pivot = Vec2(0.5f, 1),
          .position = Vec2(0, y),
          .size = size};
}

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
  MakeCardTitle(world, panel.Name() + "HeaderText", panel, title, TopCentre(-90, Vec2(760, 120)));
  panel.SetActive(false);
  return panel;
}

void BindClose(World& world, GameObject& panel, ServicesScreen& screen) {
  engine::Button& close = ScreenButton(world, "CloseButton", panel, "Close",
                                     {.anchorMin = Vec2(0.5f, 0),
                                      .anchorMax = Vec2(0.5f, 0),
                                      .pivot = Vec2(0.5f, 0),
                                      .position = Vec2(0, 60),
                                      .size = Vec2(360, 130)},
                                     56, kInk, kButtonColor);
  close.onClick.push_back([&screen] { screen.Close(); });
}

AchievementsScreen& BuildAchievementsScreen(World& world, GameObject& canvas) {
  GameObject& panel = MakeScreen(world, canvas, "AchievementsPanel", "Achievements");
  auto& screen = panel.AddComponent<AchievementsScreen>();
  screen.UnlockedCountText =
      &MakeLabel(world, "UnlockedCountText", panel, "", TopCentre(-205, Vec2(760, 64)),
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
    auto line = [](float y, float h) {
      return UIRect{.anchorMin = Vec2(0, 1),
                    .anchorMax = Vec2(1, 1),
                    .pivot = Vec2(0.5f, 1),
                    .position = Vec2(0, y),
                    .size = Vec2(-60, h)};
    };
    screen.AchievementRows.push_back(&r);
    screen.AchievementTitles.push_back(
        &MakeLabel(world, "AchievementTitle" + n, r, "", line(-8, 54),
                   {.fontSize = 46, .color = kInk, .align = engine::Text::Align::Left}));
    screen.AchievementDescriptions.push_back(
        &MakeLabel(world, "AchievementDescription" + n, r, "", line(-62, 38),
                   {.fontSize = 32, .color = kSoftText, .align = engine::Text::Align::Left}));
    screen.AchievementStates.push_back(
        &MakeLabel(world, "AchievementState" + n, r, "", line(-98, 36),
                   {.fontSize = 30, .color = kGold, .align = engine::Text::Align::Left}));
  }
  const UIRect footer{.anchorMin = Vec2(0.5f, 0),
                      .anchorMax = Vec2(0.5f, 0),
                      .pivot = Vec2(0.5f, 0),
                      .position = Vec2(0, 60),
                      .size = Vec2(260, 130)};
  UIRect previous = footer, next = footer, page = footer;
  previous.position.x = -370;
  next.position.x = 370;
  page.position.y = 205;
  page.size = Vec2(300, 60);
  screen.PreviousPageButton = &ScreenButton(world, "PreviousPageButton", panel, "Previous", previous,
                                          46, kInk, kButtonColor);
  screen.NextPageButton =
      &ScreenButton(world, "NextPageButton", panel, "Next", next, 46, kInk, kButtonColor);
  screen.PageText =
      &MakeLabel(world, "PageText", panel, "", page, {.fontSize = 44, .color = kSoftText});
  screen.PreviousPageButton->onClick.push_back([&screen] { screen.PreviousPage(); });
  screen.NextPageButton->onClick.push_back([&screen] { screen.NextPage(); });
  BindClose(world, panel, screen);
  return screen;
}

LeaderboardScreen& BuildLeaderboardScreen(World& world, GameObject& canvas) {
  GameObject& panel = MakeScreen(world, canvas, "LeaderboardPanel", "Leaderboard");
  auto& screen = panel.AddComponent<LeaderboardScreen>();
  MakeLabel(world, "LeaderboardSubtitleText", panel, "Your best runs",
            TopCentre(-205, Vec2(760, 64)), {.fontSize = 44, .color = kGold});
  for (size_t i = 0; i < engine::GameServicesLimits::kScoresKept; ++i) {
    const std::string n = std::to_string(i);
    engine::Image& row = MakeImage(
        world, "LeaderboardRow" + n, panel,
        TopCentre(kRowTop - kScoreRowStep * float(i), Vec2(kRowWidth, kScoreRowHeight)), kRowColor);
    row.cornerRadius = 24;
    row.raycastTarget = false;
    GameObject& r = row.Object();
    auto cell = [](float x, float w) {
      return UIRect{.anchorMin = Vec2(0, 0.5f),
                    .anchorMax = Vec2(0, 0.5f),
                    .pivot = Vec2(0, 0.5f),
                    .position = Vec2(x, 0),
                    .size = Vec2(w, 70)};
    };
    screen.LeaderboardRows.push_back(&r);
    screen.LeaderboardRanks.push_back(&MakeLabel(world, "LeaderboardRank" + n, r, "", cell(30, 90),
                                                 {.fontSize = 52, .color = kGold}));
    screen.LeaderboardScores.push_back(
        &MakeLabel(world, "LeaderboardScore" + n, r, "", cell(140, 380),
                   {.fontSize = 56, .color = kInk, .align = engine::Text::Align::Left}));
    screen.LeaderboardDates.push_back(
        &MakeLabel(world, "LeaderboardDate" + n, r, "", cell(520, 410),
                   {.fontSize = 36, .color = kSoftText, .align = engine::Text::Align::Right}));
  }
  screen.NoScoresText =
      &MakeLabel(
           world, "NoScoresText", panel, "No scores yet: fly a run!",
           {.anchorMin = Vec2(0.5f, 0.55f), .anchorMax = Vec2(0.5f, 0.55f), .size = Vec2(900, 100)},
           {.fontSize = 56, .color = kSoftText})
           .Object();
  screen.DailyText = &MakeLabel(world, "LeaderboardDailyText", panel, "",
                                TopCentre(-1580, Vec2(960, 70)), {.fontSize = 44, .color = kGold});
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
  engine::Image& card = MakeCard(world, "RateCard", panel, {.size = Vec2(900, 760)});
  GameObject& c = card.Object();
  MakeLabel(world, "RateTitleText", c, "Enjoying Skyfold?", TopCentre(-70, Vec2(820, 110)),
            {.fontSize = 76, .color = kInk});
  MakeLabel(world, "RateMessageText", c, "A rating helps the game find new pilots.",
            TopCentre(-190, Vec2(820, 70)), {.fontSize = 38, .color = kInk});
  auto choice = [&](const char* name, const char* label, float y, Color fill, Color text,
                    void (Rate::*op)()) -> engine::Button& {
    engine::Button& b =
        ScreenButton(world, name, c, label, TopCentre(y, Vec2(620, 120)), 54, text, fill);
    // Every answer also puts the prompt away.
    b.onClick.push_back([&rate, op, &panel] {
      (rate.*op)();
      panel.SetActive(false);
    });
    return b;
  };
  choice("YesButton", "Rate it", -310, kInk, Color(1), &Rate::Yes);
  engine::Button& later = choice("LaterButton", "Later", -450, kButtonColor, kInk, &Rate::Later);
  choice("NeverButton", "Never", -590, kButtonColor, kInk, &Rate::Never);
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
                 {.anchorMin = Vec2(0.5f, 0.135f),
                  .anchorMax = Vec2(0.5f, 0.135f),
                  .position = Vec2(-215, 0),
                  .size = Vec2(400, 140)},
                 46, kInk, kPlate);
  engine::Button& achievements =
      ScreenButton(world, "AchievementsButton", *refs.menuPanel, "Achievements",
                 {.anchorMin = Vec2(0.5f, 0.135f),
                  .anchorMax = Vec2(0.5f, 0.135f),
                  .position = Vec2(215, 0),
                  .size = Vec2(400, 140)},
                 46, kInk, kPlate);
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
  Place(*tabs.GetComponent<engine::Image>(), TopCentre(-212, Vec2(kRowWidth, 70)));
  constexpr const char* kTabNames[] = {"ThisDeviceButton", "EveryoneButton", "TodaysTowerButton"};
  constexpr const char* kTabLabels[] = {"This device", "Everyone", "Today's tower"};
  constexpr float kTabWidth = kRowWidth / 3;
  for (int i = 0; i < 3; ++i) {
    engine::Button& tab = ScreenButton(world, kTabNames[i], tabs, kTabLabels[i],
                                     {.anchorMin = Vec2(0, 0.5f),
                                      .anchorMax = Vec2(0, 0.5f),
                                      .pivot = Vec2(0, 0.5f),
                                      .position = Vec2(kTabWidth * float(i) + 6, 0),
                                      .size = Vec2(kTabWidth - 12, 70)},
                                     40, kInk, kButtonColor);
    tab.onClick.push_back([screen, i] { screen->ShowTab(i); });
    screen->TabButtons.push_back(&tab);
  }
  tabs.SetActive(false);
  screen->TabsBar = &tabs;
  engine::Text& status = MakeLabel(
      world, "BoardStatusText", panel, "",
      {.anchorMin = Vec2(0.5f, 0.55f), .anchorMax = Vec2(0.5f, 0.55f), .size = Vec2(960, 100)},
      {.fontSize = 56, .color = kSoftText});
  status.Object().SetActive(false);
  screen->StatusText = &status;
  engine::Text& you =
      MakeLabel(world, "YouText", panel, "", TopCentre(-1652, Vec2(960, 64)),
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
  engine::Image& cardImage = MakeCard(world, "NameCardImage", namePanel, {.size = Vec2(900, 720)});
  GameObject& c = cardImage.Object();
  MakeLabel(world, "NameTitleText", c, "Your name on the boards", TopCentre(-60, Vec2(840, 100)),
            {.fontSize = 64, .color = kInk});
  MakeLabel(world, "NameHintText", c, "Others see it beside your scores.",
            TopCentre(-165, Vec2(840, 60)), {.fontSize = 38, .color = kInk});
  engine::Image& field = MakeImage(world, "NameField", c, TopCentre(-250, Vec2(700, 120)), kCardRow);
  field.cornerRadius = 24;
  card.NameText = &MakeLabel(world, "NameText", field.Object(), "", Stretch(),
                             {.fontSize = 64, .color = kInk});
  card.ChangeButton = &ScreenButton(world, "ChangeNameButton", c, "Change", TopCentre(-420, Vec2(620, 110)),
                                  52, kInk, kButtonColor);
  card.ChangeButton->onClick.push_back([&card] { card.Change(); });
  engine::Button& ok =
      ScreenButton(world, "NameOkButton", c, "OK", TopCentre(-560, Vec2(620, 110)), 52, Color(1), kInk);
  ok.onClick.push_back([&card] { card.Keep(); });
  namePanel.SetActive(false);
  screen->NamePanel = &namePanel;
}

}  // namespace game
