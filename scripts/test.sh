#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; prints the wall time of each phase.
# Extra arguments are passed to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_BUILD_DIR:-$root/build}"
source "$root/scripts/phases.sh"
phase install "$root/scripts/install-deps.sh"
phase "plain build" "$root/scripts/build.sh" "$@"
cd "$build"
# Three tests a core: most of them wait most of the time (for a child process, a socket, a time-out).
phase "plain tests" ctest --output-on-failure --parallel "${QV_TEST_JOBS:-$((3 * $(nproc)))}" --timeout 600
