#!/bin/sh
# The "mobrush save" tool: a document packed and dumped again comes back whole; files that are
# no saves give a message and exit 1.
set -u
mobrush="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "save tool test: $*"; exit 1; }

cat > "$d/in.json" <<'JSON'
{"header": {"saveDate": "2024-05-01T10:00:00Z", "serializationVersion": 8},
 "LevelSave": {"Level": 12}, "Wallet": {"accounts": [{"currency": "Coins", "amount": 2.5, "spent": 1}]}}
JSON
"$mobrush" save pack --in "$d/in.json" --out "$d/save.dat" || fail "pack failed"
"$mobrush" save dump --data-dir "$d" > "$d/out.json" || fail "dump of the data folder failed"
grep -q '"\$date": "2024-05-01T10:00:00.000Z"' "$d/out.json" || fail "date-time lost: $(cat "$d/out.json")"
grep -q '"Level": 12' "$d/out.json" || fail "record lost"
# What dump prints packs again to the same document.
"$mobrush" save pack --in "$d/out.json" --out "$d/again.dat" || fail "repack failed"
"$mobrush" save dump "$d/again.dat" > "$d/again.json" || fail "dump of a file failed"
cmp -s "$d/out.json" "$d/again.json" || fail "round trip changed the document"

head -c 10 /dev/urandom | tr '\000' x > "$d/random.dat"
"$mobrush" save dump "$d/random.dat" > /dev/null 2> "$d/err.txt"
[ $? -eq 1 ] || fail "random bytes: exit code not 1"
grep -q "is not a readable save: it cannot be decrypted with this build's key" "$d/err.txt" \
    || fail "random bytes: no message about the decryption: $(cat "$d/err.txt")"
grep -q "json" "$d/err.txt" && fail "random bytes: the text reader's complaint: $(cat "$d/err.txt")"

# A text save that does not read says what is wrong with its text.
printf '{\000x\000' > "$d/text.dat"
"$mobrush" save dump "$d/text.dat" > /dev/null 2> "$d/err.txt"
[ $? -eq 1 ] || fail "broken text save: exit code not 1"
grep -q "is not a readable save: .*parse error" "$d/err.txt" || fail "broken text save: $(cat "$d/err.txt")"

# The data folder is read as the game reads it: a damaged save beside a sound backup shows
# the backup.
cp "$d/save.dat" "$d/save.dat.bak"
head -c 64 /dev/urandom > "$d/save.dat"
"$mobrush" save dump --data-dir "$d" > "$d/backup.json" 2> "$d/err.txt" || fail "dump with a sound backup failed: $(cat "$d/err.txt")"
grep -q '"Level": 12' "$d/backup.json" || fail "backup not shown"
grep -q "cannot be read (.*), showing .*save.dat.bak" "$d/err.txt" || fail "fallback not said: $(cat "$d/err.txt")"
"$mobrush" save dump "$d/missing.dat" > /dev/null 2>&1
[ $? -eq 1 ] || fail "missing file: exit code not 1"
echo "save tool test passed"
