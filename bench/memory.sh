#!/usr/bin/env bash
# Memory: the peak resident memory of the headless game over a playthrough of every
# question (a frame drawn in software after every step, at 1080 x 2340, from a fresh data
# folder each run), against the baseline's peak; alternating, a few runs each.
#
#   bench/memory.sh [BUILD_DIR] [RUNS]      (default: build, 3)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/casebook-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$here/bench/playthrough.py" "$build" >"$work/playthrough.script"
# The same with a dump at the end, for the run in bench_memory_trace, to check it got through.
{ cat "$work/playthrough.script"; echo "dump $work/end.json"; } >"$work/checked.script"
# A fresh data folder for every run: a wrapper that empties it, then runs the game.
cat >"$work/game" <<SH
#!/bin/sh
rm -rf "$work/data"
exec "$build/casebook" --headless --no-host --system-language en --screen 1080x2340 --data-dir "$work/data" --script "$work/playthrough.script"
SH
chmod +x "$work/game"
"$build/bench/bench_process" --runs "$runs" --warmup 0 \
  baseline "$build/bench/baseline --screen 1080x2340" \
  game "$work/game"
echo "== where it goes (one run in this process; bench_memory_trace)"
"$build/bench/bench_memory_trace" "$work/checked.script" "$build/assets"
# The run got through: the last question solved, the wait screen up.
python3 - "$work/end.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
if "WaitPanel" not in d["shown"]:
    sys.exit("memory.sh: the playthrough did not get through: it ended at %s with %s shown" % (d["cursor"], d["shown"]))
print("the playthrough got through: every question solved, the wait screen shown")
PY
