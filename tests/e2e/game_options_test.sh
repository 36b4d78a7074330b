#!/bin/sh
# The game's own options and its ending: an unusable data folder stops it at once with exit
# code 2, a screenshot needs a name and says why it could not be written, the remote URL can be
# given on the command line, and SIGTERM ends a run through the normal shutdown.
set -u
mobrush="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "game options test: $*"; exit 1; }

# An empty screenshot name is refused before anything runs.
"$mobrush" --headless --screenshot "" > "$d/out.txt" 2>&1
[ $? -eq 2 ] || fail "empty screenshot name: exit code not 2"
grep -q "needs a file name" "$d/out.txt" || fail "empty screenshot name: no message: $(cat "$d/out.txt")"

# So is an empty name for the captured sound: a tester asking for the mix must get a file.
"$mobrush" --headless --frames 2 --data-dir "$d/data" --audio-out "" > "$d/out.txt" 2>&1
[ $? -eq 2 ] || fail "empty audio file name: exit code not 2"
grep -q "needs a file name" "$d/out.txt" || fail "empty audio file name: no message: $(cat "$d/out.txt")"

# A screenshot that cannot be written says why, and the run fails.
"$mobrush" --headless --frames 2 --data-dir "$d/data" --screenshot "$d/no/such/folder/shot.png" > "$d/out.txt" 2>&1
[ $? -ne 0 ] || fail "unwritable screenshot: exit code 0"
grep -q "mobrush: cannot write the screenshot" "$d/out.txt" || fail "unwritable screenshot: no message: $(cat "$d/out.txt")"

# A file where the data folder should be: said once, exit code 2, no frames run.
printf 'x' > "$d/taken"
"$mobrush" --headless --frames 30 --data-dir "$d/taken" > "$d/out.txt" 2>&1
[ $? -eq 2 ] || fail "unusable data folder: exit code not 2"
[ "$(grep -c "cannot be used" "$d/out.txt")" -eq 1 ] || fail "unusable data folder: not said once: $(cat "$d/out.txt")"
grep -q "Cannot write the stored preferences" "$d/out.txt" && fail "unusable data folder: a write was still tried"
grep -q "mobrush stopped after" "$d/out.txt" && fail "unusable data folder: the game ran"

# The game takes the remote URL too: no warning about a missing one.
"$mobrush" --headless --frames 5 --data-dir "$d/data" --remote-config-url http://127.0.0.1:9/remote-config \
    > "$d/out.txt" 2>&1 || fail "run with a remote URL failed: $(cat "$d/out.txt")"
grep -q "No remote config URL is configured" "$d/out.txt" && fail "the game ignored --remote-config-url"
"$mobrush" --headless --frames 5 --data-dir "$d/data" > "$d/out.txt" 2>&1 || fail "plain run failed"
[ "$(grep -c "No remote config URL is configured" "$d/out.txt")" -eq 1 ] || fail "missing URL not said once"
grep -q '^\[warning\] No remote config URL' "$d/out.txt" || fail "missing URL is not a warning: $(cat "$d/out.txt")"

# SIGTERM: the run ends through the engine's shutdown, with exit code 0. Without --frames the
# game runs on the real clock until it is told to stop.
"$mobrush" --headless --data-dir "$d/term" > "$d/term.txt" 2>&1 &
pid=$!
i=0
until grep -q "Active modules ordered by priority" "$d/term.txt" 2>/dev/null; do
    i=$((i + 1))
    [ $i -le 600 ] || { kill -KILL $pid; fail "the game did not start: $(cat "$d/term.txt")"; }
    sleep 0.1
done
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 0 ] || fail "SIGTERM: exit code $rc: $(cat "$d/term.txt")"
grep -q "Quitting on SIGTERM" "$d/term.txt" || fail "SIGTERM: not seen by the frame loop"
grep -q "mobrush stopped after" "$d/term.txt" || fail "SIGTERM: no normal stop"

# What the game makes in its data folder is its owner's only (what it made before the signal).
[ "$(stat -c %a "$d/term")" = 700 ] || fail "data folder rights $(stat -c %a "$d/term")"
[ -f "$d/term/mobrush.log" ] || fail "no log file"
for f in "$d/term"/*; do
    [ "$(stat -c %a "$f")" = 600 ] || fail "$f rights $(stat -c %a "$f")"
done
echo "game options test passed"
