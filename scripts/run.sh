#!/usr/bin/env bash
# Installs what is missing, builds, starts the rectifier emulator on COM1 and the application.
# Arguments before a "--" are the emulator's options, those after it (or all, without "--") the
# program's: ./scripts/run.sh --vin 0,Temp,C,21.5 -- build/home/Demo.vorn
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/seed_rectifiers.sh"
source "$root/scripts/lib/run_arguments.sh"
kestrum_split_arguments "$@"
kestrum_install_packages

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen)." >&2
  exit 1
fi

build="$root/build/run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRUM_SANITIZE=OFF -DKESTRUM_WERROR=OFF
cmake --build "$build" --target kestrum kestrum-rectifier

export KESTRUM_HOME="${KESTRUM_HOME:-$root/build/home}"
mkdir -p "$KESTRUM_HOME"
# A first start lists the emulated rectifier; a folder that cannot take the file starts as it is.
kestrum_seed_rectifiers "$KESTRUM_HOME" || true

emulator="$build/emulator/kestrum-rectifier"
if [ -x "$emulator" ]; then
  # Its control socket, so that `show`, faults and the rest can be asked while it runs. A link,
  # lock or socket that an emulator killed earlier left behind is replaced (it says so).
  control="$KESTRUM_HOME/emulator.sock"
  link="$KESTRUM_HOME/ports/COM1"
  # A link already there to a terminal that exists is not yet the new emulator's.
  before=""
  [ -c "$link" ] && before="$(readlink "$link")"
  "$emulator" --port COM1 --home "$KESTRUM_HOME" --control "$control" \
    ${kestrum_emulator_options[@]+"${kestrum_emulator_options[@]}"} &
  emulator_pid=$!
  trap 'kill "$emulator_pid" 2>/dev/null || true' EXIT
  # The emulator's link: to a pseudo-terminal that exists.
  linked() {
    [ -c "$link" ] && [[ "$(readlink "$link")" == /dev/pts/* ]] && [ "$(readlink "$link")" != "$before" ]
  }
  for _ in $(seq 100); do
    kill -0 "$emulator_pid" 2>/dev/null || { echo "The rectifier emulator did not start." >&2; exit 1; }
    linked && break
    sleep 0.05
  done
  if ! linked; then
    echo "The rectifier emulator did not link $link; the program is not started." >&2
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
    exit 1
  fi
  echo "The rectifier emulator serves COM1; ask it with:" >&2
  echo "  $emulator --control $control --say show" >&2
fi

status=0
"$build/app/kestrum" ${kestrum_program_arguments[@]+"${kestrum_program_arguments[@]}"} || status=$?
exit $status
