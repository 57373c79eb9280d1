#!/usr/bin/env bash
# tools/flightgear.sh without FlightGear: a stand-in fgfs that writes down its options and
# ends after a moment. The script picks the single-engine jet among installed aircraft (a
# twin jet and a piston aircraft beside it), falls back to the Cessna with a note when no
# jet is there, hands FlightGear our protocol folder and both ports, and when FlightGear
# ends, stops the cockpit too.
#   tests/flightgear/flightgear_script_test.sh ORVEX_PANEL SOURCE_DIR WORK_DIR
set -euo pipefail
panel=$1
source_dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

aircraft() {  # DIR NAME ENGINE_TAG ENGINES
  mkdir -p "$1/$2/Engines"
  echo '<PropertyList/>' >"$1/$2/$2-set.xml"
  { echo '<fdm_config><propulsion>'
    for ((i = 0; i < $4; i++)); do echo '<engine file="e"/>'; done
    echo '</propulsion></fdm_config>'; } >"$1/$2/$2.xml"
  echo "<$3 name=\"e\"/>" >"$1/$2/Engines/e.xml"
}
aircraft "$work/root/Aircraft" c172p piston_engine 1
aircraft "$work/hangar" F-15 turbine_engine 2
aircraft "$work/hangar" A-4F turbine_engine 1
aircraft "$work/hangar" pa28 piston_engine 1

cat >"$work/fgfs" <<FAKE
#!/usr/bin/env bash
printf '%s\n' "\$@" >"$work/fgfs.args"
sleep 1
FAKE
chmod +x "$work/fgfs"
run() {
  FGFS=$work/fgfs ORVEX_PANEL=$panel FG_ROOT=$work/root FG_HOME=$work/home \
    "$source_dir/tools/flightgear.sh" "$@"
}

FG_AIRCRAFT=$work/hangar run --dry-run >"$work/dry" 2>"$work/dry.err"
grep -q 'aircraft: A-4F (a jet among the installed aircraft)' "$work/dry.err" ||
  fail "the single-engine jet was not picked: $(cat "$work/dry.err")"
grep -q -- "--sim flightgear:5505,5506" "$work/dry" || fail "serve lacks both ports"
grep -q -- "--data=$source_dir/flightgear " "$work/dry" || fail "no protocol folder for FlightGear"
grep -q -- "--generic=socket,out,20,127.0.0.1,5505,udp,orvex " "$work/dry" || fail "no output"
grep -q -- "--generic=socket,in,20,127.0.0.1,5506,udp,orvex-input " "$work/dry" || fail "no input"
[ -f "$source_dir/flightgear/Protocol/orvex-input.xml" ] || fail "the folder has no Protocol/"

FG_AIRCRAFT= run --dry-run --headless --aircraft ufo >"$work/dry" 2>"$work/dry.err"
grep -q "^xvfb-run -a -s '-screen 0 1024x768x24' dbus-run-session $work/fgfs --aircraft=ufo " \
  "$work/dry" || fail "headless is not in xvfb-run and dbus-run-session: $(cat "$work/dry")"
grep -q -- "--prop:/sim/rendering/shaders/quality-level=0" "$work/dry" || fail "rendering not turned down"
FG_AIRCRAFT= run --dry-run >/dev/null 2>"$work/dry.err"
grep -q 'aircraft: c172p (no jet is installed' "$work/dry.err" || fail "no note without a jet"

# A real run: FlightGear (the stand-in) ends after a second, and the cockpit with it.
for attempt in 1 2 3 4 5; do
  base=$((20000 + RANDOM % 30000))
  FG_AIRCRAFT=$work/hangar run --feed-port "$base" --send-port $((base + 1)) \
    --http-port $((base + 2)) -- --in-air >"$work/out" 2>"$work/err" &
  script=$!
  status=0
  timeout 30 tail --pid=$script -f /dev/null || fail "the script did not end when FlightGear did"
  wait "$script" || status=$?
  grep -q 'cannot listen\|did not start' "$work/err" && continue
  break
done
grep -q "the live cockpit is at http://127.0.0.1:$((base + 2))/" "$work/out" ||
  fail "the cockpit did not start: $(cat "$work/out" "$work/err")"
grep -qx -- "--in-air" "$work/fgfs.args" || fail "options after -- were not passed to fgfs"
grep -qx -- "--aircraft=A-4F" "$work/fgfs.args" || fail "fgfs did not get the jet"
! pgrep -f -- "--port $((base + 2)) --sim flightgear:$base" >/dev/null ||
  fail "the cockpit was left running"
echo "tools/flightgear.sh picked A-4F, started both and stopped the cockpit with FlightGear"
