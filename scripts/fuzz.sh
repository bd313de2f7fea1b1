#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, ASan and UBSan, and runs each for the
# given seconds (default 60), all at once on the machine's cores. Each starts from its seeds in
# fuzz/seeds/<name> and keeps what it finds in build/fuzz/corpus/<name>; a crash, leak, UB report
# or broken round trip leaves its input in build/fuzz/artifacts/<name>/ and fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
source "$root/scripts/lib/packages.sh"
kestrum_install_packages clang libclang-rt-14-dev

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DKESTRUM_FUZZ=ON -DKESTRUM_SANITIZE=address -DKESTRUM_WERROR=ON
cmake --build "$build" --target fuzz_all

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
names=()
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] && names+=("$(basename "$fuzzer")")
done

run_one() {
  local fuzzer="$1" name="${1#fuzz_}"
  local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  local seeds=()
  [ -d "$root/fuzz/seeds/$name" ] && seeds=("$root/fuzz/seeds/$name")
  if "$build/fuzz/$fuzzer" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 -artifact_prefix="$artifacts" \
      > "$build/$name.log" 2>&1; then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" \
      | grep -o '[0-9]*$') runs, no findings"
  else
    echo "$name: FAILED (see $build/$name.log and $artifacts)"
    tail -40 "$build/$name.log"
    return 1
  fi
}

status=0
jobs=$(nproc)
pids=()
for fuzzer in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  run_one "$fuzzer" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
echo "${#names[@]} fuzz targets ran ${seconds} s each: $([ $status -eq 0 ] && echo passed || echo failed)"
exit $status
