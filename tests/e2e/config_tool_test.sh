#!/bin/sh
# The "mobrush config" and "mobrush analytics" tools: the start-up fills the configuration and
# writes the cache; a damaged cache does not stop it; an unreachable remote service leaves the
# built-in texts in place.
set -u
mobrush="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "config tool test: $*"; exit 1; }

"$mobrush" config show --data-dir "$d" > "$d/out.json" 2> "$d/err.txt" || fail "show failed: $(cat "$d/err.txt")"
grep -q '"LevelBasedConfigs"' "$d/out.json" || fail "no LevelBasedConfigs: $(cat "$d/out.json")"
grep -q '"main_20"' "$d/out.json" || fail "main levels missing"
grep -q '"levels_order": {' "$d/out.json" || fail "cache keys missing"
[ -s "$d/cache.dat" ] || fail "no cache.dat written"

printf 'garbage' > "$d/cache.dat"
"$mobrush" config show --data-dir "$d" > "$d/out2.json" 2> "$d/err2.txt" || fail "a damaged cache stopped the start-up"
grep -q "starting with an empty cache" "$d/err2.txt" || fail "damaged cache not reported"
grep -q '"LevelBasedConfigs"' "$d/out2.json" || fail "no configuration after a damaged cache"

"$mobrush" config show --data-dir "$d" --remote-config-url http://127.0.0.1:9/remote-config > "$d/out3.json" 2> "$d/err3.txt" \
    || fail "an unreachable remote service stopped the start-up"
grep -q "Remote config loading error: canceled = False, faulted = True" "$d/err3.txt" || fail "remote failure not reported"
grep -q '"LevelLoadingDelay": 0.5' "$d/out3.json" || fail "built-in settings not used"

"$mobrush" analytics dump --data-dir "$d" > "$d/events.txt" || fail "analytics dump failed"
echo "config tool test passed"
