#!/bin/sh
# The "mobrush levels validate" tool: the shipped records match the shipped areas; a faulty
# area description and a record without its area are errors, and the exit code says so.
set -u
mobrush="$1"
assets="$2"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "levels tool test: $*"; exit 1; }

"$mobrush" levels validate --data-dir "$d/data" > "$d/out.txt" 2> "$d/err.txt" || fail "shipped levels reported errors: $(cat "$d/out.txt")"
grep -q "Level configs to areas prefabs matching verification:" "$d/out.txt" || fail "no report: $(cat "$d/out.txt")"
grep -q "Amount of area prefabs loaded: 7;" "$d/out.txt" || fail "areas not counted: $(cat "$d/out.txt")"
grep -q "Amount of levels loaded: 25" "$d/out.txt" || fail "levels not counted: $(cat "$d/out.txt")"
grep -q "Error" "$d/out.txt" && fail "errors in the shipped levels: $(cat "$d/out.txt")"
grep -q "<color" "$d/out.txt" && fail "colour tags left in a report that is not on a terminal"

# A copy of the resources with one area broken and one record naming no area.
cp -r "$assets" "$d/assets"
printf '{"trackLength": 40, "gates": []}' > "$d/assets/Levels/Generated/area_02.json"
sed 's/"AreaId": "area_06"/"AreaId": "area_99"/' "$d/assets/Configs/level_main_b.json" > "$d/b.json"
mv "$d/b.json" "$d/assets/Configs/level_main_b.json"
MOBRUSH_ASSETS="$d/assets" "$mobrush" levels validate --data-dir "$d/data2" > "$d/out2.txt" 2> "$d/err2.txt"
rc=$?
[ "$rc" -eq 1 ] || fail "exit code $rc for a report with errors: $(cat "$d/out2.txt") $(cat "$d/err2.txt")"
grep -q "Levels/Generated/area_02.json: gates: must list at least one gate" "$d/out2.txt" || fail "broken area not named: $(cat "$d/out2.txt")"
grep -q "Level config with id: main_18 hasn't matching areas prefab with id area_99" "$d/out2.txt" || fail "missing area not reported: $(cat "$d/out2.txt")"
echo "levels tool test passed"
