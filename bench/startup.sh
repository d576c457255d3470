#!/usr/bin/env bash
# Start-up: the headless game from process start to its first frame of the intro drawn in
# software at 1080 x 2340 and exit, against the baseline (SDL, the same renderer and size,
# one picture drawn), alternating, several runs each; prints the ratio of the medians.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (default: build, 21)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-21}
data=$(mktemp -d "${TMPDIR:-/tmp}/casebook-startup-XXXXXX")
trap 'rm -rf "$data"' EXIT
"$build/bench/bench_process" --runs "$runs" \
  baseline "$build/bench/baseline --screen 1080x2340" \
  game "$build/casebook --headless --no-host --screen 1080x2340 --data-dir $data --script $here/bench/first-frame.script"
