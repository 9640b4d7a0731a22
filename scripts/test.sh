#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: scripts/test.sh [preset]  (default, asan or tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup.sh "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
