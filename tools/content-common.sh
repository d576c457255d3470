# Shared by the review scripts (gallery.sh, reading-copy.sh); source it, then call
# content_setup NAME "$@". It checks the two arguments and sets:
#   assets, out      the assembled assets folder and the output folder (absolute)
#   config           the stage configuration file
#   convert          ImageMagick's convert
#   cases            how many cases the configuration lists (a plain integer)
# and the patterns that content must match before it becomes a path or a number:
#   resource_re      a plain resource name; picture_re a plain picture file name
#   int_re           a plain integer, the only thing bash arithmetic may see
# warn TEXT prints TEXT to stderr under the script's name.

resource_re='^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$'
picture_re='^[A-Za-z0-9_-]+\.png$'
int_re='^-?[0-9]+$'

content_setup() {
  script_name=$1
  shift
  if [[ $# -ne 2 ]]; then
    echo "usage: $script_name.sh ASSETS OUT" >&2
    exit 2
  fi
  assets=$(cd "$1" && pwd)
  mkdir -p "$2"
  out=$(cd "$2" && pwd)
  config="$assets/Resources/Json/StageNum/StageConfig.json"
  convert=/usr/bin/convert
  [[ -x $convert ]] || convert=convert
  [[ -f $config ]] || { warn "no $config; build casebook_assets first"; exit 1; }
  cases=$(jq -r '[(.stageNum | if type == "number" then floor else 0 end), (.stage | length)] | min' "$config")
  [[ $cases =~ $int_re ]] || cases=0
}

warn() { echo "$script_name: $*" >&2; }
