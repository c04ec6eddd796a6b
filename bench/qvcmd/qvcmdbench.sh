#!/usr/bin/env bash
# qvcmdbench [<records> [<rounds>]]: generates a zone of about <records> records (200,000) with
# qvzonegen and 1,000 A records of one owner, serves it from qvstandin and runs three qvcmd sessions
# against it, <rounds> times each (3; every step counts with its best time), each step timed with
# "timer start" and "timer":
#   records:    open the zone; "print -" into a file, a findRec of one owner, the delRec of the
#               1,000 records;
#   import:     import the file as a new zone (a name of its own each round), "save -" it, close it
#               and open it again;
#   round trip: open the zone, "replaceZone -" from the file, "export -" into a file and
#               "export -aging" of the zone as the server keeps it; both exports are read back and
#               must hold the file's record count.
# The import and round trip sessions take their commands on standard input, one step at a time, so
# that beside each step's wall time the processor time (user and system, from /proc/<pid>/stat) of
# qvcmd and of the stand-in is taken; the lowest of the rounds is kept for each.
# qvzonebench reads and writes the same file (best of five runs); the times, their ratios to it and
# whether each target is met are printed, each ratio also as a "bench-ratio:" line for the summary
# of scripts/bench.sh. The exit code is 1 when a step fails or an export reads back with another
# count, not when a target is missed.
# Run it from anywhere in the build tree, pinned to the benchmark cores: taskset -c 6,7 qvcmdbench
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$here/../.." && pwd)"
source_dir="@CMAKE_SOURCE_DIR@"
records="${1:-200000}"
rounds="${2:-3}"
origin="bench.example."
work="$(mktemp -d)"
standin_pid=""
cleanup() {
	if [ -n "$standin_pid" ]; then kill "$standin_pid" 2>/dev/null || true; wait "$standin_pid" 2>/dev/null || true; fi
	rm -rf "$work"
}
trap cleanup EXIT

# Without the generator's comment line: the server keeps no comments, and the exports are counted
# against the file.
"$build/bench/zonefiles/qvzonegen" "$records" "$origin" | grep -v '^;' > "$work/bench.zone"
for i in $(seq 1 1000); do
	printf 'bulk\t3600\tIN\tA\t10.%d.%d.%d\n' $((i / 65536 + 200)) $(((i / 256) % 256)) $((i % 256)) >> "$work/bench.zone"
done
total="$(grep -cv '^\s*$' "$work/bench.zone")"

# The zone fixture of the command line's tests, with the generated zone as its only zone.
python3 - "$source_dir/tests/standin/fixtures/qvcmdzones.json" "$work/bench.json" "$origin" <<'PY'
import json, sys
fixture = json.load(open(sys.argv[1]))
fixture.pop("faults", None)
fixture["dnsServers"] = [{"id": 1, "name": "ns1.bench.", "address": "192.0.2.1", "type": 2, "subType": 64,
                          "newZoneFlags": [True] * 7,
                          "zones": [{"id": 100, "name": sys.argv[3], "zoneFile": "bench.zone", "firstRecordId": 1000,
                                     "flags": [True] * 7}]}]
json.dump(fixture, open(sys.argv[2], "w"))
PY

mkdir -p "$work/data" "$work/export"
# The stand-in's key is new at every run: qvcmd records it in a state folder of this run's own.
mkdir -m 0700 "$work/state"
export XDG_STATE_HOME="$work/state"
port=$((20000 + RANDOM % 20000))
"$build/standin/qvstandin" -f -x "$work/bench.json" -p "$port" -d "$work/data" -k 1024 > "$work/standin.log" 2>&1 &
standin_pid=$!
for _ in $(seq 1 100); do
	grep -q "Listening started" "$work/standin.log" && break
	sleep 0.1
done
grep -q "Listening started" "$work/standin.log" || { cat "$work/standin.log"; exit 1; }

# run_qvcmd <name> <steps>: runs the script $work/<name>.qvcmd and leaves its step times, in ms, in
# the array "times"; fails unless the script printed <steps> of them and ended with exit code 0.
run_qvcmd() {
	local status=0
	"$build/cmdline/qvcmd" -q -s "127.0.0.1:$port" -u admin -p zones-admin-password -f "$work/$1.qvcmd" \
		> "$work/$1.out" 2>&1 || status=$?
	mapfile -t times < <(sed -nE 's/^Time elapsed: ([0-9]+) ms\.$/\1/p' "$work/$1.out")
	if [ "$status" != 0 ] || [ "${#times[@]}" != "$2" ]; then
		echo "qvcmdbench: the $1 script failed (exit code $status):" >&2
		grep -v '	' "$work/$1.out" | head -20 >&2
		exit 1
	fi
}

# run_steps <name> <steps>: sends each line of $work/<name>.steps to qvcmd as one step between
# "timer start" and "timer" and leaves, for each step, its wall time and the processor time of qvcmd
# and of the stand-in, in ms, in the arrays "times", "own" and "peer"; fails when qvcmd reports an
# error, ends early or ends with another exit code than 0.
run_steps() {
	local lines
	mapfile -t lines < <(python3 - "$build/cmdline/qvcmd" "$port" "$standin_pid" "$work/$1.steps" "$work/$1.out" <<-'PY'
	import os, re, subprocess, sys
	qvcmd, port, peer, steps, out = sys.argv[1:]
	tick = os.sysconf("SC_CLK_TCK")
	def cpu_ms(pid):
	    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
	    return (int(fields[11]) + int(fields[12])) * 1000.0 / tick
	log = open(out, "w")
	child = subprocess.Popen([qvcmd, "-q", "-s", "127.0.0.1:" + port, "-u", "admin", "-p", "zones-admin-password"],
	                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
	def fail(why):
	    log.write(why + "\n")
	    child.kill()
	    sys.exit(1)
	for step in open(steps).read().splitlines():
	    own, other = cpu_ms(child.pid), cpu_ms(peer)
	    child.stdin.write("timer start\n" + step + "\ntimer\n")
	    child.stdin.flush()
	    while True:
	        line = child.stdout.readline()
	        if not line:
	            fail("qvcmd ended during: " + step)
	        if "\t" not in line:
	            log.write(line)
	        if re.search(r"(^|\s)Error", line):
	            fail("the step failed: " + step)
	        found = re.search(r"Time elapsed: ([0-9]+) ms\.", line)
	        if found:
	            break
	    print(found.group(1), round(cpu_ms(child.pid) - own), round(cpu_ms(peer) - other))
	child.stdin.write("quit\n")
	child.stdin.close()
	child.stdout.read()
	if child.wait() != 0:
	    fail(f"qvcmd ended with exit code {child.returncode}")
	PY
	) || true
	times=() own=() peer=()
	local entry
	for entry in "${lines[@]}"; do
		read -r wall mine theirs <<<"$entry"
		times+=("$wall") own+=("$mine") peer+=("$theirs")
	done
	if [ "${#times[@]}" != "$2" ]; then
		echo "qvcmdbench: the $1 session failed:" >&2
		head -20 "$work/$1.out" >&2
		exit 1
	fi
}

# keep_best <array> <times...>: each step's time becomes the lower of the array's and the given one.
keep_best() {
	local -n best="$1"
	shift
	local i=0 value
	for value in "$@"; do
		if [ -z "${best[$i]:-}" ] || [ "$value" -lt "${best[$i]}" ]; then best[$i]="$value"; fi
		i=$((i + 1))
	done
}

# zone_read <file> [<output>]: qvzonebench's line for the file with the best read and the best
# write of five runs.
zone_read() {
	local lines=()
	for _ in 1 2 3 4 5; do
		lines+=("$("$build/bench/zonefiles/qvzonebench" "$1" "$origin" ${2:+"$2"})")
	done
	python3 - "${lines[@]}" <<-'PY'
	import re, sys
	runs = [dict(re.findall(r"(\w+)=([0-9.]+)", line)) for line in sys.argv[1:]]
	print(f"records={runs[0]['records']} parse_s={min(float(r['parse_s']) for r in runs):.3f}"
	      f" write_s={min(float(r['write_s']) for r in runs):.3f}"
	      f" peak_rss_kb={max(int(r['peak_rss_kb']) for r in runs)}")
	PY
}
field() { sed -E "s/.*$1=([0-9.]+).*/\\1/" <<<"$2"; }

# The three scripts; the import's new zone takes the round's number into its name.
write_scripts() {
	cat > "$work/records.qvcmd" <<-SCRIPT
	open $origin
	timer start
	print -
	timer
	timer start
	findRec - bulk A *
	timer
	timer start
	delRec - bulk A *
	timer
	quit
	SCRIPT
	cat > "$work/import.steps" <<-SCRIPT
	import imported$1.example. ns1.bench. $work/bench.zone
	save -
	close -
	open imported$1.example.
	SCRIPT
	cat > "$work/roundtrip.steps" <<-SCRIPT
	open $origin
	replaceZone - $work/bench.zone
	export - $work/export/window.zone
	export -aging $origin $work/export/aging.zone
	SCRIPT
}

record_times=()
import_times=() import_own=() import_peer=()
trip_times=() trip_own=() trip_peer=()
for round in $(seq 1 "$rounds"); do
	write_scripts "$round"
	# Records: print, findRec and delRec.
	run_qvcmd records 3
	keep_best record_times "${times[@]}"
	printed="$(grep -c '	IN	' "$work/records.out")"
	# Import as a new zone, save, close and open again.
	run_steps import 4
	keep_best import_times "${times[@]}"
	keep_best import_own "${own[@]}"
	keep_best import_peer "${peer[@]}"
	# Round trip: open, replaceZone, export, export -aging.
	run_steps roundtrip 4
	keep_best trip_times "${times[@]}"
	keep_best trip_own "${own[@]}"
	keep_best trip_peer "${peer[@]}"
done

line="$(zone_read "$work/bench.zone" "$work/written.zone")"
input_records="$(field records "$line")"
window_records="$(field records "$(zone_read "$work/export/window.zone")")"
aging_records="$(field records "$(zone_read "$work/export/aging.zone")")"

echo "zone file: $total lines, $input_records records; qvcmd wrote $printed record lines (print and findRec)"
echo "qvzonebench: $line"
echo "qvcmd, best of $rounds rounds:"
echo "qvcmd records: print_ms=${record_times[0]} findRec_ms=${record_times[1]} delRec_1000_ms=${record_times[2]}"
echo "qvcmd import: import_ms=${import_times[0]} save_ms=${import_times[1]} open_ms=${import_times[3]}"
echo "qvcmd round trip: open_ms=${trip_times[0]} replaceZone_ms=${trip_times[1]} export_ms=${trip_times[2]}" \
	"export_aging_ms=${trip_times[3]}"
echo "processor time, qvcmd / stand-in, ms: import ${import_own[0]} / ${import_peer[0]}," \
	"save ${import_own[1]} / ${import_peer[1]}, open of the new zone ${import_own[3]} / ${import_peer[3]}," \
	"open ${trip_own[0]} / ${trip_peer[0]}, replaceZone ${trip_own[1]} / ${trip_peer[1]}"
echo "exports read back: window $window_records records, aging $aging_records records (input $input_records)"
python3 - "$(field parse_s "$line")" "$(field write_s "$line")" "${record_times[@]}" "${import_times[@]}" \
	"${trip_times[@]}" "${import_own[@]}" "${trip_own[@]}" <<'PY'
import sys
read_s, write_s, *ms = (float(x) for x in sys.argv[1:])
print_ms, find_ms, del_ms, import_ms, save_ms, _, reopen_ms, open_ms, replace_ms, export_ms, aging_ms = ms[:11]
import_cpu, save_cpu, _, reopen_cpu, _, replace_cpu, _, _ = ms[11:]
read_ms, write_ms = max(read_s * 1000.0, 0.001), max(write_s * 1000.0, 0.001)
def ratio(name, value, base, base_name, target, unit="ms"):
    r = value / max(base, 0.001)
    print(f"{name:<22} {value:9.0f} {unit}  {r:6.2f} x {base_name:<40} (target at most {target:g}: "
          f"{'met' if r <= target else 'missed'})")
    print(f"bench-ratio: qvcmd {name} / {base_name} | {r:.2f} | {target:.2f}")
ratio("print", print_ms, write_ms, "qvzonebench write", 1.5)
ratio("findRec", find_ms, print_ms, "print", 1)
ratio("delRec 1,000", del_ms, print_ms, "print", 1)
ratio("import", import_ms, read_ms, "qvzonebench read", 2)
ratio("save new zone", save_ms, reopen_ms, "open of the new zone", 1.5)
ratio("save new zone, CPU", save_cpu, reopen_cpu, "open of the new zone, CPU", 1.5, "ms CPU")
steps_ms = import_ms + save_ms + reopen_ms
ratio("replaceZone", replace_ms, steps_ms, "import + save + open", 1.2)
ratio("replaceZone, CPU", replace_cpu, import_cpu + save_cpu + reopen_cpu, "import + save + open, CPU", 1.2,
      "ms CPU")
print(f"replaceZone / qvzonebench read: {replace_ms / read_ms:.2f}")
ratio("export", export_ms, write_ms, "qvzonebench write", 1.5)
ratio("export -aging", aging_ms, open_ms + write_ms, "open + qvzonebench write", 2)
PY
[ "$window_records" = "$input_records" ] && [ "$aging_records" = "$input_records" ] || {
	echo "qvcmdbench: an export read back with another record count" >&2
	exit 1
}
