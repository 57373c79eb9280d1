#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine, then configures and
# builds the given presets (default: the release build). The windows preset also needs
# the 32-bit Windows cross compiler, Wine (32-bit, from the i386 architecture) and a
# PulseAudio daemon with its tools for the tests that listen; it takes its bitmaps,
# sounds and version block from the release build, so name it after default.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
((${#presets[@]})) || presets=(default)
windows=0
for preset in "${presets[@]}"; do
  [ "$preset" = windows ] && windows=1
done

packages=(
  cmake ninja-build g++ clang libclang-rt-dev clang-format pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libpng-dev
  fonts-liberation fonts-dseg
  libopenal-dev
  chromium
  libevdev-dev
  libqrencode-dev zbar-tools
  python3
  iproute2
)
# The browser tests' client comes from npm. A machine may already carry Node.js with its
# own npm from another repository, whose package holds back Debian's npm: take Debian's
# only when there is no npm at all.
command -v npm >/dev/null || packages+=(nodejs npm)
if ((windows)); then
  packages+=(g++-mingw-w64-i686 wine wine32:i386 pulseaudio pulseaudio-utils)
fi

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
apt_log=$(mktemp)
trap 'rm -f "$apt_log"' EXIT
# Quiet while it works; everything it said when it fails.
quietly() {
  "$@" >"$apt_log" 2>&1 || {
    cat "$apt_log" >&2
    return 1
  }
}

update_needed=0
if ((windows)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (32-bit Wine)"
  "${as_root[@]}" dpkg --add-architecture i386
  update_needed=1
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  update_needed=1
fi
if ((update_needed)); then
  quietly "${as_root[@]}" apt-get update -qq
fi
if ((${#missing[@]})); then
  quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq "${missing[@]}"
fi

# The browser tests' client (Playwright's, no browser of its own), as its lock file pins it;
# installed again only when the lock file has changed since the last install.
browser_dir=tests/browser
installed_lock=$browser_dir/node_modules/.orvex-installed-lock.json
if ! cmp -s "$browser_dir/package-lock.json" "$installed_lock"; then
  echo "Installing the browser tests' client (npm ci in $browser_dir)"
  quietly npm ci --prefix "$browser_dir" --no-audit --no-fund --loglevel=error
  cp "$browser_dir/package-lock.json" "$installed_lock"
fi

for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
