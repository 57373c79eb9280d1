#!/usr/bin/env bash
# Plays FlightGear for the cockpit without FlightGear: sends a line of the orvex protocol
# (flightgear/Protocol/orvex.xml) to 127.0.0.1:PORT, RATE times a second (default 20), for SECONDS
# (default: until stopped), its elapsed time (the first field) moved on with each send so
# that the host takes every one. The line is the first line of LINE_FILE, or standard input.
#
#   tools/flightgear_send.sh PORT [LINE_FILE] [RATE] [SECONDS]
set -euo pipefail

usage() {
  echo "usage: $0 PORT [LINE_FILE] [RATE] [SECONDS]" >&2
  exit 2
}
(($# >= 1 && $# <= 4)) || usage
port=$1
[[ $port =~ ^[0-9]+$ ]] && ((port >= 1 && port <= 65535)) || usage
rate=${3:-20}
[[ $rate =~ ^[1-9][0-9]*$ ]] && ((rate <= 1000)) || usage
seconds=${4:-0}
[[ $seconds =~ ^[0-9]+$ ]] || usage
IFS= read -r line <"${2:-/dev/stdin}" || [ -n "$line" ] || { echo "no line to send" >&2; exit 2; }
line=${line%$'\r'}
IFS=, read -r -a fields <<<"$line"
[ "${fields[0]}" = ORVEX1 ] && ((${#fields[@]} > 2)) || { echo "not a line of ORVEX1" >&2; exit 2; }

# Time in milliseconds from the line's own, so that the first packet sent carries it.
start_ms=$(awk -v t="${fields[1]}" 'BEGIN { printf "%d", t * 1000 }')
step_ms=$((1000 / rate))
pause=$(awk -v r="$rate" 'BEGIN { printf "%.3f", 1 / r }')
sent=0
exec 3>/dev/udp/127.0.0.1/"$port"
while ((seconds == 0 || sent < seconds * rate)); do
  t=$((start_ms + sent * step_ms))
  fields[1]=$(printf '%d.%03d' $((t / 1000)) $((t % 1000)))
  # Nobody listening yet (or any more) refuses a send: the next one tries again.
  (IFS=,; printf '%s\n' "${fields[*]}") >&3 2>/dev/null || true
  sent=$((sent + 1))
  sleep "$pause"
done
