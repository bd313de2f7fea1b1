#!/usr/bin/env bash
# The station left running, by hand (neither test.sh nor CI runs it): one rectifier (the emulator,
# a process of its own) polled offscreen on the main window's task timer while its recipe window
# shows the scope trace and samples eight channels into the workbook store once a second, saved as
# the program saves it; the communication window is open and all communication is logged. Every
# SECONDS it prints the minutes run, the resident memory, the heap in use and free, the open
# descriptors, the rows sampled, the requests the rectifier received, the workbook's size, the
# communication logs written and the start log's lines; at the end the figures once settled, after
# the warm-up and at the end, and the heap's growth split into the sample rows the workbook keeps
# and the rest. Fails (status 1) when more descriptors are open at the end than once settled.
#
#   scripts/soak.sh [MINUTES [SECONDS [OPTION VALUE]...]]   # default 60 minutes, a line every 30 s
#
# Options (after both numbers): --tick MS (a shorter task timer, to age the poll, the monitor and
# the logs faster), --page online (the On-line page in place of the Scope page), --trim yes (freed
# heap given back to the system before each line).
#
# Builds the Release build in build/rel (KESTRUM_SOAK_BUILD names another folder) and keeps the
# record in <build>/soak-<date and time>.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
kestrum_install_packages
minutes="${1:-60}"
every="${2:-30}"
shift $(($# < 2 ? $# : 2))
build="${KESTRUM_SOAK_BUILD:-$root/build/rel}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kestrum_soak kestrum-rectifier
record="$build/soak-$(date +%Y%m%d-%H%M%S).txt"
echo "soak.sh: the record goes to $record"
QT_QPA_PLATFORM=offscreen "$build/bench/kestrum_soak" --minutes "$minutes" --every "$every" "$@" \
  2> >(grep -v -e "This plugin does not support" -e "XDG_RUNTIME_DIR" >&2) | tee "$record"
exit "${PIPESTATUS[0]}"
