#!/usr/bin/env bash
# Installs what is missing, then: builds with AddressSanitizer and UBSan (-Werror) and runs every
# test headless; builds the serial, link, emulator and app tests with ThreadSanitizer and runs
# them; builds the fuzz targets with clang and runs each briefly. Any failure, sanitizer report or
# fuzz finding fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
# The tests read workbooks back with openpyxl and printed PDFs with pdftotext and pdftoppm; the
# ThreadSanitizer and fuzz builds use clang.
kestrum_install_packages python3-openpyxl poppler-utils clang libclang-rt-14-dev
fuzz_seconds="${KESTRUM_FUZZ_SECONDS:-15}"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# LeakSanitizer's own tracer faults on the thread-local block that glibc gives a library loaded
# later (libjpeg for the About picture) when it lies where the tracer does not expect it; with
# __tls_get_addr not intercepted, such blocks are not scanned and the leak check stays on.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
status=0

# ASan + UBSan: every test.
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKESTRUM_SANITIZE=address -DKESTRUM_WERROR=ON
cmake --build "$build"
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --no-tests=error --timeout 300 || status=$?
echo "test.sh: ASan and UBSan build and tests done after ${SECONDS} s"

# ThreadSanitizer: the folders where the serial event thread runs beside the main thread. A
# report fails the test that made it (exit code 66); reports inside Qt's own code are suppressed.
# Built with clang, so the code is also built with a second compiler.
tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRUM_SANITIZE=thread -DKESTRUM_WERROR=ON
cmake --build "$tsan"
TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp:halt_on_error=0:exitcode=66:second_deadlock_stack=1" \
  ctest --test-dir "$tsan" -j"$(nproc)" --output-on-failure --no-tests=error --timeout 300 \
  || status=1
echo "test.sh: ThreadSanitizer build and tests done after ${SECONDS} s"

# Every fuzz target for a short run (scripts/fuzz.sh SECONDS runs them longer).
"$root/scripts/fuzz.sh" "$fuzz_seconds" || status=1
echo "test.sh: fuzz runs done after ${SECONDS} s"
exit $status
