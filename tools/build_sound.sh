#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one sound effect from its text recipe (format: docs/sound.md).
#   build_sound.sh RECIPE.sfx OUT.wav
# Recipe words go to sox as separate arguments and never through a shell, so a
# recipe can only ever name sox effects, and only those that read or write no
# files.
set -euo pipefail

tool=build_sound
source "$(dirname "$0")/asset_build_lib.sh"
start_build "$@"
recipe="$source_file"

# Every effect this sox knows, so that a disallowed one is caught wherever it
# hides in a line, plus the chain separators that would open further outputs.
known_effects=" $("$SOX" -h 2>&1 | sed -n 's/^EFFECTS://p' | tr -d '+#') newfile restart : "
[[ "$known_effects" == *" synth "* ]] || fail "cannot read the list of effects from '$SOX -h'"
allowed_effects=" allpass band bandpass bandreject bass bend biquad chorus compand
  contrast dcshift delay echo echos equalizer fade flanger gain highpass lowpass norm
  overdrive pad phaser pitch repeat reverb reverse sinc speed synth tempo treble
  tremolo trim vol "
allowed_effects="${allowed_effects//$'\n'/ }"
is_known()   { [[ "$known_effects" == *" $1 "* ]]; }
is_allowed() { [[ "$allowed_effects" == *" $1 "* ]]; }
is_number()  { [[ "$1" =~ ^-?[0-9]+([.][0-9]+)?$ ]]; }

# Checks one effect chain; prints nothing, fails naming the line.
check_chain() {
  local where="$1"; shift
  [[ $# -gt 0 ]] || fail "$where: no effects given"
  is_known "$1" || fail "$where: '$1' is not a sox effect (a chain starts with one)"
  local word
  for word in "$@"; do
    [[ "$word" =~ ^[A-Za-z0-9.:+/%_,=-]+$ ]] || fail "$where: unexpected characters in '$word'"
    if is_known "$word" && ! is_allowed "$word"; then
      fail "$where: the effect '$word' is not allowed in recipes"
    fi
  done
}

rate=48000
peak=-1
loop=""
parts=()        # each entry: line number, then the words, joined by \x1f
master=()
master_line=""

lineno=0
pending=""
pending_start=0
while IFS= read -r raw || [[ -n "$raw" ]]; do
  lineno=$((lineno + 1))
  raw="${raw%$'\r'}"
  text="${raw%%#*}"
  if [[ -z "$pending" ]]; then pending_start=$lineno; fi
  # A trailing backslash continues a long layer on the next line.
  if [[ "$text" =~ ^(.*)[\\][[:space:]]*$ ]]; then
    pending+="${BASH_REMATCH[1]} "
    continue
  fi
  text="$pending$text"
  pending=""
  read -r -a words <<< "$text" || true
  [[ ${#words[@]} -gt 0 ]] || continue
  where="line $pending_start"
  key="${words[0]}"
  args=("${words[@]:1}")
  case "$key" in
    part)
      check_chain "$where" "${args[@]}"
      joined="$pending_start"
      for word in "${args[@]}"; do joined+=$'\x1f'"$word"; done
      parts+=("$joined")
      ;;
    master)
      [[ -z "$master_line" ]] || fail "$where: a second 'master' line (the first is on line $master_line)"
      check_chain "$where" "${args[@]}"
      master=("${args[@]}")
      master_line=$pending_start
      ;;
    rate)
      [[ ${#args[@]} -eq 1 && ( "${args[0]}" == 44100 || "${args[0]}" == 48000 ) ]] \
        || fail "$where: 'rate' takes 44100 or 48000"
      rate="${args[0]}"
      ;;
    peak)
      if ! { [[ ${#args[@]} -eq 1 ]] && is_number "${args[0]}"; }; then
        fail "$where: 'peak' takes one level in dBFS, such as -1"
      fi
      awk -v p="${args[0]}" 'BEGIN { exit !(p <= 0 && p >= -30) }' \
        || fail "$where: 'peak' must lie between -30 and 0 dBFS"
      peak="${args[0]}"
      ;;
    loop)
      if ! { [[ ${#args[@]} -eq 1 ]] && is_number "${args[0]}" &&
             awk -v x="${args[0]}" 'BEGIN { exit !(x > 0) }'; }; then
        fail "$where: 'loop' takes the crossfade length in seconds, such as 0.2"
      fi
      loop="${args[0]}"
      ;;
    *)
      fail "$where: unknown keyword '$key' (expected part, master, rate, peak or loop)"
      ;;
  esac
done < "$recipe"
[[ -z "$pending" ]] || fail "the last line ends with a continuation backslash"
[[ ${#parts[@]} -gt 0 ]] || fail "no 'part' line: nothing to make the sound from"

run_sox() { run_sox_at "$@"; }

inputs=()
n=0
for entry in "${parts[@]}"; do
  IFS=$'\x1f' read -r -a words <<< "$entry"
  n=$((n + 1))
  run_sox "line ${words[0]}" -r "$rate" -c 1 -n "${float[@]}" "$work/part$n.wav" "${words[@]:1}"
  # A layer that is silent or a flat level is a recipe mistake; sox's '/'
  # sweep, for one, yields a constant for every wave but the sine.
  "$SOX" "$work/part$n.wav" -n stat 2>&1 | awk '
    /^Maximum amplitude/ { hi = $3 } /^Minimum amplitude/ { lo = $3 }
    /^RMS +delta/ { d = $3 }
    END { exit !(hi - lo > 0.0002 && d > 0.000001) }' \
    || fail "line ${words[0]}: this layer is silent or a flat level (for sweeps of waves other than sine use '-' or ':', not '/')"
  inputs+=("$work/part$n.wav")
done

mix="$work/mix.wav"
if [[ $n -eq 1 ]]; then
  cp "${inputs[0]}" "$mix"
else
  # sox scales each layer by 1/n when mixing; the final normalisation puts the
  # level back, so layers keep the balance their gains give them.
  run_sox "mixing the parts" -m "${inputs[@]}" "${float[@]}" "$mix"
fi

if [[ ${#master[@]} -gt 0 ]]; then
  run_sox "line $master_line" "$mix" "${float[@]}" "$work/master.wav" "${master[@]}"
  mix="$work/master.wav"
fi

if [[ -n "$loop" ]]; then
  # The extra stretch past the loop point is faded over the start, so the
  # sound's end runs on into its beginning without a click.
  total="$("$SOX" --i -D "$mix")"
  body="$(awk -v t="$total" -v x="$loop" 'BEGIN { if (t > 2 * x) printf "%.6f", t - x }')"
  [[ -n "$body" ]] || fail "'loop $loop' needs a sound longer than twice the crossfade (it is ${total} s)"
  run_sox "looping" "$mix" "${float[@]}" "$work/head.wav" trim 0 "$body" fade q "$loop"
  run_sox "looping" "$mix" "${float[@]}" "$work/tail.wav" trim "$body" fade q 0 "$loop" "$loop"
  run_sox "looping" -m -v 0.5 "$work/head.wav" -v 0.5 "$work/tail.wav" "${float[@]}" "$work/loop.wav"
  mix="$work/loop.wav"
fi

require_sound "$(peak_of "$mix")" "the sound is silent"

finish=(gain -n "$peak")
if [[ -z "$loop" ]]; then
  # A one-shot always ends on silence, so a cut-off reverb or filter tail
  # never clicks when the channel stops.
  total="$("$SOX" --i -D "$mix")"
  finish+=(fade t 0 "$total" "$(awk -v t="$total" 'BEGIN { printf "%.6f", (t < 0.04 ? t / 8 : 0.005) }')")
fi
run_sox "writing $out" "$mix" -e signed-integer -b 16 "$work/out.wav" "${finish[@]}"
mv -f "$work/out.wav" "$out"
