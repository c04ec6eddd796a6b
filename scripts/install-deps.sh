#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# With --bench also those of the benchmarks (scripts/bench.sh): Google Benchmark and kzonecheck.
set -euo pipefail
packages=(build-essential cmake ninja-build ccache pkg-config libcrypto++-dev libboost-regex-dev
          libboost-dev libjsoncpp-dev libtinyxml-dev libfmt-dev zlib1g-dev libgtest-dev libgmock-dev
          tar gzip python3)
if [ "${1:-}" == "--bench" ]; then
	packages+=(libbenchmark-dev knot-dnssecutils)
fi
missing=()
for p in "${packages[@]}"; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
	exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
