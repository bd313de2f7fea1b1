#!/usr/bin/env bash
# Sourced by run.sh: its arguments split between the rectifier emulator and the program. Those
# before a "--" are the emulator's options, those after it the program's; without a "--" every
# argument is the program's, as it always was:
#   ./scripts/run.sh --vin 0,Temp,C,21.5 --vin 2,pH,-,7.25 -- build/home/Demo.vorn
# Sets the arrays kestrum_emulator_options and kestrum_program_arguments.

kestrum_split_arguments() {
  kestrum_emulator_options=()
  kestrum_program_arguments=("$@")
  local i
  for ((i = 1; i <= $#; i++)); do
    if [ "${!i}" = "--" ]; then
      kestrum_emulator_options=("${@:1:i-1}")
      kestrum_program_arguments=("${@:i+1}")
      return 0
    fi
  done
}
