#!/bin/sh
# The scripted player over the real start-up, headless: expert completes the first main level
# and the save holds the next one; idle fails it and the level number stays; the same seed
# gives the same save, analytics events and run, to the byte; --frames and --screenshot bound
# and show a scripted run.
set -u
mobrush="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "autoplay test: $*"; exit 1; }
run() {
    dir="$1"; shift
    mkdir -p "$dir"
    "$mobrush" --headless --data-dir "$dir" "$@" > "$dir/out" 2>&1 || fail "run '$*' failed: $(tail -5 "$dir/out")"
}
saved_level() {
    "$mobrush" save dump --data-dir "$1" | tr -d ' \n' | sed -n 's/.*"LevelSave":{"Level":\([0-9]*\)}.*/\1/p'
}
flat() { tr -d ' \n' < "$1"; }

# The tutorial (level 1), then the first main level (level 2).
run "$d/expert" --autoplay expert --seed 1 --autoplay-levels 2 --run-report "$d/expert/report.json"
flat "$d/expert/report.json" | grep -q '"number":2,"id":"main_01","area":"area_01","result":"won"' ||
    fail "expert did not complete the first main level: $(cat "$d/expert/report.json")"
flat "$d/expert/report.json" | grep -q '"stop":"levels"' || fail "expert run did not stop at its level limit"
[ "$(saved_level "$d/expert")" = 3 ] || fail "after expert the save holds level $(saved_level "$d/expert"), not 3"

# Idle on the first main level: brought there by a scripted tutorial, then never a choice.
run "$d/idle" --autoplay expert --seed 1 --autoplay-levels 1
[ "$(saved_level "$d/idle")" = 2 ] || fail "the tutorial did not lead to level 2"
run "$d/idle" --autoplay idle --seed 2 --autoplay-levels 1 --run-report "$d/idle/report.json"
flat "$d/idle/report.json" | grep -q '"number":2,"id":"main_01","area":"area_01","result":"lost","duration":[0-9.]*,"playerUnits":0' ||
    fail "idle did not fail the first main level: $(cat "$d/idle/report.json")"
flat "$d/idle/report.json" | grep -q '"slotsFilled":{"player":0,"bot":[1-9]' || fail "idle placed a choice, or the bot none"
[ "$(saved_level "$d/idle")" = 2 ] || fail "after idle failed the save holds level $(saved_level "$d/idle"), not 2"

# The same seed twice, and another seed.
for name in a b c; do
    seed=5; [ "$name" = c ] && seed=6
    run "$d/$name" --autoplay random --seed "$seed" --autoplay-levels 2 --run-report "$d/$name/report.json"
    "$mobrush" save dump --data-dir "$d/$name" > "$d/$name/save.json" || fail "no save after run $name"
    # The folder's own name left out: a run without events says so, naming it.
    "$mobrush" analytics dump --data-dir "$d/$name" 2>&1 | sed "s|$d/$name|DATA|g" > "$d/$name/events.txt"
done
cmp -s "$d/a/save.json" "$d/b/save.json" || fail "the same seed gave different saves"
cmp -s "$d/a/events.txt" "$d/b/events.txt" || fail "the same seed gave different analytics events"
cmp -s "$d/a/report.json" "$d/b/report.json" || fail "the same seed played differently"
cmp -s "$d/a/report.json" "$d/c/report.json" && fail "another seed played the same run"

# A run bounded by frames, with the picture of its last frame.
run "$d/frames" --autoplay greedy --seed 3 --frames 900 --screenshot "$d/frames/last.png" --run-report "$d/frames/report.json"
[ -s "$d/frames/last.png" ] || fail "no screenshot of the scripted run"
grep -q "mobrush stopped after 900 frames" "$d/frames/out" || fail "the run did not last its 900 frames"
flat "$d/frames/report.json" | grep -q '"frames":900,"stop":"frames"' || fail "the report does not say the frames ran out"
echo "autoplay test passed"
