# Sourced by run.sh and test.sh: installs the Debian packages the build needs.
# As root it installs what is missing; otherwise it prints the command and exits 1.

KESTRUM_PACKAGES=(cmake ninja-build g++ qt6-base-dev libjpeg-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-dejavu-core libxlsxwriter-dev)

kestrum_install_packages() {
  local missing=() package
  for package in "${KESTRUM_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
