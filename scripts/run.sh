#!/usr/bin/env bash
# Installs what is missing, builds the project and runs the main job: the qvcmd demo. It starts
# the stand-in central server qvstandin on a free loopback port with the demo data set
# (standin/fixtures/demo.json), runs qvcmd on the demo script scripts/demo.qvcmd, prints its
# output, stops the stand-in and returns qvcmd's exit code (scripts/demo.sh). Further arguments
# replace the demo script and go to qvcmd, each @SERVER@ replaced by the stand-in's address:
#   scripts/run.sh -s @SERVER@ -u admin "who;users -d;quit"
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$root/scripts/demo.sh" "$@"
