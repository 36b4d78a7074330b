#!/bin/sh
# The game's own analytics events from headless runs of the scripted player: the levels it
# starts and ends (won by the expert, lost by the idle player) and the frame times of every
# 1,200 frames land in the outbox for the analytics service, with their parameters in order.
set -u
mobrush="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "game analytics test: $*"; exit 1; }
number='-?[0-9]+(\.[0-9]+)?(e-?[0-9]+)?'
expect() {  # expect FILE REGEX WHAT
    grep -Eq "$2" "$1" || fail "no $3 in the outbox: $(grep -E '"name":"(LevelStarted|LevelEnded|FPS)"' "$1")"
}

# The tutorial (level 1) and the first main level (level 2), both won.
"$mobrush" --headless --autoplay expert --seed 1 --autoplay-levels 2 --data-dir "$d/expert" > "$d/expert.log" 2>&1 ||
    fail "the expert run failed: $(tail -5 "$d/expert.log")"
"$mobrush" analytics dump --data-dir "$d/expert" > "$d/expert.events" || fail "dump failed"
for level in 1 2; do
    expect "$d/expert.events" "\"platform\":\"firebase\",\"kind\":\"event\",\"name\":\"LevelStarted\",\"parameters\":\\{\"level\":$level\\}" \
        "LevelStarted of level $level"
    expect "$d/expert.events" "\"platform\":\"firebase\",\"kind\":\"event\",\"name\":\"LevelEnded\",\"parameters\":\\{\"level\":$level,\"result\":\"win\",\"playTime\":$number,\"totalTime\":$number\\}" \
        "won LevelEnded of level $level"
done
expect "$d/expert.events" "\"platform\":\"firebase\",\"kind\":\"event\",\"name\":\"FPS\",\"parameters\":\\{\"avgFrameLength\":$number,\"maxFrameLenght\":$number,\"medFrameLenght\":$number,\"percentile_80\":$number,\"percentile_95\":$number\\}" \
    "FPS event"
# The level events reach the analytics service only, never the other platforms.
grep -E '"name":"(LevelStarted|LevelEnded|FPS)"' "$d/expert.events" | grep -vq '"platform":"firebase"' &&
    fail "a game event reached another platform"
# Starts and ends alternate: the second level starts after the first one ended.
order=$(grep -Eo '"name":"Level(Started|Ended)","parameters":\{"level":[0-9]+' "$d/expert.events" | sed 's/.*"name":"\([A-Za-z]*\)".*"level":\([0-9]*\)/\1 \2/' | tr '\n' ',')
[ "$order" = "LevelStarted 1,LevelEnded 1,LevelStarted 2,LevelEnded 2," ] || fail "level events out of order: $order"

# The first main level, lost by a player who never picks a choice.
"$mobrush" --headless --autoplay expert --seed 1 --autoplay-levels 1 --data-dir "$d/idle" > "$d/idle.log" 2>&1 ||
    fail "the tutorial run failed: $(tail -5 "$d/idle.log")"
"$mobrush" analytics dump --clear --data-dir "$d/idle" > /dev/null || fail "dump --clear failed"
"$mobrush" --headless --autoplay idle --seed 2 --autoplay-levels 1 --data-dir "$d/idle" > "$d/idle.log" 2>&1 ||
    fail "the idle run failed: $(tail -5 "$d/idle.log")"
"$mobrush" analytics dump --data-dir "$d/idle" > "$d/idle.events" || fail "dump failed"
expect "$d/idle.events" "\"name\":\"LevelEnded\",\"parameters\":\\{\"level\":2,\"result\":\"loose\",\"playTime\":$number,\"totalTime\":$number\\}" \
    "lost LevelEnded of level 2"
grep -q '"result":"win"' "$d/idle.events" && fail "the idle player won a level"
echo "game analytics test passed"
