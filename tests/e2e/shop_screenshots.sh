#!/usr/bin/env bash
# Screenshots of the shop, drawn headless: the plane list with its models, a
# plane's customisation after a colour purchase, and a bought background
# previewed over the live game. Checked by check_shop_screenshots.py.
set -euo pipefail

BIN=${1:?usage: shop_screenshots.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT=${SKYFOLD_SCREENSHOT_DIR:-$TMP}
mkdir -p "$OUT"

# A tap lands in the next frame, so each is followed by one.
cat >"$TMP/shots.txt" <<SCRIPT
pref Crystals int 2000
frames 5
tap ShopButton
frames 3
screenshot $OUT/shop-list.png 540x960
tap PlaneButton0
frames 1
tap ColorsButton
frames 1
tap ColorButton3
frames 1
tap BuyButton
frames 3
screenshot $OUT/shop-custom.png 540x960
tap BackButton
frames 1
tap BackgroundsButton
frames 1
tap SkyButton2
frames 1
tap SkyboxBuyButton
frames 30
screenshot $OUT/shop-preview.png 540x960
SCRIPT

set +e
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$BIN" --headless --seed 1 --data "$TMP/data" \
  --script "$TMP/shots.txt" >"$TMP/out.txt" 2>"$TMP/err.txt"
status=$?
set -e
if [[ $status -ne 0 ]]; then
  if grep -q "unknown.*screenshot" "$TMP/err.txt"; then
    echo "this build has no window client; skipped"
    exit 77
  fi
  if grep -q "no GL context" "$TMP/err.txt"; then
    echo "no GL context can be made here; skipped"
    exit 77
  fi
  cat "$TMP/err.txt" >&2
  echo "FAIL: the headless run ended with status $status" >&2
  exit 1
fi
cd "$HERE"
python3 "$HERE/check_shop_screenshots.py" "$ROOT/assets/config.json" \
  "$OUT/shop-list.png" "$OUT/shop-custom.png" "$OUT/shop-preview.png"
