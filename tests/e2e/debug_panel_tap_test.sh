#!/bin/sh
# The Debug flavour's executable, headless with scripted taps: the debug button (upper left)
# opens the panel, whose first slider, "Time Scale", is tapped two thirds along its track; the
# stored option says 2. A tap that is no "X,Y@FRAME" is refused.
set -u
mobrush="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "debug panel tap test: $*"; exit 1; }

"$mobrush" --headless --frames 200 --tap 84,84@150 --tap 660,333@170 --data-dir "$d" > "$d/out" 2>&1 ||
    fail "the run failed: $(cat "$d/out")"
tr -d ' \n' < "$d/prefs.json" | grep -q '"TimeScale":{"type":"float","value":2.0}' ||
    fail "Time Scale is not 2: $(cat "$d/prefs.json")"

"$mobrush" --headless --frames 1 --tap 10,10 --data-dir "$d" > /dev/null 2> "$d/err"
[ $? -eq 2 ] || fail "a tap without a frame: exit code not 2"
grep -q "X,Y@FRAME" "$d/err" || fail "a tap without a frame: no message: $(cat "$d/err")"
echo "debug panel tap test passed"
