#!/usr/bin/env bash
# Installs what is missing, builds the project and runs the updater daemon qvupdaterd in
# the foreground, with the arguments given (for example -p 4603 -d /var/qvsuite/updater).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [ -x "$build/updater/qvupdaterd" ]; then
	exec "$build/updater/qvupdaterd" -f "$@"
fi
echo "Built the shared library: $build/libnubo.a"
