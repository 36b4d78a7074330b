#!/bin/sh
# The simulator's shards run under GNU parallel and merged give exactly the whole plan's JSON.
# Usage: sim_shards_test.sh MOBRUSH
set -u
mobrush="$1"
command -v parallel >/dev/null || { echo "GNU parallel is missing (scripts/setup installs it)"; exit 1; }
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
plan="--levels 1..3 --runs 2 --player idle,greedy --seed 5 --jobs 1 --stall-seconds 60"
# A run that fails counts as failed (exit 1) and still leaves the JSON; both sides must agree.
"$mobrush" sim $plan --json "$d/whole.json" > "$d/whole.out" 2>&1
[ -s "$d/whole.json" ] || { echo "no whole-plan JSON"; cat "$d/whole.out"; exit 1; }
seq 1 3 | parallel "'$mobrush' sim $plan --shard {}/3 --json '$d/shard-{}.json' > '$d/shard-{}.out' 2>&1"
for k in 1 2 3; do
    [ -s "$d/shard-$k.json" ] || { echo "no shard $k"; cat "$d/shard-$k.out"; exit 1; }
done
"$mobrush" sim merge "$d/shard-3.json" "$d/shard-1.json" "$d/shard-2.json" --json "$d/merged.json" \
    --report "$d/merged.html" || exit 1
cmp "$d/whole.json" "$d/merged.json" || { echo "merged JSON differs"; diff "$d/whole.json" "$d/merged.json" | head; exit 1; }
xmllint --noout "$d/merged.html" || exit 1
# A shard missing, and a file that is no shard, are refused.
if "$mobrush" sim merge "$d/shard-1.json" "$d/shard-2.json" --json "$d/bad.json" 2> "$d/missing.err"; then
    echo "merged without shard 3"; exit 1
fi
grep -q "shard 3/3 is missing" "$d/missing.err" || { cat "$d/missing.err"; exit 1; }
if "$mobrush" sim merge "$d/whole.json" --json "$d/bad.json" 2> "$d/whole.err"; then
    echo "merged a whole-plan document"; exit 1
fi
grep -q "not a shard result of mobrush sim" "$d/whole.err" || { cat "$d/whole.err"; exit 1; }
echo "sim shards test passed"
