#!/usr/bin/env bash
# install_test.sh BUILD_DIR CMAKE DESKTOP_FILE_VALIDATE: installs the build under a throwaway prefix, runs the installed
# program from another folder, moves the whole install and runs it again, and checks what
# the desktop needs (menu entry, icon) and what a broken install says.
set -euo pipefail
build=$1 cmake=$2 validate=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/casebook-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$validate" ] || fail "desktop-file-validate not found: install Debian's desktop-file-utils (deps/debian.txt)"

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }

desktop=$prefix/share/applications/casebook.desktop
icon=$prefix/share/icons/hicolor/512x512/apps/casebook.png
[ -f "$desktop" ] || fail "no menu entry at $desktop"
"$validate" "$desktop" || fail "$desktop does not validate"
grep -qx 'Exec=casebook' "$desktop" || fail "$desktop does not start casebook"
grep -qx 'Icon=casebook' "$desktop" || fail "$desktop does not name the casebook icon"
[ -f "$icon" ] || fail "no icon at $icon"
head -c 24 "$icon" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a0000000d49484452000002000000' \
  || fail "$icon is not a 512 x 512 PNG"

cat >"$work/run.script" <<'SCRIPT'
frames 2
dump out/state.json
SCRIPT

# Runs the installed program from a folder of its own; the dump proves the main scene loaded.
run_from_elsewhere() {
  local bin=$1 cwd=$work/cwd-$RANDOM
  mkdir -p "$cwd"
  (cd "$cwd" && "$bin" --headless --script "$work/run.script" --data-dir "$work/data") \
    || fail "$bin --headless --script from $cwd exited with $?"
  grep -q '"scene": *"Main"' "$cwd/out/state.json" || fail "$bin did not run the main scene"
}
run_from_elsewhere "$prefix/bin/casebook"

# The install is relocatable: a moved prefix still finds its assets.
mv "$prefix" "$work/moved"
run_from_elsewhere "$work/moved/bin/casebook"

# Without its assets the program names every place it looked.
rm -rf "$work/moved/share/casebook"
set +e
out=$(cd "$work" && "$work/moved/bin/casebook" --headless --script "$work/run.script" --data-dir "$work/data" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "a missing asset folder gave status $status, not 1: $out"
for place in "$work/moved/bin/assets" "$work/moved/share/casebook/assets" "--assets DIR"; do
  [[ "$out" == *"$place"* ]] || fail "the missing-assets error does not name $place: $out"
done
echo "install: relocatable, menu entry and icon in place"
