#!/usr/bin/env bash
# Sourced by run.sh, or run alone as `seed_rectifiers.sh FOLDER`: a program folder without a
# rectifiers.cfg gets one listing rectifier 1, "Emulator", on COM1, where run.sh starts the
# rectifier emulator, so that a first start shows a rectifier that connects. An existing
# rectifiers.cfg, even one listing no rectifier, is left as it is. The file is written as the
# program writes its files: CP1252 text with CR LF line ends, into a temporary file in the same
# folder that then takes the file's name. Ends with status 1, saying why, when it cannot write.

kestrum_seed_rectifiers() {
  local folder="$1"
  local file="$folder/rectifiers.cfg" temporary
  if [ -e "$file" ] || [ -L "$file" ]; then
    return 0
  fi
  if ! temporary="$(mktemp "$folder/.rectifiers.cfg.XXXXXX" 2>/dev/null)"; then
    echo "Cannot write $file; no rectifier is listed." >&2
    return 1
  fi
  # Linked into place rather than renamed: a file that appeared meanwhile is never replaced.
  if printf '[Rectifier]\r\nNumber=1\r\nNote=Emulator\r\nPCPort=COM1\r\n\r\n' >"$temporary" &&
    chmod "$(printf '%o' $((0666 & ~$(umask))))" "$temporary" &&
    { ln -- "$temporary" "$file" 2>/dev/null || [ -e "$file" ]; }; then
    rm -f -- "$temporary"
    return 0
  fi
  rm -f -- "$temporary"
  echo "Cannot write $file; no rectifier is listed." >&2
  return 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  kestrum_seed_rectifiers "${1:?usage: seed_rectifiers.sh FOLDER}"
fi
