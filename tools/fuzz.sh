#!/usr/bin/env bash
# Runs every libFuzzer harness (or those named) for SECONDS each, all at once, then prints
# per harness the executions, the coverage libFuzzer reached (cov: edges, ft: features),
# the corpus and what it found. New inputs go to the build's corpus, so runs build on
# each other; crash inputs land in the build's tests/fuzz folder.
#
#   tools/fuzz.sh [--keep-going] SECONDS [HARNESS...]
#
# A harness stops at its first finding; with --keep-going each runs its whole time in
# libFuzzer's fork mode, setting findings aside as it goes (fork mode counts its coverage
# its own way: compare such figures only with each other).
#
# Uses the sanitizer build (build/debug, set up as tools/test.sh does when it is not
# there yet) or the build in ORVEX_FUZZ_BUILD_DIR, which must have ORVEX_FUZZ on.
# Exit status: 0 when no harness found anything, 1 when one did, 2 for a usage or build
# problem.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 [--keep-going] SECONDS [HARNESS...]" >&2
  exit 2
}
keep_going=()
if [ "${1:-}" = --keep-going ]; then
  keep_going=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  shift
fi
(($# >= 1)) || usage
[[ "$1" =~ ^[1-9][0-9]*$ ]] || usage
seconds=$1
shift
wanted=("$@")

build=${ORVEX_FUZZ_BUILD_DIR:-build/debug}
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ -n "${ORVEX_FUZZ_BUILD_DIR:-}" ]; then
    echo "$build is not a configured build" >&2
    exit 2
  fi
  tools/setup.sh debug
fi
# The harnesses and their seeds only: the rest of the build need not be in shape for this.
cmake --build "$build" --target orvex_libfuzzer_harnesses orvex_fuzz_seeds orvex_waves || {
  echo "building the harnesses in $build failed (is ORVEX_FUZZ on, and clang installed?)" >&2
  exit 2
}
manifest=$build/tests/fuzz/harnesses.tsv
[ -f "$manifest" ] || { echo "no $manifest: tests are off in $build" >&2; exit 2; }

logs=$build/tests/fuzz/logs
mkdir -p "$logs"
# Findings are the artifacts written from now on.
started=$logs/.started
touch "$started"
names=()
pids=()
prefixes=()
fuzzers=()
while IFS=$'\n' read -r line; do
  IFS=$'\t' read -r -a fields <<<"$line"
  name=${fields[0]}
  if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " == *" $name "* ]]; then
    continue
  fi
  fuzzer=${fields[1]}
  corpus=${fields[2]}
  artifacts=${fields[3]}
  read -r -a options <<<"${fields[4]}"
  seeds=("${fields[@]:5}")
  prefixes+=("$artifacts")
  fuzzers+=("$fuzzer")
  [ -x "$fuzzer" ] || { echo "no harness $fuzzer" >&2; exit 2; }
  mkdir -p "$corpus"
  # The harness's own folders (and fork mode's), kept only when something was found.
  scratch=$logs/scratch-$name
  rm -rf "$scratch"
  mkdir -p "$scratch"
  # Past its time a harness still finishes the input at hand and prints its figures;
  # timeout only ends one that has stopped answering.
  TMPDIR=$scratch timeout --kill-after=10 $((seconds + 120)) "$fuzzer" -max_total_time="$seconds" \
    "${keep_going[@]}" "${options[@]}" -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}" \
    >"$logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done <"$manifest"
((${#names[@]})) || { echo "no harness named ${wanted[*]}" >&2; exit 2; }
echo "running ${names[*]} for ${seconds} s each; logs in $logs"

found=0
printf '%-14s %12s %8s %8s %8s %14s  %s\n' harness executions exec/s cov ft corpus findings
for i in "${!names[@]}"; do
  name=${names[$i]}
  log=$logs/$name.log
  status=0
  wait "${pids[$i]}" || status=$?
  if ((${#keep_going[@]})); then
    # "#N: cov: C ft: F corp: K exec/s S oom/timeout/crash: ..."
    progress=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -1 || true)
    executions=$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<<"$progress")
    speed=$(sed -n 's/.* exec\/s \([0-9]*\).*/\1/p' <<<"$progress")
    corp=$(sed -n 's/.* corp: \([0-9]*\) .*/\1/p' <<<"$progress")
  else
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    progress=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
    corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$progress")
  fi
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$progress")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$progress")
  prefix=${prefixes[$i]}
  findings=$(find "$(dirname "$prefix")" -maxdepth 1 -type f -name "$(basename "$prefix")*" \
    -newer "$started" | sort | tr '\n' ' ')
  summary=$(grep -m1 -E '^SUMMARY: |^==[0-9]+==ERROR|property broken|deadly signal' "$log" || true)
  if [ -n "$findings" ] || ((status != 0)); then
    found=1
    [ -n "$findings" ] || findings="exit status $status"
  else
    findings=none
    rm -rf "$logs/scratch-$name"
  fi
  printf '%-14s %12s %8s %8s %8s %14s  %s\n' "$name" "${executions:-?}" "${speed:-?}" \
    "${cov:-?}" "${ft:-?}" "${corp:-?}" "$findings"
  [ -z "$summary" ] || printf '%14s %s\n' '' "$summary"
  if ((${#keep_going[@]})); then
    # Fork mode keeps the failures in its workers' logs: say what the first few are.
    for artifact in $(head -n 3 <<<"${findings// /$'\n'}"); do
      [ -f "$artifact" ] || continue
      what=$("${fuzzers[$i]}" "$artifact" 2>&1 |
        grep -m1 -E '^SUMMARY: |^==[0-9]+==ERROR|property broken|deadly signal' || true)
      printf '%14s %s: %s\n' '' "$(basename "$artifact")" "${what:-did not fail again}"
    done
  fi
done
exit $found
