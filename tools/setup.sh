#!/usr/bin/env bash
# Installs the Debian packages Skyfold needs, and nothing else.
#
# A fresh machine (a new developer's, or CI's) has only what Debian gives it,
# so everything the build, the tests and the tools rely on is listed here and
# installed when missing. It never asks a question: CI runs with no terminal.
#
#   tools/setup.sh            what `./run`, `./run build` and `./run test` need
#   tools/setup.sh fuzz       ... plus clang and its fuzzing runtime
#   tools/setup.sh web        the browser build and its test (emscripten, chromium)
#   tools/setup.sh all        every group
#
# `./run` sources this file and calls setup_core, setup_fuzz and setup_web.
# The functions return non-zero instead of exiting, and check every step by
# hand, because a caller may run them where `set -e` does not apply.

# --- What the project needs, by purpose --------------------------------------

# Compiler and build tools: the CMake presets use Ninja.
SETUP_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config)

# Libraries found by CMake: tests, benchmarks, the config file (JSON), maths,
# the settings store (SQLite), image decoding (stb) and the shared boards'
# HTTP client (libcurl).
SETUP_LIBRARY_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libglm-dev libsqlite3-dev libstb-dev libcurl4-openssl-dev)

# The score server (server/): HTTP, PostgreSQL's client library, and the
# PostgreSQL server its tests start a throwaway cluster of.
SETUP_SERVER_PACKAGES=(libcpp-httplib-dev libpq-dev postgresql)

# The native window client: window and input, sound, GL / GLES / EGL headers,
# the X server's scaler (RENDER), and the font its text is drawn with.
SETUP_WINDOW_PACKAGES=(libsdl2-dev libopenal-dev libgl-dev libgles-dev libegl-dev
  libx11-dev libxrender-dev fonts-dejavu-core)

# Window tests with no display: a virtual X server, and Mesa's software GL
# (also used through EGL with SDL's offscreen driver).
SETUP_WINDOW_TEST_PACKAGES=(xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils)

# Measuring (`./run bench` only): callgrind counts the frame's instructions;
# wrk loads the score server from a second process.
SETUP_BENCH_PACKAGES=(valgrind wrk)

# Fuzzing (`./run fuzz` only): libFuzzer ships in clang's runtime package.
SETUP_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# The browser build and its test (`./run web` and the browser test only);
# python3 compresses the page's files and serves them, brotli makes the
# tighter of the two compressed copies, node-terser shrinks the script.
SETUP_WEB_PACKAGES=(emscripten nodejs npm node-terser chromium python3 brotli)

# --- How -------------------------------------------------------------------

# apt-get update is slow, so it runs at most once per process, and only when
# something has to be installed.
SETUP_APT_UPDATED=${SETUP_APT_UPDATED:-0}

setup_log() { printf 'setup: %s\n' "$*" >&2; }

# True when PKG counts as present.
setup_is_installed() {
  local pkg=$1 status
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null) || status=
  if [[ $status == "install ok installed" ]]; then return 0; fi
  # NodeSource's nodejs bundles npm and conflicts with Debian's npm package,
  # so an npm on the PATH is as good as the package.
  if [[ $pkg == npm ]] && command -v npm >/dev/null 2>&1; then return 0; fi
  return 1
}

# Runs apt-get as root: directly, or through sudo when it needs no password.
# Standard input is closed so that nothing can ever wait for an answer.
setup_apt() {
  local -a apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
  if [[ $(id -u) -eq 0 ]]; then
    "${apt[@]}" "$@" </dev/null
  else
    sudo -n "${apt[@]}" "$@" </dev/null
  fi
}

# Installs whichever of the given packages are missing. Quiet when none are.
setup_packages() {
  local pkg
  local -a missing=()
  for pkg in "$@"; do
    setup_is_installed "$pkg" || missing+=("$pkg")
  done
  if [[ ${#missing[@]} -eq 0 ]]; then return 0; fi

  if [[ $(id -u) -ne 0 ]] && ! { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; }; then
    setup_log "missing Debian packages: ${missing[*]}"
    setup_log "install them with:"
    printf '  sudo apt-get install -y %s\n' "${missing[*]}" >&2
    return 1
  fi

  setup_log "installing ${missing[*]}"
  if [[ $SETUP_APT_UPDATED -eq 0 ]]; then
    setup_apt update -qq || { setup_log "apt-get update failed"; return 1; }
    SETUP_APT_UPDATED=1
  fi
  setup_apt install -y -qq --no-install-recommends "${missing[@]}" ||
    { setup_log "apt-get install failed for: ${missing[*]}"; return 1; }
}

# What building, playing and testing natively need.
setup_core() {
  setup_packages "${SETUP_BUILD_PACKAGES[@]}" "${SETUP_LIBRARY_PACKAGES[@]}" \
    "${SETUP_SERVER_PACKAGES[@]}" "${SETUP_WINDOW_PACKAGES[@]}" "${SETUP_WINDOW_TEST_PACKAGES[@]}"
}

setup_fuzz() {
  setup_packages "${SETUP_FUZZ_PACKAGES[@]}"
}

setup_bench() {
  setup_packages "${SETUP_BENCH_PACKAGES[@]}"
}

setup_web() {
  setup_packages "${SETUP_WEB_PACKAGES[@]}" || return 1
  setup_web_node
}

# The browser test's node packages (playwright-core, which drives Debian's
# chromium and downloads no browser), from tests/e2e's lock file. Installed
# again only when the lock file changed since the last install.
setup_web_node() {
  local dir
  dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e" && pwd) || return 1
  [[ -f $dir/package-lock.json ]] || return 0
  if cmp -s "$dir/package-lock.json" "$dir/node_modules/.skyfold-installed-lock" 2>/dev/null; then
    return 0
  fi
  setup_log "installing the browser test's node packages (npm ci in tests/e2e)"
  (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error </dev/null) ||
    { setup_log "npm ci failed in tests/e2e"; return 1; }
  cp "$dir/package-lock.json" "$dir/node_modules/.skyfold-installed-lock"
}

# --- Run on its own ----------------------------------------------------------

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -euo pipefail
  groups=("$@")
  if [[ ${#groups[@]} -eq 0 ]]; then groups=(core); fi
  for group in "${groups[@]}"; do
    case $group in
      core) setup_core ;;
      fuzz) setup_core && setup_fuzz ;;
      web) setup_web ;;
      all) setup_core && setup_fuzz && setup_web ;;
      -h | --help | help)
        sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
      *)
        setup_log "unknown group '$group' (core, fuzz, web, all)"
        exit 2
        ;;
    esac
  done
  setup_log "everything needed for: ${groups[*]} is installed"
fi
