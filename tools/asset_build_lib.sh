# SPDX-License-Identifier: GPL-3.0-or-later
# Steps the asset build scripts share; sourced, not run.
# A script sets `tool` (its name in messages) and calls `start_build "$@"`, which takes the
# source file and the output, checks them, and makes `work`, a scratch folder removed on exit.

SOX="${SOX:-sox}"

# Fails the build with a message naming the source file.
fail() { echo "$tool: $source_file: $*" >&2; exit 1; }

start_build() {
  if [[ $# -ne 2 ]]; then
    echo "usage: $tool SOURCE OUTPUT" >&2
    exit 2
  fi
  source_file="$1"
  out="$2"
  [[ -r "$source_file" ]] || fail "cannot read the file"
  mkdir -p "$(dirname "$out")"
  work="$(mktemp -d "${TMPDIR:-/tmp}/$tool.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
}

# Runs sox; a failure or clipping fails the build, `where` saying which step.
run_sox_at() {
  local where="$1"; shift
  local err
  if ! err="$("$SOX" -R "$@" 2>&1 >/dev/null)"; then
    fail "$where: sox failed: ${err:-no message}"
  fi
  if [[ "$err" == *clipped* ]]; then
    fail "$where: it clips, lower its gain ($(grep -m1 clipped <<< "$err"))"
  fi
}

# The peak absolute sample of a sound file, 0 to 1.
peak_of() {
  "$SOX" "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ { a = $3 } /^Minimum amplitude/ { b = -$3 } END { print (a > b ? a : b) + 0 }'
}

# Fails unless the peak level is above silence.
require_sound() {
  local level="$1"; shift
  awk -v l="$level" 'BEGIN { exit !(l > 0.001) }' || fail "$* (peak $level)"
}

# Intermediate files are floating point so that only the final write rounds.
float=(-e floating-point -b 32)
