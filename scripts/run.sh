#!/usr/bin/env bash
# Installs what is missing, builds the program when needed and starts it: on FILE.ged when one
# is named, else on the bundled sample family.
# Usage: scripts/run.sh [FILE.ged]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ge 1 ]; then
  file="$(realpath -m -- "$1")"  # before leaving the caller's folder
else
  file="$root/resources/sample/quorvel-sample.ged"
fi
cd "$root"
scripts/setup.sh default
cmake --build --preset default --target quorvel
exec build/src/app/quorvel "$file"
