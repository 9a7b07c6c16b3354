#!/usr/bin/env bash
# Installs the Debian packages Nelk needs to build, run, test, benchmark and fuzz.
# Safe to run again: it installs only what is missing, and does nothing when all is there.
set -euo pipefail

packages=(
    # build
    build-essential g++ cmake ninja-build make pkg-config
    # libraries
    libcairo2-dev libpixman-1-dev libfreetype-dev libfontconfig-dev libsdl2-dev
    # fonts
    fonts-dejavu-core
    # tests and benchmarks
    libgtest-dev libbenchmark-dev
    # end-to-end tests: a real X display, a real pointer, screen read-back
    xvfb xauth xdotool x11-apps imagemagick
    # fuzzing (libFuzzer and the sanitizer runtimes are in libclang-rt-14-dev, only recommended
    # by clang), formatting
    clang libclang-rt-14-dev clang-format
)

if ! command -v dpkg-query >/dev/null; then
    echo "setup-debian.sh: this is not a Debian system (no dpkg-query)." >&2
    exit 1
fi

missing=()
for p in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]]; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

if ((EUID != 0)); then
    echo "setup-debian.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, e.g.: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "setup-debian.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
