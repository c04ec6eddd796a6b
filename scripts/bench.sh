#!/usr/bin/env bash
# Builds the benchmarks (-DQV_BUILD_BENCH=ON, RelWithDebInfo) into build-bench/ (or $QV_BENCH_BUILD_DIR)
# and runs every benchmark, or the ones named:
#   scripts/bench.sh                      all of them
#   scripts/bench.sh zone update          only these (zone, zonefile, update, openzone, changelist, managerlist,
#                                         rangelist, querywindow, zonewindow, qvcmd, scopelist, iprange,
#                                         scopewindow)
#   scripts/bench.sh --list               the names
# $QV_BENCH_CPUS (for example 6,7) pins the runs to these processors; $QV_JOBS limits the build's jobs.
# The packages the benchmarks need (Google Benchmark, kzonecheck of knot-dnssecutils) are installed
# first by scripts/install-deps.sh --bench. The upload benchmark runs the daemon, which must run as root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_BENCH_BUILD_DIR:-$root/build-bench}"
all=(zone zonefile update openzone changelist managerlist rangelist querywindow zonewindow qvcmd scopelist iprange
	scopewindow)

describe() {
	case "$1" in
	zone) echo "qvzonebench --compare: a 1,000,000-record zone read with the record checks and written back, beside kzonecheck" ;;
	zonefile) echo "qvzonefile_bench: Google Benchmark of the zone reader, the record checks and the writer" ;;
	update) echo "qvupdatebench: a 75 MiB package uploaded to the daemon, beside its in-process floor" ;;
	openzone) echo "qvopenzonebench: a 1,000,000-record zone opened from the stand-in over the encrypted link" ;;
	changelist) echo "qvchangelistbench: the change list of a session of edits on a large zone" ;;
	managerlist) echo "qvmanagerlistbench: the manager window's bucket tree and zone list over 300,000 zone instances" ;;
	rangelist) echo "qvrangelistbench: the address range list over about 100,000 nested IPv4 and IPv6 ranges" ;;
	querywindow) echo "qvquerywindowbench: 200,000 history rows filled into the history window, filtered and exported" ;;
	zonewindow) echo "qvzonewindowbench: the zone window's load, sorts, filter, check and export on a 200,000-record zone" ;;
	qvcmd) echo "qvcmdbench: qvcmd's record commands, import and zone-file round trip on a 200,000-record zone; qvcsvbench: importdata's reading and exportdata's writer on 100,000 CSV lines" ;;
	scopelist) echo "qvscopelistbench: qvcmd's scope list, plain and split, over 10,000 and 40,000 scope instances" ;;
	iprange) echo "qviprangebench: the IP range window fed a /16 of devices, in order and shuffled, and 4,095 free rows" ;;
	scopewindow) echo "qvscopewindowbench: the DHCP scope window over a /16 split scope: device rows, rows and trees, the Last Seen sort, allocations" ;;
	*) return 1 ;;
	esac
}

if [ "${1:-}" == "--list" ]; then
	for name in "${all[@]}"; do printf '%-11s %s\n' "$name" "$(describe "$name")"; done
	exit 0
fi
selected=("$@")
[ ${#selected[@]} -eq 0 ] && selected=("${all[@]}")
for name in "${selected[@]}"; do
	if ! describe "$name" >/dev/null; then
		echo "bench: unknown benchmark \"$name\" (scripts/bench.sh --list)" >&2
		exit 2
	fi
done

"$root/scripts/install-deps.sh" --bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_BENCH=ON >/dev/null
targets=()
for name in "${selected[@]}"; do
	case "$name" in
	zone) targets+=(qvzonebench) ;;
	zonefile) targets+=(qvzonefile_bench) ;;
	update) targets+=(qvupdatebench) ;;
	openzone) targets+=(qvopenzonebench) ;;
	changelist) targets+=(qvchangelistbench) ;;
	managerlist) targets+=(qvmanagerlistbench) ;;
	rangelist) targets+=(qvrangelistbench) ;;
	querywindow) targets+=(qvquerywindowbench) ;;
	zonewindow) targets+=(qvzonewindowbench) ;;
	qvcmd) targets+=(qvcmd qvstandin qvzonegen qvzonebench qvcsvbench) ;;
	scopelist) targets+=(qvscopelistbench) ;;
	iprange) targets+=(qviprangebench) ;;
	scopewindow) targets+=(qvscopewindowbench) ;;
	esac
done
cmake --build "$build" --parallel "${QV_JOBS:-$(nproc)}" --target "${targets[@]}"

pin=()
if [ -n "${QV_BENCH_CPUS:-}" ]; then pin=(taskset -c "$QV_BENCH_CPUS"); fi
status=0
for name in "${selected[@]}"; do
	echo "== $name: $(describe "$name")"
	case "$name" in
	zone) "${pin[@]}" "$build/bench/zonefiles/qvzonebench" --compare || status=1 ;;
	zonefile) "${pin[@]}" "$build/bench/zonefiles/qvzonefile_bench" || status=1 ;;
	update)
		if [ "$(id -u)" -ne 0 ]; then
			echo "bench: the upload benchmark runs the daemon, which runs as root only; skipped" >&2
		else
			"${pin[@]}" "$build/bench/updater/qvupdatebench" || status=1
		fi
		;;
	openzone) "${pin[@]}" "$build/bench/zones/qvopenzonebench" || status=1 ;;
	changelist) "${pin[@]}" "$build/bench/changelist/qvchangelistbench" || status=1 ;;
	managerlist) "${pin[@]}" "$build/bench/managerlist/qvmanagerlistbench" || status=1 ;;
	rangelist) "${pin[@]}" "$build/bench/rangelist/qvrangelistbench" || status=1 ;;
	querywindow) "${pin[@]}" "$build/bench/querywindow/qvquerywindowbench" || status=1 ;;
	zonewindow) "${pin[@]}" "$build/bench/zonewindow/qvzonewindowbench" || status=1 ;;
	qvcmd)
		"${pin[@]}" "$build/bench/qvcmd/qvcmdbench" || status=1
		"${pin[@]}" "$build/bench/qvcmd/qvcsvbench" || status=1
		;;
	scopelist) "${pin[@]}" "$build/bench/qvcmd/qvscopelistbench" || status=1 ;;
	iprange) "${pin[@]}" "$build/bench/ipamwindows/qviprangebench" || status=1 ;;
	scopewindow) "${pin[@]}" "$build/bench/ipamwindows/qvscopewindowbench" || status=1 ;;
	esac
done
exit "$status"
