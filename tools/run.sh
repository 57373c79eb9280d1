#!/usr/bin/env bash
# Sets up, builds, and starts the live cockpit on the default panel: it prints the address
# to open in a browser and runs until Ctrl+C. Extra arguments go to `orvex-panel serve`
# (--port, --bind, --sim).
#
# `tools/run.sh snapshots` instead renders the default cockpit in flight (320 kt indicated,
# Mach 0.92 at 700 mbar) to PNG files, day and night, and says where they are.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh default
if [ "${1:-}" = snapshots ]; then
  mkdir -p build/snapshots
  flight=(--set 61=320 --set 64=18842 --set 348=11200   # air data
          --set 24=0x1095 --set 27=0x0800                   # NAV1 110.95, NAV2 108.00
          --click Window00:Radios_Toggle:9:9                # the radio stack opened
          --updates 2 --scale 3)
  build/release/bin/orvex-panel render --panel panels/default/panel.cfg "${flight[@]}" \
    --out build/snapshots/default-panel.png >/dev/null
  build/release/bin/orvex-panel render --panel panels/default/panel.cfg "${flight[@]}" --night \
    --out build/snapshots/default-panel-night.png >/dev/null
  echo "The default cockpit: $(pwd)/build/snapshots/default-panel.png"
  echo "At night:            $(pwd)/build/snapshots/default-panel-night.png"
  exit 0
fi
exec build/release/bin/orvex-panel serve --panel panels/default/panel.cfg "$@"
