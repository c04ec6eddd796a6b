#!/usr/bin/env bash
# Builds the benchmarks (-DQV_BUILD_BENCH=ON, RelWithDebInfo) into build-bench/ (or $QV_BENCH_BUILD_DIR)
# and runs every benchmark, or the ones named, then prints one summary table of every ratio:
#   scripts/bench.sh                      all of them
#   scripts/bench.sh zone update          only these (scripts/bench.sh --list names them)
#   scripts/bench.sh --list               the names
# $QV_BENCH_CPUS (for example 6,7) pins the runs to these processors; $QV_JOBS limits the build's jobs.
# The packages the benchmarks need (Google Benchmark, kzonecheck of knot-dnssecutils) are installed
# first by scripts/install-deps.sh --bench. The upload benchmark runs the daemon, which must run as root.
#
# The summary: every benchmark prints each of its ratios on a line of its own, in this form
#   bench-ratio: <measure> | <ratio> | <target>
# (qvbench::reportRatio of bench/support/qvBenchTiming.h prints it; a script prints the same text).
# The measure is free text without "|"; the ratio and the target are decimal numbers, and the ratio
# meets its target when it is at most the target. The table at the end lists every such line of
# the run under the benchmark that printed it, with "met" or "missed"; a benchmark that failed or was
# skipped is listed as such (some benchmarks end with exit code 1 when one of their own aims is
# missed). The exit code is non-zero when a benchmark ended with another exit code than 0.
#
# A new benchmark is one line of the table below: its name, "root" when it must run as root (or
# "-"), its CMake targets (blank-separated), its commands from the build directory (";" between
# them; each is pinned to $QV_BENCH_CPUS) and what it measures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_BENCH_BUILD_DIR:-$root/build-bench}"

benchmarks=(
	"zone|-|qvzonebench|bench/zonefiles/qvzonebench --compare|qvzonebench --compare: a 1,000,000-record zone read with the record checks and written back, beside kzonecheck"
	"zonefile|-|qvzonefile_bench|bench/zonefiles/qvzonefile_bench|qvzonefile_bench: Google Benchmark of the zone reader, the record checks and the writer"
	"update|root|qvupdatebench|bench/updater/qvupdatebench|qvupdatebench: a 75 MiB package uploaded to the daemon, 5 rounds each way, beside its in-process floor"
	"openzone|-|qvopenzonebench|bench/zones/qvopenzonebench|qvopenzonebench: a 1,000,000-record zone opened from the stand-in over the encrypted link"
	"changelist|-|qvchangelistbench|bench/changelist/qvchangelistbench|qvchangelistbench: the change list of a session of edits on a large zone"
	"managerlist|-|qvmanagerlistbench|bench/managerlist/qvmanagerlistbench|qvmanagerlistbench: the manager window's bucket tree and zone list over 300,000 zone instances"
	"rangelist|-|qvrangelistbench|bench/rangelist/qvrangelistbench|qvrangelistbench: the address range list over about 100,000 nested IPv4 and IPv6 ranges"
	"querywindow|-|qvquerywindowbench|bench/querywindow/qvquerywindowbench|qvquerywindowbench: 200,000 history rows filled into the history window, filtered and exported"
	"zonewindow|-|qvzonewindowbench|bench/zonewindow/qvzonewindowbench|qvzonewindowbench: the zone window's load, sorts, filter, check and export on a 200,000-record zone"
	"qvcmd|-|qvcmd qvstandin qvzonegen qvzonebench qvcsvbench|bench/qvcmd/qvcmdbench;bench/qvcmd/qvcsvbench|qvcmdbench: qvcmd's record commands, import, save and zone-file round trip on a 200,000-record zone; qvcsvbench: importdata's reading and exportdata's writer on 100,000 CSV lines"
	"scopelist|-|qvscopelistbench|bench/qvcmd/qvscopelistbench|qvscopelistbench: qvcmd's scope list, plain and split, over 10,000 and 40,000 scope instances"
	"iprange|-|qviprangebench|bench/ipamwindows/qviprangebench|qviprangebench: the IP range window fed a /16 of devices, in order and shuffled, and 4,095 free rows"
	"listhosts|-|qvlisthostsbench|bench/ipamwindows/qvlisthostsbench|qvlisthostsbench: listHosts -d's collector and table over 65,536 device rows, beside a plain leftAlignString loop"
	"scopewindow|-|qvscopewindowbench|bench/ipamwindows/qvscopewindowbench|qvscopewindowbench: the DHCP scope window over a /16 split scope: device rows, rows and trees, the Last Seen sort, allocations"
)

# field <line> <number>: one field of a line of the table.
field() { cut -d'|' -f"$2" <<<"$1"; }
entry() {
	local line
	for line in "${benchmarks[@]}"; do
		if [ "$(field "$line" 1)" == "$1" ]; then
			echo "$line"
			return 0
		fi
	done
	return 1
}

if [ "${1:-}" == "--list" ]; then
	for line in "${benchmarks[@]}"; do printf '%-11s %s\n' "$(field "$line" 1)" "$(field "$line" 5)"; done
	exit 0
fi
selected=("$@")
if [ ${#selected[@]} -eq 0 ]; then
	for line in "${benchmarks[@]}"; do selected+=("$(field "$line" 1)"); done
fi
targets=()
for name in "${selected[@]}"; do
	if ! line="$(entry "$name")"; then
		echo "bench: unknown benchmark \"$name\" (scripts/bench.sh --list)" >&2
		exit 2
	fi
	read -r -a more <<<"$(field "$line" 3)"
	targets+=("${more[@]}")
done

"$root/scripts/install-deps.sh" --bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${QV_JOBS:-$(nproc)}" --target "${targets[@]}"

pin=()
if [ -n "${QV_BENCH_CPUS:-}" ]; then pin=(taskset -c "$QV_BENCH_CPUS"); fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
for name in "${selected[@]}"; do
	line="$(entry "$name")"
	echo "== $name: $(field "$line" 5)"
	if [ "$(field "$line" 2)" == "root" ] && [ "$(id -u)" -ne 0 ]; then
		echo "bench: the $name benchmark must run as root; skipped" >&2
		echo "bench-skipped: $name" >>"$log"
		continue
	fi
	IFS=';' read -r -a commands <<<"$(field "$line" 4)"
	for command in "${commands[@]}"; do
		read -r -a words <<<"$command"
		words[0]="$build/${words[0]}"
		echo "bench-start: $name" >>"$log"
		code=0
		"${pin[@]}" "${words[@]}" | tee -a "$log" || code=$?
		if [ "$code" != 0 ]; then
			echo "bench-failed: $(basename "${words[0]}") ended with exit code $code" >>"$log"
			status=1
		fi
	done
done

echo "== summary"
awk -F'|' '
	/^bench-start: / { name = substr($0, 14); next }
	/^bench-skipped: / { printf "%-12s %-66s %8s %8s  %s\n", substr($0, 16), "(skipped)", "", "", ""; next }
	/^bench-failed: / { printf "%-12s %-66s %8s %8s  %s\n", name, "(" substr($0, 15) ")", "", "", ""; next }
	/^bench-ratio: / {
		measure = substr($1, 14); gsub(/^ +| +$/, "", measure)
		ratio = $2 + 0; target = $3 + 0
		printf "%-12s %-66s %8.2f %8.2f  %s\n", name, measure, ratio, target, ratio <= target ? "met" : "missed"
		if (ratio > target) missed++
		count++
	}
	BEGIN { printf "%-12s %-66s %8s %8s  %s\n", "benchmark", "measure", "ratio", "target", "" }
	END { printf "%d ratios, %d met, %d missed\n", count, count - missed, missed }
' "$log"
exit "$status"
