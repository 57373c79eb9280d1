#!/usr/bin/env bash
# Sets up, builds the release, the sanitizer and the 32-bit Windows builds, and runs every
# test: the release and sanitizer builds' own (the timed libFuzzer runs are the sanitizer
# build's alone, ORVEX_FUZZ; the seed replays run in both), then the Windows build's under
# Wine, which take the release build's comparer and resources.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh default debug windows
ctest --preset default -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
ctest --preset windows -j "$(nproc)"
