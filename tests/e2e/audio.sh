#!/usr/bin/env bash
# The sound and vibration switches through the real binary: a tap on each, the
# mixer, the stored keys, the sounds and pulses heard, the choice surviving the
# next launch, and --erase-settings wiping the store while a save file stays.
set -euo pipefail

BIN=${1:?usage: audio.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
DATA=$TMP/data

SEED=5
# shellcheck source=lib/headless.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/headless.bash"

# run NAME: plays $TMP/NAME.txt on the data folder into $TMP/NAME.out; status 0 expected.

# check FILE PYTHON: runs PYTHON with `lines` = the parsed JSON lines of FILE.

# ---- a fresh install: sound on, nothing stored; then both switches ----
cat >"$TMP/first.txt" <<'SCRIPT'
frames 2
mixer
prefs
sounds
tap AudioButton
frames 1
mixer
prefs
get UIManager.Audio
get GameManager.AudioStatus
haptics
tap VibrationButton
frames 1
haptics
tap VibrationButton
frames 1
haptics
prefs
call MusicSource/AudioSource.Stop
call MusicSource/AudioSource.Play
sounds
sounds
SCRIPT
run first
check "$TMP/first.out" '
on = {"MasterVolume": 0, "MusicVolume": 0, "SFXVolume": 0}
# Every launch counts itself for the shop reminder ("GameStart") and for the
# rating prompt ("RateLaunches"); the rest is from the switches.
for line in lines:
    if "prefs" in line:
        assert line["prefs"].pop("GameStart", None) == 1, line
        assert line["prefs"].pop("RateLaunches", None) == 1, line
assert lines[0] == {"mixer": on}, lines[0]
assert lines[1] == {"prefs": {}}, "a fresh install stores only the launch count before a press"
assert lines[2] == {"sounds": [["MusicSource", "MenuMusic"]]}, lines[2]
assert lines[3] == {"mixer": dict(on, MasterVolume=-80)}, lines[3]
assert lines[4] == {"prefs": {"AudioStatus": 0}}, lines[4]
assert lines[5] == {"UIManager.Audio": False} and lines[6] == {"GameManager.AudioStatus": False}
assert lines[7] == {"haptics": []}, lines[7]
assert lines[8] == {"haptics": []}, "switching vibration off must not pulse"
assert lines[9] == {"haptics": [5]}, "switching it on gives one sample pulse"
assert lines[10] == {"prefs": {"AudioStatus": 0, "Vibration": 1}}, lines[10]
# Every button clicks, the switches too: three taps, three clicks (the first
# one made after the sound went off, so it is silent; see the mixer above).
click = ["UISource", "Click"]
assert lines[11] == {"sounds": [click, click, click, ["MusicSource", "MenuMusic"]]}, lines[11]
assert lines[12] == {"sounds": []}, "sounds lists only what came since the last call"
' || fail "first launch"

# ---- the next launch starts silent, before any press ----
cat >"$TMP/second.txt" <<'SCRIPT'
frames 1
mixer
get UIManager.Audio
get AudioImage/Image.sprite
SCRIPT
run second
check "$TMP/second.out" '
assert lines[0] == {"mixer": {"MasterVolume": -80, "MusicVolume": 0, "SFXVolume": 0}}, lines[0]
assert lines[1] == {"UIManager.Audio": False}, lines[1]
assert lines[2] == {"AudioImage/Image.sprite": "AudioOff"}, lines[2]
' || fail "second launch"

# ---- a fresh start: the store goes, a save file stays ----
# One colour bought for plane 0, in the save-file format (see docs/savefiles.md).
python3 - "$DATA/ColorDictionary.bin" <<'PY'
import struct, sys, zlib
body = b"SKDL" + struct.pack("<H", 1)
body += struct.pack("<I", 1) + struct.pack("<iIi", 0, 1, 3)  # PlaneColorDictionary {0: [3]}
body += struct.pack("<I", 0)                                  # PlaneTextureDictionary
body += struct.pack("<I", 1) + struct.pack("<ii", 0, 3)       # LastColorDictionary {0: 3}
body += struct.pack("<I", 0)                                  # LastTextureDictionary
open(sys.argv[1], "wb").write(body + struct.pack("<I", zlib.crc32(body)))
PY
cp "$DATA/ColorDictionary.bin" "$TMP/before.bin"
status=0
"$BIN" --erase-settings --data "$DATA" >"$TMP/erase.out" 2>"$TMP/erase.err" || status=$?
[[ $status -eq 0 ]] || fail "--erase-settings: status $status; stderr: $(cat "$TMP/erase.err")"
[[ ! -s $TMP/erase.out ]] || fail "--erase-settings printed: $(cat "$TMP/erase.out")"
cmp -s "$TMP/before.bin" "$DATA/ColorDictionary.bin" || fail "--erase-settings touched a save file"

cat >"$TMP/third.txt" <<'SCRIPT'
prefs
frames 1
mixer
get UIManager.Audio
SCRIPT
run third
check "$TMP/third.out" '
assert lines[0] == {"prefs": {}}, lines[0]
assert lines[1] == {"mixer": {"MasterVolume": 0, "MusicVolume": 0, "SFXVolume": 0}}, lines[1]
assert lines[2] == {"UIManager.Audio": True}, lines[2]
' || fail "launch after the fresh start"

# ---- --erase-settings stands alone ----
for args in "--erase-settings --headless" "--erase-settings --seed 3" "--erase-settings --fast"; do
  status=0
  # shellcheck disable=SC2086 # the words are the arguments
  "$BIN" $args --data "$DATA" </dev/null >/dev/null 2>"$TMP/args.err" || status=$?
  [[ $status -eq 2 ]] || fail "'$args': status $status, not 2"
  grep -q "^skyfold: " "$TMP/args.err" || fail "'$args': stderr was: $(cat "$TMP/args.err")"
done

echo "audio e2e: all checks passed"
