#!/usr/bin/env bash
# Builds a GEDCOM fuzz target with clang and libFuzzer into build-fuzz/ and runs it (the picture
# target runs in fork mode: see fuzz/README.md).
# Usage: fuzz/run.sh TARGET SECONDS [JOBS [WORKERS]]   e.g. fuzz/run.sh gedcom_reader_fuzz 1800 4 2
# (TARGET gedcom_fuzz, gedcom_reader_fuzz or gedcom_pieces_fuzz; SECONDS per job; JOBS runs in
# all, WORKERS at once; a job that finds something ends early.)
# Needs clang and libclang-rt-14-dev (installed here when missing; they are not part of the
# normal build). Runs at the lowest priority; the corpus stays in build-fuzz/corpus/TARGET,
# findings (crash-*, timeout-*, oom-*) and logs in build-fuzz/findings/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?target}"
seconds="${2:?seconds}"
jobs="${3:-1}"
workers="${4:-$jobs}"

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update && $sudo apt-get install -y clang libclang-rt-14-dev
fi

if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF
fi
nice -n 19 cmake --build build-fuzz -j2 --target "$target"

corpus="build-fuzz/corpus/$target"
findings="build-fuzz/findings/$target"
mkdir -p "$corpus" "$findings"
case "$target" in
  gedcom_fuzz|gedcom_reader_fuzz|gedcom_pieces_fuzz) ;;
  *) echo "fuzz/run.sh runs gedcom_fuzz, gedcom_reader_fuzz or gedcom_pieces_fuzz; see fuzz/README.md for the others" >&2; exit 2 ;;
esac
seeds=(../shared/gedcom tests/data tests/data/tree tests/data/fuzz/gedcom)
existing=()
for s in "${seeds[@]}"; do [ -d "$s" ] && existing+=("$s"); done

cd "$findings"
# One OpenMP thread: the parallel loops' idle threads would otherwise spin on a busy machine and
# cost more than the input itself. The pieces target reads each input on several threads too:
# three, so that the pieces are taken in more orders than two threads give. Its inputs stay
# within 64 KB, room for 16 pieces of its largest size: longer ones reach no more of the pieces,
# cost more to read in proportion, and fill the corpus.
export OMP_NUM_THREADS=1
options=()
if [ "$target" = gedcom_pieces_fuzz ]; then
  export OMP_NUM_THREADS=3
  options=(-max_len=65536)
fi
# The CPU time (user + sys) printed at the end is the run's figure. At the lowest priority on a
# busy machine an input can wait for the processor far longer than it runs: the timeout is wide
# (replay a timeout-* file alone to see its real time).
time nice -n 19 "../../fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
  -jobs="$jobs" -workers="$workers" -print_final_stats=1 "${options[@]}" "../../../$corpus" "${existing[@]/#/../../../}"
