#!/bin/sh
# The tutorial over the real start-up, headless, on fresh data folders: a player who never
# taps a choice is held at the stop line and leaves with the tutorial still to watch; the
# expert scripted player then passes the tutorial level, which stores the flag and moves the
# save on to the first main level; with the flag stored the panel starts with the level's pairs.
set -u
mobrush="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "tutorial test: $*"; exit 1; }
run() {
    dir="$1"; shift
    mkdir -p "$dir"
    "$mobrush" --headless --data-dir "$dir" "$@" > "$dir/out" 2>&1 || fail "run '$*' failed: $(tail -5 "$dir/out")"
}
flag() { tr -d ' \n' < "$1/prefs.json" | sed -n 's/.*"local:TutorialWatched":{"type":"string","value":"\([A-Za-z]*\)"}.*/\1/p'; }
saved_level() {
    "$mobrush" save dump --data-dir "$1" | tr -d ' \n' | sed -n 's/.*"LevelSave":{"Level":\([0-9]*\)}.*/\1/p'
}
flat() { tr -d ' \n' < "$1"; }

# 40 s of a player who taps nothing: the crowds stand at the stop line, the level never ends.
run "$d/fresh" --autoplay idle --seed 1 --frames 2400 --run-report "$d/fresh/report.json"
[ "$(flag "$d/fresh")" = False ] || fail "the tutorial counts as watched without its taps: '$(flag "$d/fresh")'"
flat "$d/fresh/report.json" | grep -q '"result"' && fail "the idle tutorial level ended: $(cat "$d/fresh/report.json")"

# The expert passes it on the same folder: the tutorial is shown again and now watched.
run "$d/fresh" --autoplay expert --seed 1 --autoplay-levels 1 --run-report "$d/fresh/report.json"
flat "$d/fresh/report.json" | grep -q '"number":1,"id":"tutorial","area":"area_tutorial","result":"won"' ||
    fail "expert did not pass the tutorial level: $(cat "$d/fresh/report.json")"
[ "$(flag "$d/fresh")" = True ] || fail "the tutorial passed but its flag is '$(flag "$d/fresh")'"
[ "$(saved_level "$d/fresh")" = 2 ] || fail "after the tutorial the save holds level $(saved_level "$d/fresh"), not 2"

# The same on a fresh folder with the seed of the game's own check.
run "$d/seed1" --autoplay expert --seed 1 --autoplay-levels 1
[ "$(flag "$d/seed1")" = True ] || fail "expert with seed 1 left the flag '$(flag "$d/seed1")'"
echo "tutorial test passed"
