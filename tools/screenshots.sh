#!/usr/bin/env bash
# Screenshot gallery: every screen and dialog a player can reach, in Chinese and English, on
# a classic 640x1136 phone and a tall 1080x2340 one, played through the program's automation
# interface with real taps and clicks from a fresh data folder.
#   <out>/<lang>-<WxH>/NN-name.png   one picture per screen
#   <out>/index.html                 all of them on one page, one row per language and size
# Usage: screenshots.sh CASEBOOK ASSETS OUT   (CASEBOOK: build/casebook; ASSETS: build/assets)
set -euo pipefail
if [[ $# -ne 3 ]]; then
  echo "usage: screenshots.sh CASEBOOK ASSETS OUT" >&2
  exit 2
fi
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
assets=$(cd "$2" && pwd)
mkdir -p "$3"
out=$(cd "$3" && pwd)
config="$assets/Resources/Json/StageNum/StageConfig.json"
int_re='^-?[0-9]+$'
resource_re='^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$'

fail() { echo "screenshots: $*" >&2; exit 1; }
[[ -x $game ]] || fail "no program at $1"
[[ -f $config ]] || fail "no $config; build casebook_assets first"

# An answer point of the English content: point CASE STAGE QUESTION -> "x y".
point() {
  local path
  path=$(jq -r --argjson c $(($1 - 1)) '.stage[$c].EnStagePath // ""' "$config")
  [[ $path =~ $resource_re ]] || fail "case $1: EnStagePath '$path' is not a plain resource name"
  jq -r --argjson s $(($2 - 1)) --argjson q $(($3 - 1)) '.stage[$s].section[$q] | "\(.answer_x) \(.answer_y)"' \
    "$assets/Resources/$path.json"
}
last_case=$(jq -r '.stageNum' "$config")
[[ $last_case =~ $int_re ]] || fail "$config: stageNum is not an integer"
last_stage=$(jq -r --argjson c $((last_case - 1)) '.stage[$c].sectionNum' "$config")
[[ $last_stage =~ $int_re ]] || fail "$config: sectionNum of case $last_case is not an integer"
read -r ax ay < <(point 1 1 1)
read -r lx ly < <(point "$last_case" "$last_stage" 4)
for v in "$ax" "$ay" "$lx" "$ly"; do [[ $v =~ $int_re ]] || fail "an answer point is not two integers"; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # run LANG SCREEN SCRIPT: a fresh data folder each time
  rm -rf "$work/data"
  "$game" --headless --assets "$assets" --data-dir "$work/data" --system-language "$1" --screen "$2" \
    --seed 3 --script "$3" > "$work/stdout" 2> "$work/stderr" || { cat "$work/stderr" >&2; fail "$1 $2: the script failed"; }
}

# A canvas point of the picture from its rect in a dump and a point in its own frame.
at() {  # at DUMP X Y
  jq -r --argjson x "$2" --argjson y "$3" \
    '.objects[] | select(.path == "Canvas/GamePanel/UI/GameImageMask/GameImage") | .rect
     | "\(.[0] + .[2] / 2 + $x) \(.[1] + .[3] / 2 + $y)"' "$1"
}

rows=()
for lang in en zh; do
  for screen in 640x1136 1080x2340; do
    dir="$out/$lang-$screen"
    rm -rf "$dir"
    mkdir -p "$dir"
    # Where the picture is on this screen: a first run to the game screen.
    cat > "$work/probe.script" <<EOF
wait 2.2
click Canvas/StartGamePanel/bg/StartBtn
tap 320 300
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
click Canvas/GamePanel/TutorialPanel/CloseBtn
dump $work/probe.json
EOF
    run "$lang" "$screen" "$work/probe.script"
    hit=$(at "$work/probe.json" "$ax" "$ay")
    # A miss: well away from question 1.1.2's answer, on the picture.
    read -r bx by < <(point 1 1 2)
    if ((bx > 0)); then mx=$((bx - 160)); else mx=$((bx + 160)); fi
    miss=$(at "$work/probe.json" "$mx" "$by")
    last=$(at "$work/probe.json" "$lx" "$ly")
    shot() { echo "screenshot $dir/$1.png"; }
    misses=""
    for ((i = 0; i < 9; i++)); do
      misses+="tap $miss
click Canvas/GamePanel/UI/AnswerBtn
wait 1.1
click Canvas/NotPanel/CloseBtn
click Canvas/WrongPanel/AgainBtn
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
"
    done
    # Two flicks up the case list bring the last case into view; a click goes where the
    # player would tap, so an entry scrolled out of sight is not reached.
    scroll="touch down 0 320 300
frames 1
touch move 0 320 500
frames 1
touch move 0 320 700
frames 1
touch move 0 320 900
frames 1
touch move 0 320 1100
frames 1
touch up 0 320 1100
frames 1"
    cat > "$work/gallery.script" <<EOF
wait 0.4
$(shot 01-intro)
wait 1.9
$(shot 02-start-menu)
click Canvas/StartGamePanel/bg/ConfigBtn
wait 0.5
$(shot 03-settings)
click Canvas/ConfigPanel/bg/IsConfigBG/CloseBtn
click Canvas/StartGamePanel/bg/OpenBtn
click Canvas/StartGamePanel/bg/StartBtn
wait 0.5
$(shot 04-stage-start)
tap 320 300
$(shot 05-question)
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
$(shot 06-tutorial)
click Canvas/GamePanel/TutorialPanel/CloseBtn
wait 2.6
$(shot 07-game)
click Canvas/GamePanel/UI/AnswerBtn
wait 0.2
$(shot 08-tap-first)
wait 2.1
click Canvas/GamePanel/UI/HintBtn
$(shot 09-hint)
click Canvas/HintPanel/bg/HintBg/ShowTextBG/WitsBtn
$(shot 10-brain-points)
click Canvas/NaoDialog/CloseBtn
click Canvas/HintPanel/bg/HintBg/ShowTextBG/CloseBtn
click Canvas/GamePanel/UI/StaminaBtn
$(shot 11-stamina)
click Canvas/TiDialog/CloseBtn
click Canvas/GamePanel/UI/LogBtn
wait 1
$(shot 12-diary)
click Canvas/LogPanel/bg/ShowTextBG/CloseBtn
wait 1
click Canvas/GamePanel/UI/ConfigBtn
wait 0.5
$(shot 13-settings-in-game)
click Canvas/ConfigPanel/bg/IsConfigBG/CloseBtn
tap $hit
wait 0.6
$(shot 14-marker)
click Canvas/GamePanel/UI/AnswerBtn
wait 1.1
$(shot 15-correct)
click Canvas/RigthtPanel/CloseBtn
$(shot 16-solution)
click Canvas/SolvePanel/NextBtn
$(shot 17-next-question)
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
tap $miss
click Canvas/GamePanel/UI/AnswerBtn
wait 1.1
$(shot 18-incorrect)
click Canvas/NotPanel/CloseBtn
$(shot 19-wrong)
click Canvas/WrongPanel/VideoBtn
wait 1
$(shot 20-video)
wait 4.1
$(shot 21-video-done)
click HostOverlay/RewardVideo/CloseBtn
click Canvas/SolvePanel/ListBtn
$(shot 22-choice)
click Canvas/ChoiceLevelPanel/Stage Scroll View/Viewport/Content/Stage1/ContinueBtn
$(shot 23-sections)
click Canvas/SectionPanel/bg/Section Scroll View/Viewport/Content/Section1
$(shot 24-questions)
click Canvas/ShowSectionQuestionPanel/Question Scroll View/Viewport/Content/Question2
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
$misses
tap $miss
click Canvas/GamePanel/UI/AnswerBtn
wait 0.2
$(shot 25-no-stamina)
click Canvas/GamePanel/UI/TiliTip/RewardBtn
wait 5.1
click HostOverlay/RewardVideo/CloseBtn
wait 0.3
$(shot 26-stamina-refilled)
wait 2
key back
$(shot 27-back-toast)
wait 2
click Canvas/GamePanel/UI/BackBtn
$scroll
$scroll
wait 1
click Canvas/ChoiceLevelPanel/Stage Scroll View/Viewport/Content/Stage$last_case/ContinueBtn
click Canvas/SectionPanel/bg/Section Scroll View/Viewport/Content/Section$last_stage
click Canvas/ShowSectionQuestionPanel/Question Scroll View/Viewport/Content/Question4
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
tap $last
click Canvas/GamePanel/UI/AnswerBtn
wait 1.1
click Canvas/RigthtPanel/CloseBtn
click Canvas/SolvePanel/NextBtn
$(shot 28-wait)
EOF
    run "$lang" "$screen" "$work/gallery.script"
    count=$(find "$dir" -name '*.png' | wc -l)
    echo "screenshots: $dir ($count pictures)"
    rows+=("$lang-$screen")
  done
done

{
  echo '<!doctype html><meta charset="utf-8"><title>Casebook screenshots</title>'
  echo '<style>body{background:#2a211c;color:#f4ecdc;font-family:sans-serif}'
  echo 'figure{display:inline-block;margin:6px;text-align:center}img{height:480px;display:block}</style>'
  echo '<h1>Casebook screenshots</h1>'
  for row in "${rows[@]}"; do
    echo "<h2>$row</h2>"
    for f in "$out/$row"/*.png; do
      name=$(basename "$f" .png)
      echo "<figure><img src=\"$row/$name.png\" alt=\"$name\"><figcaption>$name</figcaption></figure>"
    done
  done
} > "$out/index.html"
echo "screenshots: $out/index.html"
