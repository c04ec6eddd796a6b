#!/usr/bin/env bash
# Checks that no part of the source tree includes what its layer must never use:
#   shared/         nothing of the client (common/, cmdline/), the stand-in or the updater
#   common/         nothing of cmdline/, the stand-in or the updater
#   cmdline/        nothing of the stand-in or the updater
#   standin/        no central-server wire types (shared/voskdns/), no request classes
#                   (common/netrequests/), nothing of common/, cmdline/ or the updater
#   updater/        nothing of the client or the stand-in
# Usage: check-layers.sh [source root]. Prints each offending include and fails when there is one.
set -uo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
status=0

# check <part> <extended regular expression of the include paths it must not use>
check() {
	local part="$1" forbidden="$2"
	[ -d "$root/$part" ] || return 0
	# file:line:included path, only for the paths the part must not use.
	while IFS=: read -r file number path; do
		# A file of the part itself (the updater's own common/) is allowed.
		if [ -e "$root/$part/$path" ] && { [ "$part" == updater ] || [[ ! "$path" =~ ^(common|cmdline|standin|updater)/ ]]; }; then
			continue
		fi
		echo "$file:$number: $part must not include \"$path\""
		status=1
	done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$root/$part" \
	           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.in' 2>/dev/null |
	         sed -E 's/^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1:\2:\3/' |
	         awk -F: -v pattern="$forbidden" '$3 ~ pattern')
}

client='(^|/)(vuz|xw)[A-Z][A-Za-z0-9_]*\.h$'
standin='(^|/)sx[A-Z][A-Za-z0-9_]*\.h$'
updater='(^|/)yq[A-Z][A-Za-z0-9_]*\.h$'

check shared "^(common|cmdline|standin|updater|netrequests)/|$standin|$updater"
check common "^(cmdline|standin|updater)/|$standin|$updater"
check cmdline "^(standin|updater)/|$standin|$updater"
check standin "^(voskdns|netrequests|common|cmdline|updater|shared/voskdns)/|$client|$updater"
check updater "^(netrequests|cmdline|standin)/|$client|$standin"

if [ "$status" -eq 0 ]; then
	echo "Layers: no forbidden include."
fi
exit "$status"
