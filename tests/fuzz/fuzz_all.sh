#!/bin/sh
# Runs every fuzz driver of a libFuzzer build (-DVESKARO_LIBFUZZER=ON) for
# MINUTES minutes each, one after the other, with libFuzzer's -fork across
# JOBS processes (default: every core), each on a working copy of its seed
# corpus; then says the executions each reached.  With MERGE=1 the corpus a
# driver grew is minimised (-merge=1) back into its seed folder.
#
#   tests/fuzz/fuzz_all.sh BUILD_DIR MINUTES [DRIVER...]
#   JOBS=3 OUT=/tmp/fuzz-out MERGE=1 tests/fuzz/fuzz_all.sh build-fuzz 60 fuzz_vehicle_parse
#
# Several drivers can run at once: one call a driver, each with its own OUT.
#
# Without DRIVER arguments every driver runs.  Findings (crash-*, timeout-*,
# leak-*) and the logs are left in OUT (default ./fuzz-out).
set -eu

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR MINUTES [DRIVER...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
minutes=$2
shift 2
src=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}
out=${OUT:-$PWD/fuzz-out}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The drivers lay out their working directories under TMPDIR: in memory
# where the machine has it, so that a file written and read back costs no
# disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

# The driver, its seed folders (the first one the one a merge writes back
# into) and its own options.
seeds() {
  case $1 in
    fuzz_deck) echo "corpus" ;;
    fuzz_workfile) echo "corpus_workfile" ;;
    fuzz_picture) echo "corpus/picture" ;;
    fuzz_script) echo "corpus/script" ;;
    fuzz_scene_parse) echo "corpus_scene_parse corpus/script" ;;
    fuzz_vehicle) echo "corpus_vehicle" ;;
    fuzz_vehicle_parse) echo "corpus_vehicle_parse corpus_vehicle" ;;
    fuzz_report) echo "corpus_report" ;;
    fuzz_report_expand) echo "corpus_report_expand corpus_report" ;;
    fuzz_envelopes) echo "corpus_envelopes" ;;
    *) return 1 ;;
  esac
}
options() {
  case $1 in
    fuzz_report) echo "-max_len=65536 -timeout=20" ;;
    # The expansion alone: short templates run many times faster, and the
    # whole shipped one is in the smoke run.
    fuzz_report_expand) echo "-max_len=4096 -timeout=20" ;;
    fuzz_script) echo "-timeout=90" ;;
    # A declaration may take up to 10 MB (10,000 texts of 1,000
    # characters): short inputs keep the sum within the memory limit.
    fuzz_scene_parse) echo "-max_len=1024 -timeout=20" ;;
    fuzz_picture) echo "-timeout=10" ;;
    *) echo "-timeout=20" ;;
  esac
}

drivers=${*:-"fuzz_vehicle_parse fuzz_report_expand fuzz_scene_parse fuzz_envelopes fuzz_picture fuzz_workfile fuzz_deck fuzz_vehicle fuzz_report fuzz_script"}
for d in $drivers; do
  exe=$build/bin/$d
  [ -x "$exe" ] || { echo "fuzz_all: $exe is not built" >&2; exit 2; }
  folders=$(seeds "$d") || { echo "fuzz_all: no seed corpus known for $d" >&2; exit 2; }
  work=$out/$d-corpus
  mkdir -p "$work" "$out/$d-findings"
  for f in $folders; do
    # The work file driver starts from the shipped jobs too.
    if [ "$f" = corpus_workfile ]; then
      cp "$src"/../../data/Default_Design_Data_*.def "$work"/
    fi
    if [ -d "$src/$f" ]; then
      find "$src/$f" -maxdepth 1 -type f -exec cp {} "$work"/ \;
    fi
  done
  echo "fuzz_all: $d for $minutes min on $jobs processes" >&2
  # shellcheck disable=SC2046
  (cd "$out/$d-findings" && "$exe" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time=$((minutes * 60)) $(options "$d") "$work" >"$out/$d.log" 2>&1) || true
  if [ "${MERGE:-0}" = 1 ]; then
    first=$(echo "$folders" | cut -d' ' -f1)
    merged=$out/$d-merged
    rm -rf "$merged"
    mkdir -p "$merged"
    (cd "$out/$d-findings" && "$exe" -merge=1 $(options "$d") "$merged" "$work" >"$out/$d-merge.log" 2>&1) || true
    mkdir -p "$src/$first"
    cp "$merged"/* "$src/$first"/ 2>/dev/null || true
  fi
done

# The executions each driver reached: the last "#N" libFuzzer printed.
for d in $drivers; do
  n=$(grep -o '^#[0-9]*' "$out/$d.log" 2>/dev/null | tail -n 1 | tr -d '#')
  echo "$d ${n:-0} executions, findings: $(ls "$out/$d-findings" | grep -c -E '^(crash|timeout|leak|oom)-' || true)"
done
