#!/usr/bin/env bash
# Lighthouse 12 (mobile: a mid-range phone, slow 4G simulated) on the web build.
#   tools/bench/lighthouse.sh [DIR]     (DIR defaults to build-web)
# Installs the pinned Lighthouse from tools/bench/lighthouse/package-lock.json
# (npm ci) on first use, serves DIR on the loopback address, and prints the
# performance and accessibility scores, the total blocking time, the layout
# shift and the first contentful paint; the report is kept as
# DIR/lighthouse.json.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir="${1:-build-web}"
lh="$here/lighthouse"
[ -x "$lh/node_modules/.bin/lighthouse" ] || (cd "$lh" && npm ci --no-audit --no-fund >/dev/null)
port=$((18000 + $$ % 1000))
node "$here/../web/serve.js" "$dir" --port "$port" >/dev/null &
server=$!
trap 'kill $server 2>/dev/null' EXIT
sleep 1
flags="--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader"
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"
CHROME_PATH="${DAZZLE_CHROMIUM:-$(command -v chromium)}" "$lh/node_modules/.bin/lighthouse" \
  "http://127.0.0.1:$port/dazzle-duo.html?lang=en" --quiet --form-factor=mobile \
  --only-categories=performance,accessibility --chrome-flags="$flags" \
  --output=json --output-path="$dir/lighthouse.json"
node -e '
const r = require(process.argv[1]);
const a = (k) => r.audits[k];
console.log(`performance ${r.categories.performance.score}, accessibility ${r.categories.accessibility.score}, ` +
  `total blocking time ${Math.round(a("total-blocking-time").numericValue)} ms, ` +
  `layout shift ${a("cumulative-layout-shift").numericValue.toFixed(3)}, ` +
  `first contentful paint ${(a("first-contentful-paint").numericValue / 1000).toFixed(2)} s`);
for (const [k, v] of Object.entries(r.audits))
  if (v.score !== null && v.score < 1 && r.categories.accessibility.auditRefs.some((x) => x.id === k && x.weight > 0))
    console.log(`  accessibility: ${k}: ${v.title}`);
' "$(cd "$dir" && pwd)/lighthouse.json"
