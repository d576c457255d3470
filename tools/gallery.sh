#!/usr/bin/env bash
# Gallery of the content's pictures, for reviewing clues and answer points by eye:
#   <out>/Case{n}_Stage{s}.png  the illustration with its four answer points ringed (the
#                               50-unit hit circle) and numbered, beside the four solution pictures
#   <out>/index.html            all sheets on one page
# Usage: gallery.sh ASSETS OUT   (ASSETS: the assembled assets folder, build/assets)
set -euo pipefail
# shellcheck source=content-common.sh
source "$(dirname "$0")/content-common.sh"
content_setup gallery "$@"
font="$assets/Fonts/NotoSansCJK-Regular.ttc"
[[ -f $font ]] || font=DejaVu-Sans

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

placeholder() {  # placeholder FILE W H TEXT
  "$convert" -size "$2x$3" xc:'#d8c6a5' -font "$font" -pointsize 28 -fill '#2a211c' -gravity center \
    -annotate +0+0 "$4" "$1"
}

sheets=()
for ((n = 1; n <= cases; n++)); do
  path=$(jq -r --argjson i $((n - 1)) '.stage[$i].CnStagePath // ""' "$config")
  if [[ ! $path =~ $resource_re ]]; then warn "case $n: CnStagePath '$path' is not a plain resource name"; continue; fi
  case_file="$assets/Resources/$path.json"
  if [[ ! -f $case_file ]]; then warn "case $n: $path.json is not there"; continue; fi
  stages=$(jq '.stage | if type == "array" then length else 0 end' "$case_file")
  for ((i = 0; i < stages; i++)); do
    s=$((i + 1))
    illust=$(jq -r --argjson i $i '.stage[$i].illust // ""' "$case_file")
    marked="$work/marked.png"
    if [[ $illust =~ $picture_re && -f $assets/Resources/Texture/Image/illust/$illust ]]; then
      # The hit circle (50 units, 100 px at 2x) around each answer point, with its question number.
      draw=()
      while read -r q x y; do
        [[ $x =~ $int_re && $y =~ $int_re ]] || { warn "case $n stage $s question $q: answer point is not two integers"; continue; }
        px=$(((300 + x) * 2)); py=$(((400 - y) * 2))
        draw+=(-fill none -stroke '#c8553d' -strokewidth 6 -draw "circle $px,$py $((px + 100)),$py"
               -stroke '#f4ecdc' -strokewidth 2 -draw "line $((px - 14)),$py $((px + 14)),$py"
               -draw "line $px,$((py - 14)) $px,$((py + 14))"
               -fill '#c8553d' -stroke '#f4ecdc' -strokewidth 3 -draw "circle $((px + 92)),$((py - 92)) $((px + 122)),$((py - 92))"
               -fill '#f4ecdc' -stroke none -font "$font" -pointsize 40 -draw "text $((px + 80)),$((py - 78)) '$q'")
      done < <(jq -r --argjson i $i '.stage[$i].section | to_entries[] | "\(.key + 1) \(.value.answer_x) \(.value.answer_y)"' "$case_file")
      # Marks are drawn at 2 px per unit, whatever density the illustration was rendered at.
      "$convert" "$assets/Resources/Texture/Image/illust/$illust" -resize '1200x1600!' "${draw[@]}" -resize 600x800 "$marked"
    else
      [[ $illust =~ $picture_re ]] || illust="(bad name)"
      warn "case $n stage $s: illustration '$illust' missing"
      placeholder "$marked" 600 800 "missing: $illust"
    fi
    tiles=(-label "Stage${n}_${s}" "$marked")
    count=$(jq --argjson i $i '.stage[$i].section | if type == "array" then length else 0 end' "$case_file")
    for ((j = 0; j < count; j++)); do
      answer=$(jq -r --argjson i $i --argjson j $j '.stage[$i].section[$j].answer_image // ""' "$case_file")
      read -r x y < <(jq -r --argjson i $i --argjson j $j '.stage[$i].section[$j] | "\(.answer_x) \(.answer_y)"' "$case_file")
      point="($x, $y)"
      [[ $x =~ $int_re && $y =~ $int_re ]] || point="(no answer point)"
      [[ $answer =~ $picture_re ]] || answer="(bad name)"
      tile="$work/answer$j.png"
      if [[ -f $assets/Resources/Texture/Image/answer/$answer ]]; then
        cp "$assets/Resources/Texture/Image/answer/$answer" "$tile"
      else
        warn "case $n stage $s question $((j + 1)): solution picture '$answer' missing"
        placeholder "$tile" 480 480 "missing: $answer"
      fi
      tiles+=(-label "$((j + 1)): ${answer%.png} $point" "$tile")
    done
    sheet="Case${n}_Stage${s}.png"
    montage -font "$font" -pointsize 22 -background '#f4ecdc' "${tiles[@]}" \
      -tile "$((count + 1))x1" -geometry '480x640>+12+12' "$out/$sheet"
    sheets+=("$sheet")
    echo "gallery: $out/$sheet"
  done
done

{
  echo '<!doctype html><meta charset="utf-8"><title>Casebook gallery</title>'
  echo '<style>body{background:#2a211c;color:#f4ecdc;font-family:sans-serif}img{max-width:100%;display:block;margin:0 0 24px}</style>'
  echo '<h1>Casebook gallery</h1>'
  for sheet in "${sheets[@]}"; do
    echo "<h2>${sheet%.png}</h2><img src=\"$sheet\" alt=\"${sheet%.png}\">"
  done
} > "$out/index.html"
echo "gallery: $out/index.html (${#sheets[@]} stages)"
