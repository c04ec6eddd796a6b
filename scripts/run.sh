#!/usr/bin/env bash
# Installs what is missing, builds the project and runs the main job: until the command-line
# client exists, the stand-in central server qvstandin in the foreground on 127.0.0.1:1231,
# answering from the demo data set (standin/fixtures/demo.json). Ctrl-C stops it. Further
# arguments go to qvstandin (for example -ll 5 for a fuller log).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
data="$build/standin-data"
mkdir -p "$data"
exec "$build/standin/qvstandin" -f -x "$root/standin/fixtures/demo.json" -p 1231 -a 127.0.0.1 -d "$data" "$@"
