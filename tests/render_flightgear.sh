#!/usr/bin/env bash
# render --sim flightgear:PORT draws FlightGear's aircraft: tools/flightgear_send.sh plays
# FlightGear to the port while render waits for its packets, and render says how many it
# took. A port in use (another test's, another program's) is left for the next one tried.
#   tests/render_flightgear.sh ORVEX_PANEL SOURCE_DIR WORK_DIR
set -euo pipefail
panel=$1
source_dir=$2
work=$3
mkdir -p "$work"
png=$work/flightgear.png
rm -f "$png"

for attempt in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 40000))
  "$panel" render --panel "$source_dir/panels/default/panel.cfg" --window 'Main Panel' \
    --sim "flightgear:$port" --updates 4 --out "$png" >"$work/out" 2>"$work/err" &
  render=$!
  "$source_dir/tools/flightgear_send.sh" "$port" \
    "$source_dir/examples/flightgear_climbing_turn.line" 50 20 &
  sender=$!
  status=0
  wait "$render" || status=$?
  kill "$sender" 2>/dev/null || true
  wait "$sender" 2>/dev/null || true
  grep -q 'cannot listen on UDP' "$work/err" && continue
  break
done

fail() {
  echo "$1" >&2
  echo "--- standard output" >&2; cat "$work/out" >&2
  echo "--- standard error" >&2; cat "$work/err" >&2
  exit 1
}
((status == 0)) || fail "render exited with $status"
[ "$(cat "$work/out")" = "$png" ] || fail "render did not name its picture"
grep -Eq "^orvex-panel: FlightGear on 127\.0\.0\.1:$port: [1-9][0-9]* taken$" "$work/err" ||
  fail "render did not say what it took from FlightGear"
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG drawn"
echo "render drew FlightGear's aircraft from 127.0.0.1:$port"
