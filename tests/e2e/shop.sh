#!/usr/bin/env bash
# The shop through the real binary: crystals in the store, a plane, a colour
# and a background bought by tapping the shop's buttons, what the store and the
# save files hold afterwards, and all of it back at the next launch.
set -euo pipefail

BIN=${1:?usage: shop.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
DATA=$TMP/data

SEED=7
# shellcheck source=lib/headless.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/headless.bash"

# A tap lands in the next frame, so each is followed by one.

# ---- first launch: buy plane 1, colour 3 on it, and background 2 ----
cat >"$TMP/buy.txt" <<'SCRIPT'
pref Crystals int 1000
frames 2
tap ShopButton
frames 1
tap PlaneButton1
frames 1
active PlaneBuyObject1
tap PlaneButton1
frames 1
tap ColorsButton
frames 1
tap ColorButton3
frames 1
tap BuyButton
frames 1
tap BackButton
frames 1
tap BackgroundsButton
frames 1
tap SkyButton2
frames 1
active SkyPreviewPanel
get GameManager.CylinderSpeed
tap SkyboxBuyButton
frames 1
tap SkyboxApplyButton
frames 1
frames 1
get GameManager.TotalCrystalsCollected
get SkyboxChanger.SkyboxNumber
prefs
SCRIPT
run buy
[[ -s $DATA/ColorDictionary.bin ]] || fail "no colour save file after a colour purchase"
cmp -s "$DATA/ColorDictionary.bin" "$DATA/LastColorDictionary.bin" ||
  fail "the two colour files differ after a purchase"
check "$TMP/buy.out" '
import json
cfg = json.load(open("'"$(dirname "$0")"'/../../assets/config.json"))["shop"]
spent = cfg["planePrices"][1] + cfg["colorPrices"][3] + cfg["skyboxPrices"][2]
assert lines[0] == {"active": {"PlaneBuyObject1": True}}, lines[0]
assert lines[1] == {"active": {"SkyPreviewPanel": True}}, lines[1]
assert lines[2] == {"GameManager.CylinderSpeed": 10}, lines[2]
assert lines[3] == {"GameManager.TotalCrystalsCollected": 1000 - spent}, lines[3]
assert lines[4] == {"SkyboxChanger.SkyboxNumber": 2}, lines[4]
prefs = lines[5]["prefs"]
assert prefs["Crystals"] == 1000 - spent and prefs["CrystalsSpent"] == spent, prefs
assert prefs["LastPlaneSelected"] == 1 and prefs["LastColor"] == 3 and prefs["Skybox"] == 2, prefs
assert prefs["PlanesBought"] == "AQEAAAA=" and prefs["PricesDisabled"] == "AQAAAAA=", prefs
assert prefs["SkyboxesBought"] == "AQIAAAA=" and prefs["BackgroundPricesDisabled"] == "AQEAAAA=", prefs
' || fail "first launch"

# ---- the next launch: everything is back ----
cat >"$TMP/again.txt" <<'SCRIPT'
frames 2
get SkyboxChanger.SkyboxNumber
active ExternalBackgroundsPriceText2
tap ShopButton
frames 1
get MarketPlaceUI.PlaneList
get MarketPlaceUI.PlaneColorDictionary
get MarketPlaceUI.LastColorDictionary
active ExternalPlanePriceText1
SCRIPT
run again
check "$TMP/again.out" '
assert lines[0] == {"SkyboxChanger.SkyboxNumber": 2}, lines[0]
assert lines[1] == {"active": {"ExternalBackgroundsPriceText2": False}}, lines[1]
assert lines[2] == {"MarketPlaceUI.PlaneList": [1]}, lines[2]
assert lines[3] == {"MarketPlaceUI.PlaneColorDictionary": {"1": [3]}}, lines[3]
assert lines[4] == {"MarketPlaceUI.LastColorDictionary": {"1": 3}}, lines[4]
assert lines[5] == {"active": {"ExternalPlanePriceText1": False}}, lines[5]
' || fail "second launch"

echo "shop e2e: all checks passed"
