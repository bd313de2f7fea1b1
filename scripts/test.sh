#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and -Werror, and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
# The tests read workbooks back with openpyxl and printed PDFs with pdftotext.
kestrum_install_packages python3-openpyxl poppler-utils

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKESTRUM_SANITIZE=ON -DKESTRUM_WERROR=ON
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
status=0
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --no-tests=error --timeout 300 || status=$?
exit $status
