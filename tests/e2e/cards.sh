#!/usr/bin/env bash
# The panels around the run wear one card, checked on real frames at three
# phone sizes: the quit question, the credits, the leaderboard, the
# achievements, the crystal gift, the pause panel, the continue offer and the
# game-over card (a new best, then a run that is not one) each get their
# card's corner and fill sampled, and every text on a card must read (WCAG
# 4.5:1). The game-over card says "New best!" only when the run is one, and
# the daily tower opens with its card. SKYFOLD_SCREENSHOT_DIR keeps the images.
set -euo pipefail

BIN=${1:?usage: cards.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/frames.bash
source "$HERE/lib/frames.bash"
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT=${SKYFOLD_SCREENSHOT_DIR:-$TMP}
mkdir -p "$OUT"
SIZES=(360x640 540x1170 720x1280)

# shot NAME CARD TEXT...: the screen at each size, the card's rect and its texts'.
shot() {
  local name=$1 card=$2
  shift 2
  for size in "${SIZES[@]}"; do
    echo "screenshot $OUT/cards-$name-$size.png $size"
    echo "rect $card $size"
    for text in "$@"; do echo "rect $text $size"; done
  done
}

{
  echo "wait 2"
  echo "back"
  echo "frames 2"
  shot quit QuitPanelCard QuitText NoButtonText
  echo "back"
  echo "frames 1"
  echo "tap CreditsButton"
  echo "frames 2"
  shot credits CreditsPanelCard CreditsTitle MusicCreditText LicencesButtonText
  echo "tap CreditsCloseButton"
  echo "frames 1"
  echo "tap LeaderboardButton"
  echo "frames 2"
  shot leaderboard LeaderboardPanelCard LeaderboardPanelHeaderText NoScoresText
  echo "call LeaderboardScreen.Close"
  echo "frames 1"
  echo "tap AchievementsButton"
  echo "frames 2"
  shot achievements AchievementsPanelCard AchievementsPanelHeaderText AchievementTitle0 \
    AchievementState0
  echo "call AchievementsScreen.Close"
  echo "frames 1"
  echo "tap RewardedAdButton"
  echo "frames 1"
  echo "ads watch"
  echo "frames 2"
  shot reward RewardCard RewardTitle RewardCaption
  echo "tap CollectButton"
  # The next rewarded advertisement loads for the continue offer.
  echo "wait 2"
  echo "tap PlayButton"
  echo "wait 1"
  echo "tap PauseButton"
  echo "frames 2"
  shot pause PausePanelCard PausedText
  echo "tap ResumeButton"
  echo "frames 1"
  echo "set GameManager.Score 7"
  echo "call PaperPlaneCollisionControl.ContinueCSC"
  echo "wait 1"
  shot continue AboutImage ContinueTitle ContinueCaption
  echo "tap NoThanksButton"
  echo "wait 1.5"
  echo "active NewBestBadge"
  shot gameover GameOverCard GameOverText GameOverScoreText GameOverBestText NewBestText \
    RetryButtonText
  echo "tap RetryButton"
  echo "wait 4"
  echo "set GameManager.Score 3"
  echo "call PaperPlaneCollisionControl.CallStopCylinder"
  echo "wait 2"
  echo "active NewBestBadge"
  shot gameover-again GameOverCard GameOverText GameOverScoreText GameOverBestText
  # The leaderboard again, with those runs on its rows.
  echo "tap HomeButton"
  echo "wait 1.5"
  echo "tap LeaderboardButton"
  echo "frames 2"
  shot leaderboard-rows LeaderboardPanelCard LeaderboardRank0 LeaderboardScore0 LeaderboardDate0
} >"$TMP/cards.txt"

# The daily tower: its opening card as its run begins, its game-over card.
{
  echo "daily"
  echo "frames 3"
  echo "daily status"
  echo "wait 0.5"
  echo "active DailyCard"
  echo "text DailyCardDayText"
  shot daily DailyCard DailyCardTitle DailyCardDayText DailyCardText
  # Left alone the plane sinks out of the view; a continue offer runs out.
  echo "wait 4"
  echo "active DailyCard"
  echo "wait 7"
  echo "active GameOverPanel"
  shot daily-gameover GameOverCard GameOverText DailyBestText
} >"$TMP/daily.txt"

run() {
  draw "$1" 3 "$TMP/data-$1"
}
run cards
run daily
python3 "$HERE/check_cards.py" "$OUT" "$TMP/cards.out" "$TMP/daily.out"
echo "cards: ok (${OUT})"
