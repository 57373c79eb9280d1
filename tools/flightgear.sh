#!/usr/bin/env bash
# Flies FlightGear from our cockpit: starts the live cockpit on FlightGear's feed and
# FlightGear with our two generic-protocol files (its state to the cockpit, the pilot's
# actions back), and stops both when either ends or on Ctrl+C.
#
#   tools/flightgear.sh [--headless] [--aircraft NAME] [--airport ICAO] [--panel FILE]
#                       [--feed-port N] [--send-port N] [--http-port N] [--dry-run]
#                       [-- FGFS_OPTION...]
#
# --headless   FlightGear in a virtual X display (xvfb-run) with its own D-Bus session,
#              its rendering turned down so that a machine without a GPU keeps it up
# --aircraft   FlightGear's aircraft (default: a jet among the installed aircraft, else
#              FlightGear's Cessna 172)
# --airport    where it starts (default KSFO, which Debian's scenery covers)
# --dry-run    prints the two commands and the aircraft chosen, starts nothing
# FlightGear is found as $FGFS, fgfs on the PATH, or /usr/games/fgfs (Debian); the cockpit
# as $ORVEX_PANEL, the build's build/release/bin/orvex-panel, or the installed one beside
# this script. The protocol files are handed to FlightGear with its --data option (a data
# folder whose Protocol/ it searches): nothing is copied, no root is needed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
headless=0
aircraft=
airport=KSFO
panel=
feed_port=5505
send_port=5506
http_port=8077
dry_run=0
fgfs_extra=()

usage() { sed -n '5,10p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
while (($#)); do
  case $1 in
    --headless) headless=1 ;;
    --aircraft) aircraft=${2:?--aircraft takes a name}; shift ;;
    --airport) airport=${2:?--airport takes an ICAO code}; shift ;;
    --panel) panel=${2:?--panel takes a file}; shift ;;
    --feed-port) feed_port=${2:?--feed-port takes a port}; shift ;;
    --send-port) send_port=${2:?--send-port takes a port}; shift ;;
    --http-port) http_port=${2:?--http-port takes a port}; shift ;;
    --dry-run) dry_run=1 ;;
    --) shift; fgfs_extra=("$@"); break ;;
    -h|--help) usage ;;
    *) echo "flightgear.sh: unknown option '$1'" >&2; usage ;;
  esac
  shift
done

say() { echo "flightgear.sh: $*" >&2; }
die() { say "$*"; exit 1; }

# ---- the programs and files ----------------------------------------------------------------
fgfs=${FGFS:-$(command -v fgfs || true)}
[ -n "$fgfs" ] || { [ -x /usr/games/fgfs ] && fgfs=/usr/games/fgfs; }
[ -n "$fgfs" ] && [ -x "$fgfs" ] ||
  die "no fgfs found (Debian: apt-get install flightgear; or set FGFS=/path/to/fgfs)"

if [ -n "${ORVEX_PANEL:-}" ]; then
  panel_bin=$ORVEX_PANEL
elif [ -x "$top/build/release/bin/orvex-panel" ]; then
  panel_bin=$top/build/release/bin/orvex-panel
elif [ -x "$here/orvex-panel" ]; then
  panel_bin=$here/orvex-panel
else
  die "no orvex-panel found: build it (cmake --preset default && cmake --build --preset default) or set ORVEX_PANEL"
fi
# The folder whose Protocol/ holds orvex.xml and orvex-input.xml: the repository's, or the
# installed share/orvex/flightgear.
for data in "$top/flightgear" "$top/share/orvex/flightgear"; do
  [ -f "$data/Protocol/orvex.xml" ] && [ -f "$data/Protocol/orvex-input.xml" ] && break
  data=
done
[ -n "$data" ] || die "no Protocol/orvex.xml and orvex-input.xml beside this script"
data=$(cd "$data" && pwd)
if [ -z "$panel" ]; then
  for panel in "$top/panels/default/panel.cfg" "$top/share/orvex/panels/default/panel.cfg"; do
    [ -f "$panel" ] && break
  done
fi
[ -f "$panel" ] || die "no panel file '$panel'"

# ---- an aircraft: a jet when one is installed ---------------------------------------------
fg_root=${FG_ROOT:-/usr/share/games/flightgear}
fg_home=${FG_HOME:-$HOME/.fgfs}
# Where FlightGear finds aircraft: its own, $FG_AIRCRAFT, and those installed from its
# catalogues into FG_HOME.
aircraft_dirs=("$fg_root/Aircraft")
IFS=: read -r -a extra_dirs <<<"${FG_AIRCRAFT:-}"
aircraft_dirs+=("${extra_dirs[@]}" "$fg_home/Aircraft")
for catalogue in "$fg_home"/Aircraft/*/Aircraft; do aircraft_dirs+=("$catalogue"); done

# A jet's flight model names a turbine (JSBSim's <turbine_engine>, YASim's <jet>); one with a
# single engine suits this cockpit best.
jet_engines() {
  grep -r -l -s -E '<turbine_engine|<jet[[:space:]>]' --include='*.xml' "$1" 2>/dev/null | head -1 | grep -q . || return 1
  grep -r -h -s -o -E '<engine file=|<jet[[:space:]>]' --include='*.xml' "$1" 2>/dev/null | wc -l
}
pick_jet() {
  local best= best_engines=99 dir set name engines
  for dir in "${aircraft_dirs[@]}"; do
    [ -d "$dir" ] || continue
    for set in "$dir"/*/*-set.xml; do
      [ -f "$set" ] || continue
      name=$(basename "$set" -set.xml)
      engines=$(jet_engines "$(dirname "$set")") || continue
      ((engines >= 1)) || engines=1
      if ((engines < best_engines)); then best=$name; best_engines=$engines; fi
    done
  done
  [ -n "$best" ] && echo "$best"
}
if [ -z "$aircraft" ]; then
  if aircraft=$(pick_jet); then
    say "aircraft: $aircraft (a jet among the installed aircraft)"
  else
    aircraft=c172p
    say "aircraft: $aircraft (no jet is installed: a piston aircraft's engine lights the" \
        "cockpit's generator and oil lamps; install one, e.g. into $fg_home/Aircraft, or" \
        "name one with --aircraft)"
  fi
fi

# ---- the two commands ---------------------------------------------------------------------
serve=("$panel_bin" serve --panel "$panel" --port "$http_port"
       --sim "flightgear:$feed_port,$send_port")
fg=("$fgfs" --aircraft="$aircraft" --airport="$airport" --data="$data"
    "--generic=socket,out,20,127.0.0.1,$feed_port,udp,orvex"
    "--generic=socket,in,20,127.0.0.1,$send_port,udp,orvex-input"
    --disable-ai-traffic --disable-terrasync --disable-real-weather-fetch)
if ((headless)); then
  # No GPU: software rendering at a small size, the costly effects off; no sound device.
  fg=(xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session "${fg[@]}"
      --geometry=800x600 --disable-sound --disable-clouds --fog-fastest
      --disable-random-objects --disable-specular-highlight
      --prop:/sim/rendering/shaders/quality-level=0)
fi
fg+=("${fgfs_extra[@]}")

# A command as one would type it: words with blanks quoted.
show() {
  local word out=()
  for word; do [[ $word =~ [[:space:]] ]] && out+=("'$word'") || out+=("$word"); done
  echo "${out[*]}"
}
if ((dry_run)); then
  show "${serve[@]}"
  show "${fg[@]}"
  exit 0
fi
if ((headless)); then
  command -v xvfb-run >/dev/null && command -v dbus-run-session >/dev/null ||
    die "--headless needs xvfb-run and dbus-run-session (apt-get install xvfb dbus)"
fi

# ---- run both, stop both ------------------------------------------------------------------
# Each in a process group of its own, so that stopping one stops what it started (Xvfb,
# the D-Bus daemon) and nothing else.
pids=()
stop() {
  trap - INT TERM EXIT
  local pid
  for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop EXIT
trap 'exit 130' INT TERM

setsid "${serve[@]}" &
pids+=($!)
sleep 0.5
kill -0 "${pids[0]}" 2>/dev/null || die "the cockpit did not start (is port $http_port or UDP $feed_port taken?)"
say "FlightGear: $(show "${fg[@]}")"
setsid "${fg[@]}" &
pids+=($!)
say "flying; Ctrl+C stops both"
# Either ending ends the other.
wait -n "${pids[@]}" || true
