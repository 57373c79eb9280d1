#!/usr/bin/env bash
# The Wine prefix of the Windows build's tests: `start` makes it on first use (32-bit,
# drawing with Wine's null driver, sound through PulseAudio only, so that a machine's
# sound card never plays a test's click), then starts a persistent wineserver for it with
# Wine's services and desktop;
# `stop` ends that server and whatever still runs in the prefix. WINEPREFIX, WINESERVER
# and the rest come from the test's environment.
set -euo pipefail
: "${WINEPREFIX:?}" "${WINESERVER:?}"

case "${1:-}" in
  start)
    # Whatever an interrupted run left in the prefix goes first.
    "$WINESERVER" -k 2>/dev/null || true
    mkdir -p "$WINEPREFIX"
    # Wine's background processes (services, the desktop) inherit the standard streams of
    # the run that starts them and outlive it: never a test's, which would then not end.
    log=$WINEPREFIX/start.log
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "making the Wine prefix $WINEPREFIX"
      wineboot --init </dev/null >"$log" 2>&1
    fi
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >>"$log" 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f </dev/null >>"$log" 2>&1
    # The settings hold from a fresh server on: nothing started before them lives on.
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    # The first run starts the services and the desktop, here and not in a test.
    wine reg query 'HKCU\Software\Wine\Drivers' </dev/null >>"$log" 2>&1
    echo "Wine prefix $WINEPREFIX ready, wineserver running"
    ;;
  stop)
    "$WINESERVER" -k 2>/dev/null || true
    echo "wineserver of $WINEPREFIX stopped"
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
