#!/bin/sh
# A tester's view of ads and analytics: the headless game initialises the ad provider and
# loads its ads, the start-up's events and an attribution campaign land in the outbox, which
# "mobrush analytics dump" prints and "--clear" empties.
set -u
mobrush="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "ads analytics test: $*"; exit 1; }

cat > "$d/campaign.json" <<'JSON'
{"af_status": "Non-organic", "media_source": "adnet", "campaign": "0|abc|def|Puzzle|x", "cost_cents_USD": "150"}
JSON
MOBRUSH_ATTRIBUTION_FILE="$d/campaign.json" "$mobrush" --headless --frames 600 --data-dir "$d/data" > "$d/log" 2>&1 \
    || fail "the game failed: $(cat "$d/log")"
for line in "AppLovin Max SDK is initializing" "AppLovin Max SDK is initialized" "Interstitial is loaded: " \
            "Rewarded is loaded: " "AppsFlyerTrackerCallbacks on Start" "Running in test lab = "; do
    grep -qF "$line" "$d/log" || fail "the log has no \"$line\": $(cat "$d/log")"
done
grep -q "mobrush-sandbox-7f3c9e21d48a4b6f\|mobrushSandboxDevKey4T7q" "$d/log" && fail "an SDK key reached the log"

"$mobrush" analytics dump --data-dir "$d/data" > "$d/events" || fail "dump failed"
for record in '"platform":"firebase","kind":"event","name":"app_open"' \
              '"platform":"facebook","kind":"event","name":"fb_mobile_activate_app"' \
              '"platform":"firebase","kind":"event","name":"af_first_open","parameters":{"campaign":"0|abc|def|Puzzle|x","source":"adnet","status":"Non-organic","cost_cents_usd":150.0,"orig_cost":0.0}' \
              '"kind":"user_property","name":"af_category","parameters":{"value":"puzzle"}' \
              '"kind":"user_property","name":"af_cost_cents","parameters":{"value":"150"}'; do
    grep -qF "$record" "$d/events" || fail "the outbox has no $record: $(cat "$d/events")"
done
[ "$(head -1 "$d/events" | cut -c1-8)" = '{"id":1,' ] || fail "records do not start at id 1"

"$mobrush" analytics dump --clear --data-dir "$d/data" > "$d/cleared" || fail "dump --clear failed"
cmp -s "$d/events" "$d/cleared" || fail "dump --clear printed something else than dump"
"$mobrush" analytics dump --data-dir "$d/data" > "$d/after" || fail "dump after --clear failed"
[ -s "$d/after" ] && fail "the outbox is not empty after --clear: $(cat "$d/after")"

# A second launch in the same folder is no first launch, and a test-lab device drops the
# routed events (the analytics service's own app-open still comes from its module).
MOBRUSH_TEST_LAB=1 "$mobrush" --headless --frames 300 --data-dir "$d/data" > "$d/log2" 2>&1 || fail "second run failed"
grep -qF "Running in test lab = true" "$d/log2" || fail "test lab not detected"
"$mobrush" analytics dump --data-dir "$d/data" > "$d/events2" || fail "second dump failed"
grep -qF '"name":"af_first_open"' "$d/events2" && fail "a second launch reported a first open"
grep -qF '"name":"app_open"' "$d/events2" || fail "no app_open on the second launch"
echo "ads analytics test passed"
