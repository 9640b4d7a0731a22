#!/usr/bin/env bash
# Installs every Debian package the project needs (only what is missing) and configures the build.
# Usage: scripts/setup.sh [preset]   (preset: default, debug, asan or tsan; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config           # compiler and build
  libgtest-dev libgmock-dev libbenchmark-dev # tests and benchmarks
  libfreeimage-dev                           # picture files: fill pictures, exports
  zlib1g-dev                                 # the PNG export's own encoder
  qt6-base-dev qt6-svg-dev                   # the desktop shell
  qt6-translations-l10n                      # Qt's own dialogs in the interface language
  famfamfam-flag-png                         # country flag pictures
  fonts-liberation2 fonts-dejavu-core        # metric-compatible default fonts
)

# The ThreadSanitizer build uses clang with LLVM's OpenMP runtime and its archer tool.
if [ "${1:-default}" = tsan ]; then
  packages+=(clang-14 libomp-14-dev libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake --preset "${1:-default}" >/dev/null
echo "setup: configured preset ${1:-default}"
