#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders one music score (ABC notation) to a loopable OGG track:
# abc2midi -> MIDI, fluidsynth with the General MIDI sound font -> WAV,
# sox folds the ringing tail over the start and levels it, oggenc encodes.
#   build_music.sh SCORE.abc OUT.ogg
# OGG_QUALITY is oggenc's quality, 5 unless given (the web build's smaller tracks).
set -euo pipefail

ABC2MIDI="${ABC2MIDI:-abc2midi}"
MFTEXT="${MFTEXT:-mftext}"
FLUIDSYNTH="${FLUIDSYNTH:-fluidsynth}"
OGGENC="${OGGENC:-oggenc}"
SOUNDFONT="${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}"

tool=build_music
source "$(dirname "$0")/asset_build_lib.sh"
start_build "$@"
score="$source_file"
[[ -r "$SOUNDFONT" ]] || fail "the sound font $SOUNDFONT is missing (Debian package fluid-soundfont-gm)"

tunes="$(grep -c '^X:' "$score" || true)"
[[ "$tunes" -eq 1 ]] || fail "a score holds exactly one tune (one X: line), found $tunes"


# abc2midi reports most mistakes as warnings and still exits 0; a bar of the
# wrong length silently shifts one voice against the others, so every
# warning fails the build.
if ! log="$("$ABC2MIDI" "$score" -o "$work/score.mid" 2>&1)"; then
  fail "abc2midi failed: $log"
fi
problems="$(grep -E -i '^(error|warning)' <<< "$log" || true)"
[[ -z "$problems" ]] || fail "$(printf 'abc2midi reports:\n%s' "$problems")"
[[ -s "$work/score.mid" ]] || fail "abc2midi wrote no MIDI file"

# The loop is exactly as long as the music (the end of the last track, which
# abc2midi places a few ticks past the final bar line, rounded to the nearest
# sixteenth note), whatever the instruments still ring after it.
"$MFTEXT" "$work/score.mid" > "$work/events.txt" 2>&1 || fail "cannot read back the MIDI file"
loop="$(awk '
  /^Header/ { for (i = 1; i <= NF; i++) if ($i ~ /^division=/) { split($i, d, "="); div = d[2] } }
  /Tempo, microseconds-per-MIDI-quarter-note=/ {
    split($1, t, "="); split($NF, u, "="); n++; tick[n] = t[2] + 0; usec[n] = u[2] + 0
  }
  /end of track/ { split($1, t, "="); if (t[2] + 0 > end) end = t[2] + 0 }
  /Note on/ && !/vol=0/ { notes++ }
  END {
    if (!div) exit 2
    if (!notes) exit 3
    step = div / 4; end = int(end / step + 0.5) * step
    # tracks list their own tempo changes, so put them in tick order; before
    # the first one MIDI plays at 120 bpm
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && tick[j - 1] > tick[j]; j--) {
        swap = tick[j]; tick[j] = tick[j - 1]; tick[j - 1] = swap
        swap = usec[j]; usec[j] = usec[j - 1]; usec[j - 1] = swap
      }
    secs = 0; at = 0; cur = 500000
    for (i = 1; i <= n && tick[i] < end; i++) { secs += (tick[i] - at) * cur / div / 1e6; at = tick[i]; cur = usec[i] }
    secs += (end - at) * cur / div / 1e6
    printf "%.6f", secs
  }' "$work/events.txt")" || {
  [[ $? -eq 3 ]] && fail "the score plays no notes"
  fail "cannot work out the length of the music from its MIDI file"
}

# 48 kHz is the game's mixing rate, so tracks load without resampling.
if ! log="$("$FLUIDSYNTH" -ni -q -F "$work/raw.wav" -T wav -O float -r 48000 -g 0.3 \
            "$SOUNDFONT" "$work/score.mid" 2>&1)"; then
  fail "fluidsynth failed: $log"
fi
# A program the sound font lacks is silently swapped for another one.
problems="$(grep -E -i 'warning|error' <<< "$log" || true)"
[[ -z "$problems" ]] || fail "$(printf 'fluidsynth reports:\n%s' "$problems")"
[[ -s "$work/raw.wav" ]] || fail "fluidsynth rendered nothing"

run_sox() { run_sox_at "rendering the music" "$@"; }

total="$("$SOX" --i -D "$work/raw.wav" 2>/dev/null)"
if awk -v t="$total" -v l="$loop" 'BEGIN { exit !(t > l + 0.001) }'; then
  # What rings past the loop point is heard again at the start when the
  # track loops, so the first bar carries the last bar's release and reverb.
  run_sox "$work/raw.wav" "${float[@]}" "$work/head.wav" trim 0 "$loop"
  run_sox "$work/raw.wav" "${float[@]}" "$work/tail.wav" trim "$loop"
  run_sox -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "${float[@]}" "$work/loop.wav" trim 0 "$loop"
else
  run_sox "$work/raw.wav" "${float[@]}" "$work/loop.wav" pad 0 "$(awk -v t="$total" -v l="$loop" 'BEGIN { printf "%.6f", l - t }')" trim 0 "$loop"
fi

require_sound "$(peak_of "$work/loop.wav")" "the music renders silent: check the %%MIDI program and channel lines"

# Every track plays at the same loudness, the level the effects are balanced against: its RMS
# level is brought to MUSIC_RMS. The few drum hits that would then pass -2 dBFS are held by a
# compander fast enough (0.1 ms) to catch them; what still passes -1.5 dBFS (headroom for the
# lossy encoder) is taken off the whole track.
MUSIC_RMS=-18
run_sox "$work/loop.wav" "${float[@]}" "$work/quiet.wav" gain -n -20
rms="$("$SOX" "$work/quiet.wav" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')"
run_sox "$work/quiet.wav" "${float[@]}" "$work/level.wav" \
  gain "$(awk -v r="$rms" -v t="$MUSIC_RMS" 'BEGIN { printf "%.3f", t - r }')" \
  compand 0.0001,0.15 6:-70,-70,-5,-5,0,-2
trim="$(peak_of "$work/level.wav" | awk '{ db = 20 * log($1) / log(10); printf "%.3f", (db > -1.5 ? -1.5 - db : 0) }')"
run_sox "$work/level.wav" -e signed-integer -b 16 "$work/track.wav" gain "$trim"
title="$(sed -n 's/^T:[[:space:]]*//p' "$score" | head -n 1)"
if ! log="$("$OGGENC" -Q -q "${OGG_QUALITY:-5}" --serial 1 ${title:+--title "$title"} -o "$work/track.ogg" "$work/track.wav" 2>&1)"; then
  fail "oggenc failed: $log"
fi
mv -f "$work/track.ogg" "$out"
