#!/usr/bin/env bash
# The windowed game on a still screen, under a virtual display: the CPU it takes over ten
# seconds on the start menu and on the game screen (target: under 2 % of one core), and how
# soon the window shows a press and a click on a button after that stillness (target:
# within two frames, 33 ms).
#
#   bench/idle.sh [BUILD_DIR]        (default: build; needs casebook and casebook-fixture)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
for p in casebook casebook-fixture; do
  [ -x "$build/$p" ] || { echo "idle.sh: build $build/$p first (cmake --build $build)" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/casebook-idle-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The fixture screen, a button among still widgets, with the game's pictures and font.
mkdir -p "$work/fixture/Scenes"
cp "$here/tests/fixture/assets/Scenes/Main.scene.json" "$work/fixture/Scenes/"
ln -s "$build/assets/Resources" "$work/fixture/Resources"
ln -s "$build/assets/Fonts" "$work/fixture/Fonts"
printf 'frames 2\ndump %s\n' "$work/fixture.json" >"$work/dump.script"
"$build/casebook-fixture" --headless --assets "$work/fixture" --data-dir "$work/data" --script "$work/dump.script"
# The button's centre as fractions of the screen from the top left (the canvas covers it).
read -r bx by < <(python3 - "$work/fixture.json" <<'PY'
import json, sys
objects = {o["path"]: o["rect"] for o in json.load(open(sys.argv[1]))["objects"]}
cx, cy, cw, ch = objects["Canvas"]
x, y, w, h = objects["Canvas/ShowBtn"]
print((x + w / 2 - cx) / cw, 1 - (y + h / 2 - cy) / ch)
PY
)

# The way into the still game screen from a fresh install: the start button, the stage's
# start card, the question's card and the tutorial, each found in a headless run's dumps.
cat >"$work/into-game.script" <<SCRIPT
wait 2.2
dump $work/menu.json
click Canvas/StartGamePanel/bg/StartBtn
tap 320 300
dump $work/question.json
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
dump $work/tutorial.json
click Canvas/GamePanel/TutorialPanel/CloseBtn
SCRIPT
"$build/casebook" --headless --data-dir "$work/data-probe" --script "$work/into-game.script"
clicks=$(python3 - "$work" <<'PY'
import json, sys
w = sys.argv[1]
def rects(name):
    return {o["path"]: o["rect"] for o in json.load(open(f"{w}/{name}.json"))["objects"]}
def centre(name, path):
    r = rects(name)
    cx, cy, cw, ch = r["Canvas"]
    x, y, bw, bh = r[path]
    return (x + bw / 2 - cx) / cw, 1 - (y + bh / 2 - cy) / ch
menu = rects("menu")
cw, ch = menu["Canvas"][2], menu["Canvas"][3]
points = [centre("menu", "Canvas/StartGamePanel/bg/StartBtn"), (320 / cw, 1 - 300 / ch),
          centre("question", "Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn"),
          centre("tutorial", "Canvas/GamePanel/TutorialPanel/CloseBtn")]
print(" ".join(f"--click {x:.4f} {y:.4f}" for x, y in points))
PY
)

probe() { xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$here/bench/idle_probe.py" "$@"; }
echo "== the game's start screen ($build/casebook)"
probe --program "$build/casebook" --args "--data-dir $work/data --no-host"
echo "== the game screen, from a fresh install: start, the two cards and the tutorial closed; the desktop host's banner under it"
# shellcheck disable=SC2086
probe --program "$build/casebook" --args "--data-dir $work/data-game" $clicks ${IDLE_SHOT:+--shot "$IDLE_SHOT"}
echo "== the fixture screen, then a press and a release on its button"
probe --program "$build/casebook-fixture" --args "--assets $work/fixture --data-dir $work/data" --press "$bx" "$by"
