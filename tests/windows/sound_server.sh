#!/usr/bin/env bash
# A PulseAudio daemon of the tests' own, in DIR: user mode, no configuration read, one
# null sink "orvex" whose monitor the tests record, clients on DIR/run/native. `start`
# replaces a daemon left over from an interrupted run; `stop` ends it through its pid file.
set -euo pipefail
action=${1:-}
dir=${2:?usage: $0 start|stop DIR}
export HOME=$dir/home PULSE_RUNTIME_PATH=$dir/run PULSE_STATE_PATH=$dir/state
export PULSE_SERVER=unix:$dir/run/native
unset DBUS_SESSION_BUS_ADDRESS

case "$action" in
  start)
    mkdir -p "$HOME" "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH"
    pulseaudio --kill 2>/dev/null || true
    pulseaudio --daemonize=yes --use-pid-file=yes -n --exit-idle-time=-1 \
      --log-target=file:"$dir/pulseaudio.log" \
      --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/run/native" \
      --load="module-null-sink sink_name=orvex rate=44100 channels=2"
    # The daemon has detached; it is ready once it answers.
    for _ in $(seq 100); do
      if pactl info >/dev/null 2>&1; then
        pactl list short sinks
        exit 0
      fi
      sleep 0.1
    done
    echo "the sound server did not answer; its log:" >&2
    cat "$dir/pulseaudio.log" >&2 || true
    exit 1
    ;;
  stop)
    pulseaudio --kill 2>/dev/null || true
    echo "sound server of $dir stopped"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
