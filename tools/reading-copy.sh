#!/usr/bin/env bash
# Reading copy of the content, for proofreading both languages together:
#   <out>/index.html    every case, stage and question, Chinese and English side by side, each
#                       question with a thumbnail of its solution picture and its answer point
#   <out>/README.md     the same as plain Markdown
#   <out>/thumbs/       the thumbnails both refer to
# Usage: reading-copy.sh ASSETS OUT   (ASSETS: the assembled assets folder, build/assets)
set -euo pipefail
# shellcheck source=content-common.sh
source "$(dirname "$0")/content-common.sh"
content_setup reading-copy "$@"
mkdir -p "$out/thumbs"

thumb() {  # thumb FOLDER NAME SIZE: a thumbnail of Resources/Texture/Image/FOLDER/NAME
  local src="$assets/Resources/Texture/Image/$1/$2"
  if [[ $2 =~ $picture_re && -f $src ]]; then
    "$convert" "$src" -resize "$3" "$out/thumbs/$2"
  else
    warn "picture Image/$1/$2 missing"
  fi
}

# One JSON document for jq: every case with its two languages.
cases_json="$out/.cases.json"
trap 'rm -f "$cases_json"' EXIT
echo '[]' > "$cases_json"
for ((n = 1; n <= cases; n++)); do
  docs=()
  for lang in Cn En; do
    path=$(jq -r --argjson i $((n - 1)) ".stage[\$i].${lang}StagePath // \"\"" "$config")
    file="$assets/Resources/$path.json"
    if [[ $path =~ $resource_re && -f $file ]] && jq -e 'type == "object"' "$file" > /dev/null 2>&1; then
      docs+=("$file")
    else
      warn "case $n: $lang file '$path' missing or not JSON"
      docs+=(/dev/null)
    fi
  done
  jq --argjson n "$n" --slurpfile cn "${docs[0]}" --slurpfile en "${docs[1]}" \
    '. + [{n: $n, cn: ($cn[0] // {stage: []}), en: ($en[0] // {stage: []})}]' "$cases_json" > "$cases_json.new"
  mv "$cases_json.new" "$cases_json"
  while read -r name; do thumb illust "$name" 240x320; done < <(jq -r '.stage[]?.illust // empty' "${docs[0]}")
  while read -r name; do thumb answer "$name" 200x200; done < <(jq -r '.stage[]?.section[]?.answer_image // empty' "${docs[0]}")
done

jq -r '
  def stages: [range(0; ([(.cn.stage | length), (.en.stage | length)] | max))];
  def img($name): if ($name // "") | test("^[A-Za-z0-9_-]+\\.png$") then "<img src=\"thumbs/\($name)\" alt=\"\($name | @html)\">" else "" end;
  def texts($q; $labels):
    "<td><b>\($q.sectionName // "" | @html)</b>"
    + "<p>\($q.question // "" | @html)</p>"
    + "<p class=hint>\($labels[0]): \($q.hint // "" | @html)</p>"
    + "<p class=answer>\($labels[1]): \($q.answer // "" | @html)</p></td>";
  "<!doctype html><meta charset=\"utf-8\"><title>Casebook reading copy</title>",
  "<style>body{font-family:\"Noto Sans CJK SC\",sans-serif;max-width:1200px;margin:auto;background:#f4ecdc;color:#2a211c}",
  "table{border-collapse:collapse;width:100%}td{vertical-align:top;border-top:1px solid #d8c6a5;padding:8px;width:42%}",
  "td.pic{width:16%;font-size:13px}.hint{color:#46577a}.answer{color:#8a5a3b}img{max-width:100%}</style>",
  "<h1>Casebook reading copy</h1>",
  (.[] | . as $c |
    "<h2>Case \($c.n)</h2>",
    (stages[] as $i | ($c.cn.stage[$i] // {}) as $a | ($c.en.stage[$i] // {}) as $b |
      "<h3>Stage \($i + 1): \($a.stageName // "—" | @html) / \($b.stageName // "—" | @html)</h3>",
      img($a.illust),
      "<table><tr><th></th><th>中文</th><th>English</th></tr>",
      ([range(0; ([($a.section // [] | length), ($b.section // [] | length)] | max))][] as $j |
        ($a.section[$j] // {}) as $p | ($b.section[$j] // {}) as $q |
        "<tr><td class=pic>\(img($p.answer_image))<br>\($j + 1). answer point (\($p.answer_x), \($p.answer_y))</td>"
        + texts($p; ["提示", "答案"]) + texts($q; ["Hint", "Answer"]) + "</tr>"),
      "</table>"))
' "$cases_json" > "$out/index.html"

jq -r '
  def stages: [range(0; ([(.cn.stage | length), (.en.stage | length)] | max))];
  def cell: (. // "") | tostring | gsub("\\|"; "\\|") | gsub("\n"; " ");
  def plain: (. // "") | tostring | test("^[A-Za-z0-9_-]+\\.png$");
  "# Casebook reading copy", "",
  (.[] | . as $c |
    "## Case \($c.n)", "",
    (stages[] as $i | ($c.cn.stage[$i] // {}) as $a | ($c.en.stage[$i] // {}) as $b |
      "### Stage \($i + 1): \($a.stageName | cell) / \($b.stageName | cell)", "",
      (if $a.illust | plain then "![\($a.illust)](thumbs/\($a.illust))\n" else empty end),
      ([range(0; ([($a.section // [] | length), ($b.section // [] | length)] | max))][] as $j |
        ($a.section[$j] // {}) as $p | ($b.section[$j] // {}) as $q |
        "#### \($j + 1). \($p.sectionName | cell) / \($q.sectionName | cell)", "",
        (if $p.answer_image | plain then "![\($p.answer_image)](thumbs/\($p.answer_image)) " else "" end)
          + "answer point (\($p.answer_x), \($p.answer_y))", "",
        "| | 中文 | English |", "|---|---|---|",
        "| Question | \($p.question | cell) | \($q.question | cell) |",
        "| Hint | \($p.hint | cell) | \($q.hint | cell) |",
        "| Answer | \($p.answer | cell) | \($q.answer | cell) |", "")))
' "$cases_json" > "$out/README.md"

echo "reading-copy: $out/index.html and $out/README.md"
