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
  locales                                    # the system's reasons in messages in the interface language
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

# The C library's translated texts (a full disk, a file too large) need a locale of each
# interface language; the translations themselves come with the locales package (libc-l10n).
wanted=(fr_FR.UTF-8 it_IT.UTF-8 es_ES.UTF-8)
absent=()
for l in "${wanted[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "${l%.UTF-8}.utf8"; then absent+=("$l"); fi
done
if ((${#absent[@]})); then
  echo "setup: generating the locales ${absent[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  for l in "${absent[@]}"; do
    if grep -q "^# *$l UTF-8" /etc/locale.gen; then
      $sudo sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    fi
  done
  $sudo locale-gen
fi

cmake --preset "${1:-default}" >/dev/null
echo "setup: configured preset ${1:-default}"
