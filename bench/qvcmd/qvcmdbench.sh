#!/usr/bin/env bash
# qvcmdbench [<records>]: generates a zone of about <records> records (200,000) with qvzonegen and
# 1,000 A records of one owner, serves it from qvstandin and runs one qvcmd script that opens the
# zone and times "print -" into a file, a findRec of one owner and the delRec of the 1,000 records.
# qvzonebench reads and writes the same file; the times and their ratios are printed.
# Run it from anywhere in the build tree, pinned to the benchmark cores: taskset -c 6,7 qvcmdbench
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$here/../.." && pwd)"
source_dir="@CMAKE_SOURCE_DIR@"
records="${1:-200000}"
origin="bench.example."
work="$(mktemp -d)"
standin_pid=""
cleanup() {
	if [ -n "$standin_pid" ]; then kill "$standin_pid" 2>/dev/null || true; wait "$standin_pid" 2>/dev/null || true; fi
	rm -rf "$work"
}
trap cleanup EXIT

"$build/bench/zonefiles/qvzonegen" "$records" "$origin" > "$work/bench.zone"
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
                          "zones": [{"id": 100, "name": sys.argv[3], "zoneFile": "bench.zone", "firstRecordId": 1000,
                                     "flags": [True] * 7}]}]
json.dump(fixture, open(sys.argv[2], "w"))
PY

mkdir -p "$work/data"
port=$((20000 + RANDOM % 20000))
"$build/standin/qvstandin" -f -x "$work/bench.json" -p "$port" -d "$work/data" -k 1024 > "$work/standin.log" 2>&1 &
standin_pid=$!
for _ in $(seq 1 100); do
	grep -q "Listening started" "$work/standin.log" && break
	sleep 0.1
done
grep -q "Listening started" "$work/standin.log" || { cat "$work/standin.log"; exit 1; }

cat > "$work/bench.qvcmd" <<SCRIPT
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
"$build/cmdline/qvcmd" -q -s "127.0.0.1:$port" -u admin -p zones-admin-password -f "$work/bench.qvcmd" > "$work/out.txt"
mapfile -t times < <(sed -nE 's/^Time elapsed: ([0-9]+) ms\.$/\1/p' "$work/out.txt")
[ "${#times[@]}" = 3 ] || { grep -v '	' "$work/out.txt" | head -20; exit 1; }
printed="$(grep -c '	IN	' "$work/out.txt")"

line="$("$build/bench/zonefiles/qvzonebench" "$work/bench.zone" "$origin" "$work/written.zone")"
write_s="$(sed -E 's/.*write_s=([0-9.]+).*/\1/' <<<"$line")"
echo "zone file: $total lines; qvcmd wrote $printed record lines (print and findRec)"
echo "qvzonebench: $line"
echo "qvcmd: print_ms=${times[0]} findRec_ms=${times[1]} delRec_1000_ms=${times[2]}"
python3 - "${times[0]}" "${times[1]}" "${times[2]}" "$write_s" <<'PY'
import sys
p, f, d, w = (float(x) for x in sys.argv[1:])
w_ms = max(w * 1000.0, 0.001)
print(f"ratio print/writer {p / w_ms:.2f} (target at most 2), findRec/print {f / max(p, 1):.2f} (target at most 1),"
      f" delRec/print {d / max(p, 1):.2f} (target at most 1)")
PY
