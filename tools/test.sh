#!/usr/bin/env bash
# Sets up, builds the release and the sanitizer builds, and runs every test in both; the
# timed libFuzzer runs are the sanitizer build's alone (ORVEX_FUZZ), the seed replays run in both.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh default debug
ctest --preset default -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
