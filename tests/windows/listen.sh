#!/usr/bin/env bash
# Runs a bench script on the Windows host under Wine while the test's sound server
# records its null sink, and says whether the script's clicks were heard.
#
#   listen.sh PANEL CAPTURE_LEVEL WAVE WORK_DIR SCRIPT EXPECTED heard|silent
#
# SCRIPT's lines before the line "# listen" set up (placing sound gauges opens their
# DirectSound devices: a stream of the panel's on the server); the lines after it click.
# heard: the recording holds WAVE's sound after the moment of the click, and nothing as
# loud before it. silent: a second of recording after the click stays quiet. Then the
# bench's output must agree with EXPECTED (through the bench comparer, COMPARE in the
# environment) and its exit status be 0.
#
# The bench reads its script from standard input and ends with it: the script is fed
# through a pipe that stays open until the recording shows what is expected, so that
# DirectSound has the time to play. Every wait is for something the test observes, with
# a bound that only a failure reaches.
set -euo pipefail
panel=$1 capture_level=$2 wave=$3 dir=$4 script=$5 expected=$6 expect=$7
: "${COMPARE:?the bench comparer}"
rate_hz=22050
silence_recorded_bytes=$((rate_hz * 2))  # one second of 16-bit samples
wait_bound_s=30

rm -rf "$dir"
mkdir -p "$dir"
capture=$dir/capture.raw
started=()
stop_started() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_started EXIT

fail() {
  echo "listen: $*" >&2
  for file in errors.txt output.txt; do
    if [ -s "$dir/$file" ]; then
      echo "--- $file" >&2
      cat "$dir/$file" >&2
    fi
  done
  exit 1
}

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds, for at most wait_bound_s.
wait_for() {
  local what=$1
  shift
  local tries=$((wait_bound_s * 10))
  until "$@"; do
    tries=$((tries - 1))
    ((tries > 0)) || fail "no $what within ${wait_bound_s} s"
    sleep 0.1
  done
}

capture_bytes() { stat -c %s "$capture"; }
recorded_since() { (($(capture_bytes) >= $1 + $2)); }
level() {
  "$capture_level" --wave "$wave" --rate $rate_hz --after "$clicked_at" --expect "$expect" \
    "$capture"
}

grep -qx '# listen' "$script" || fail "$script has no line '# listen'"
setup=$(sed '/^# listen$/,$d' "$script")
clicks=$(sed '1,/^# listen$/d' "$script")

parec -d orvex.monitor --raw --format=s16le --rate=$rate_hz --channels=1 >"$capture" &
started+=($!)

mkfifo "$dir/script"
"$panel" script <"$dir/script" >"$dir/output.txt" 2>"$dir/errors.txt" &
panel_pid=$!
started+=($panel_pid)
exec 3>"$dir/script"

printf '%s\n' "$setup" >&3
panel_stream() { pactl list short sink-inputs | grep -q .; }
wait_for "sound stream of the panel on the server" panel_stream
# The stream has run for a tenth of a second, so that a click does not fall into its start.
opened_at=$(capture_bytes)
wait_for "sound from the server after the stream opened" \
  recorded_since "$opened_at" $((rate_hz / 5))

clicked_at=$(capture_bytes)
printf '%s\n' "$clicks" >&3
if [ "$expect" = heard ]; then
  wait_for "click in the recording" level >/dev/null
else
  wait_for "second of recording after the click" \
    recorded_since "$clicked_at" $silence_recorded_bytes
fi

# Done: the bench ends with its input.
exec 3>&-
status=0
wait "$panel_pid" || status=$?
((status == 0)) || fail "the panel exited with status $status"
level || fail "the recording is not $expect after the click"
"$COMPARE" "$expected" "$dir/output.txt" >&2 || fail "the bench's output differs from $expected"
echo "clicked $((clicked_at / 2)) samples into the recording: $expect as expected"
