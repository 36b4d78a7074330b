#!/bin/sh
# The real game replayed with fixed seeds against runs recorded earlier: the scripted player's
# run report (every level's result, duration and final counts), the save and the analytics
# events must come out exactly as recorded, so that work on the speed of crowds cannot change
# what a player sees happen. MOBRUSH_UPDATE_REFERENCES=1 records them anew (and fails, so that
# the new runs are looked at before they are kept).
set -u
mobrush="$1"
reference="$2"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "crowd replay test: $*"; exit 1; }
updated=0
check() {
    name="$1"; shift
    dir="$d/$name"
    mkdir -p "$dir"
    "$mobrush" --headless --data-dir "$dir" "$@" --run-report "$dir/report.json" > "$dir/out" 2>&1 ||
        fail "run '$*' failed: $(tail -5 "$dir/out")"
    "$mobrush" save dump --data-dir "$dir" > "$dir/save.json" || fail "no save after run $name"
    "$mobrush" analytics dump --data-dir "$dir" 2>&1 | sed "s|$dir|DATA|g" > "$dir/events.txt"
    for part in report.json save.json events.txt; do
        expected="$reference/crowd_replay_game_${name}_$part"
        if [ "${MOBRUSH_UPDATE_REFERENCES:-0}" = 1 ] || [ ! -f "$expected" ]; then
            cp "$dir/$part" "$expected"
            updated=1
        elif ! cmp -s "$dir/$part" "$expected"; then
            fail "$name: $part differs from $expected: $(diff "$expected" "$dir/$part" | head -5)"
        fi
    done
}

# The tutorial and the first two main levels, by the expert and by the random player.
check expert --autoplay expert --seed 11 --autoplay-levels 3
check random --autoplay random --seed 12 --autoplay-levels 3
[ "$updated" = 0 ] || fail "references written to $reference; look at them and run again"
echo "crowd replay test passed"
