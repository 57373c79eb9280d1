#!/usr/bin/env bash
# Sets up, builds, and runs the bench on the example script: the three speed dials
# reacting to a climb, a dive through Mach 1 and a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh default
exec build/release/bin/orvex-panel script examples/speed_dials.script
