#!/usr/bin/env bash
# Audits the browser page with Lighthouse (mobile, headless Chromium) and
# prints what a player's first seconds and a reader's needs come to: the
# accessibility score with the audits that failed, and the first and largest
# contentful paints (as Lighthouse simulates a slow phone, and as the load
# itself showed) with the element the largest one was.
#
#   tools/lighthouse.sh           builds and serves the page as `./run web` does
#   tools/lighthouse.sh FOLDER    serves an already built FOLDER instead
#
# Lighthouse is pinned in tools/lighthouse/package.json (and its lock file)
# and installed there by this script on first use; it drives Debian's
# chromium. A run takes a minute or so, so it is not part of `./run test`.
# SKYFOLD_LIGHTHOUSE_REPORT=FILE keeps the whole JSON report there.
# Exit status: 0 when it measured, 1 when it could not.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
TOOLS=$HERE/lighthouse

die() {
  echo "lighthouse: $*" >&2
  exit 1
}

CHROME=$(command -v chromium || true)
[[ -n $CHROME ]] || die "no chromium on the PATH (tools/setup.sh web installs it)"
command -v node >/dev/null || die "no node (tools/setup.sh web installs it)"
command -v npm >/dev/null || die "no npm (tools/setup.sh web installs it)"

if [[ ! -f $TOOLS/node_modules/lighthouse/package.json ]]; then
  echo "lighthouse: installing the pinned Lighthouse into tools/lighthouse" >&2
  if [[ -f $TOOLS/package-lock.json ]]; then
    (cd "$TOOLS" && npm ci --no-audit --no-fund --loglevel=error </dev/null) || die "npm ci failed"
  else
    (cd "$TOOLS" && npm install --no-audit --no-fund --loglevel=error </dev/null) ||
      die "npm install failed"
  fi
fi

TMP=$(mktemp -d)
SERVER=
cleanup() {
  # The server was started in a process group of its own; end that group.
  if [[ -n $SERVER ]]; then kill -- "-$SERVER" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT

if [[ $# -ge 1 ]]; then
  [[ -f $1/index.html ]] || die "$1 holds no index.html"
  setsid python3 "$ROOT/app/web/serve.py" --port 0 "$1" >"$TMP/serve.log" 2>&1 &
else
  setsid "$ROOT/run" web >"$TMP/serve.log" 2>&1 &
fi
SERVER=$!

# serve.py says where it listens once it does; the build before it may take minutes.
URL=
for _ in $(seq 1 1800); do
  URL=$(grep -o 'http://[0-9.]*:[0-9]*/' "$TMP/serve.log" | head -n 1 || true)
  [[ -n $URL ]] && break
  kill -0 "$SERVER" 2>/dev/null || { tail -n 20 "$TMP/serve.log" >&2; die "the server stopped"; }
  sleep 0.5
done
[[ -n $URL ]] || die "the server never said where it listens"

# A profile folder of our own, so no earlier run's cache or worker counts.
CHROME_PATH=$CHROME node "$TOOLS/node_modules/lighthouse/cli/index.js" "$URL" \
  --quiet --output=json --output-path="$TMP/report.json" \
  --only-categories=accessibility,performance --form-factor=mobile \
  --chrome-flags="--headless=new --no-sandbox --user-data-dir=$TMP/profile" ||
  die "Lighthouse failed"

if [[ -n ${SKYFOLD_LIGHTHOUSE_REPORT:-} ]]; then cp "$TMP/report.json" "$SKYFOLD_LIGHTHOUSE_REPORT"; fi

node - "$TMP/report.json" <<'JS'
const report = JSON.parse(require('fs').readFileSync(process.argv[2], 'utf8'));
const audit = (id) => report.audits[id] || {};
const lcpElement = audit('largest-contentful-paint-element').details;
let element = null;
try {
  element = lcpElement.items[0].items[0].node.snippet;
} catch (e) {
  element = null;
}
const failed = Object.values(report.audits)
  .filter((a) => a.score !== null && a.score < 1 &&
    report.categories.accessibility.auditRefs.some((r) => r.id === a.id && r.weight > 0))
  .map((a) => a.id);
const metrics = ((audit('metrics').details || {}).items || [{}])[0];
const observed = (key) => (metrics[key] === undefined ? null : Math.round(metrics[key]));
const ms = (id) => (audit(id).numericValue === undefined ? null : Math.round(audit(id).numericValue));
console.log(JSON.stringify({
  lighthouse: {
    version: report.lighthouseVersion,
    accessibility: report.categories.accessibility.score,
    accessibility_failed: failed,
    fcp_ms: ms('first-contentful-paint'),
    lcp_ms: ms('largest-contentful-paint'),
    // What the unthrottled load itself showed; the two above are Lighthouse's
    // simulation of a slow phone on a slow network from that load.
    fcp_observed_ms: observed('observedFirstContentfulPaint'),
    lcp_observed_ms: observed('observedLargestContentfulPaint'),
    lcp_element: element,
    lcp_error: audit('largest-contentful-paint').errorMessage || null,
  },
}));
JS
