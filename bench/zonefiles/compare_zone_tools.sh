#!/usr/bin/env bash
# Reads one synthetic zone with qvzonebench and, when they are installed, with kzonecheck and
# named-checkzone, and prints each program's time and peak memory and the ratios to kzonecheck.
# usage: compare_zone_tools.sh [<records> [<zone file>]]   (run from the build's bench/zonefiles)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
records="${1:-1000000}"
origin="bench.example."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
zone="${2:-$work/bench.zone}"
[ -f "$zone" ] || "$here/qvzonegen" "$records" "$origin" > "$zone"

# Runs a command and prints "<seconds> <peak RSS in kB>" of it.
measure() {
	python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
result = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
elapsed = time.monotonic() - start
if result.returncode != 0:
    sys.stderr.write(result.stderr.decode(errors="replace"))
    sys.exit(result.returncode)
print(f"{elapsed:.3f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
PY
}

# Peers run without a network.
if [ "$(id -u)" = 0 ]; then isolated=(unshare -n); else isolated=(unshare -rn); fi

line="$("$here/qvzonebench" "$zone" "$origin")"
echo "qvzonebench:     $line"
ours_s="$(sed -E 's/.*parse_s=([0-9.]+).*/\1/' <<<"$line")"
ours_kb="$(sed -E 's/.*peak_rss_kb=([0-9]+).*/\1/' <<<"$line")"

if command -v kzonecheck >/dev/null; then
	read -r k_s k_kb < <(measure "${isolated[@]}" kzonecheck -o "$origin" "$zone")
	echo "kzonecheck:      seconds=$k_s peak_rss_kb=$k_kb"
	python3 -c "print(f'ratio to kzonecheck: parse time {$ours_s/$k_s:.2f} (target at most 0.5), peak memory {$ours_kb/$k_kb:.2f} (target at most 0.8)')"
else
	echo "kzonecheck:      not installed (Debian package knot-dnssecutils)"
fi
if command -v named-checkzone >/dev/null; then
	read -r n_s n_kb < <(measure "${isolated[@]}" named-checkzone -i local "$origin" "$zone")
	echo "named-checkzone: seconds=$n_s peak_rss_kb=$n_kb"
	python3 -c "print(f'ratio to named-checkzone: parse time {$ours_s/$n_s:.2f}, peak memory {$ours_kb/$n_kb:.2f}')"
else
	echo "named-checkzone: not installed (Debian package bind9-utils)"
fi
