#!/usr/bin/env bash
# Sets up, builds, and starts the live cockpit on the default panel: it prints the address
# to open in a browser and runs until Ctrl+C. Extra arguments go to `orvex-panel serve`
# (--port, --bind, --sim).
#
# `tools/run.sh snapshots` instead renders the default cockpit in flight (two minutes into
# the built-in flight, climbing through 30,000 ft) to PNG files, day and night, and says
# where they are.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh default
if [ "${1:-}" = snapshots ]; then
  mkdir -p build/snapshots
  flight=(--sim builtin --seconds 120                     # the built-in flight's climb
          --click Window00:Radios_Toggle:9:9                # the radio stack opened
          --scale 3)
  build/release/bin/orvex-panel render --panel panels/default/panel.cfg "${flight[@]}" \
    --out build/snapshots/default-panel.png >/dev/null
  build/release/bin/orvex-panel render --panel panels/default/panel.cfg "${flight[@]}" --night \
    --out build/snapshots/default-panel-night.png >/dev/null
  echo "The default cockpit: $(pwd)/build/snapshots/default-panel.png"
  echo "At night:            $(pwd)/build/snapshots/default-panel-night.png"
  exit 0
fi
exec build/release/bin/orvex-panel serve --panel panels/default/panel.cfg "$@"
