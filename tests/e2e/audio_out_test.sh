#!/bin/sh
# The executable's captured mix as a tester hears it: a finger taps the home window's music
# toggle one second in. Before the tap the music is in the file; the toggle's own tap sound
# follows at its time, a tone near 1320 Hz; from then on the file is silent, music being off.
set -u
mobrush="$1"
sox="$2"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "audio out test: $*"; exit 1; }

# The MUSIC toggle of the home window's top right corner, on the 1080 x 1920 headless screen.
"$mobrush" --headless --frames 120 --data-dir "$d/data" --tap 833,105@60 --audio-out "$d/run.wav" \
    > "$d/out" 2>&1 || fail "run failed: $(tail -5 "$d/out")"
tr -d ' \n' < "$d/data/prefs.json" | grep -q '"local:music":{"type":"string","value":"False"}' ||
    fail "the tap did not switch the music off: $(cat "$d/data/prefs.json")"

# RMS of the left channel from $1 for $2 seconds, optionally through the band filter $3.
rms() {
    "$sox" "$d/run.wav" -n remix 1 trim "$1" "$2" ${3:+sinc "$3"} stat 2>&1 |
        sed -n 's/^RMS *amplitude: *//p'
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

[ "$("$sox" --i -D "$d/run.wav")" = "2.000000" ] || fail "not 2 s long"
music=$(rms 0.1 0.8)
above "$music" 0.01 || fail "no music before the tap (RMS $music)"
tap=$(rms 1.03 0.05 1200-1450)
music_band=$(rms 0.1 0.8 1200-1450)
above "$tap" 0.03 || fail "no tap tone after the tap (RMS $tap in 1200-1450 Hz)"
above "$tap" "$(awk -v m="$music_band" 'BEGIN { print 5 * m }')" ||
    fail "the tap tone ($tap) does not stand out of the music ($music_band) in 1200-1450 Hz"
after=$(rms 1.3 0.7)
above 0.0001 "$after" || fail "music off is not silent (RMS $after)"
echo "audio out test passed"
