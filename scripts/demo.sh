#!/usr/bin/env bash
# The qvcmd demo on an existing build: starts the stand-in central server qvstandin on a free
# loopback port with the demo data set (standin/fixtures/demo.json), runs qvcmd on the demo script
# scripts/demo.qvcmd (which logs on with the demo admin's password), stops the stand-in and
# returns qvcmd's exit code. Further arguments replace the demo script: they go to qvcmd as they
# are, each @SERVER@ in them replaced by the stand-in's address, for example
#   scripts/demo.sh -s @SERVER@ -u admin "who;quit"
# (qvcmd then asks for the password, without echo). The build directory is $QV_BUILD_DIR or build/.
# The stand-in makes a new key in its fresh data folder at every run, so qvcmd runs with a state
# folder of its own there (XDG_STATE_HOME): the key it records is not kept in the user's
# known_servers file, where the next run's stand-in would be refused for its new key.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_BUILD_DIR:-$root/build}"
standin="$build/standin/qvstandin"
qvcmd="$build/cmdline/qvcmd"
for program in "$standin" "$qvcmd"; do
	if [ ! -x "$program" ]; then
		echo "demo: $program is missing; build first (scripts/build.sh)" >&2
		exit 1
	fi
done

work="$(mktemp -d)"
standin_pid=""
cleanup()
{
	if [ -n "$standin_pid" ] && kill -0 "$standin_pid" 2>/dev/null; then
		kill -TERM "$standin_pid" 2>/dev/null || true
		# At most 5 s for a clean stop.
		for _ in $(seq 50); do
			kill -0 "$standin_pid" 2>/dev/null || break
			sleep 0.1
		done
		kill -KILL "$standin_pid" 2>/dev/null || true
		wait "$standin_pid" 2>/dev/null || true
	fi
	rm -rf "$work"
}
trap cleanup EXIT

# A free port: a few random ones, each given up when the stand-in reports it taken or is not
# ready within 10 s.
port=""
for _ in 1 2 3 4 5; do
	candidate=$((20000 + RANDOM % 40000))
	: >"$work/standin.log"
	"$standin" -f -x "$root/standin/fixtures/demo.json" -p "$candidate" -a 127.0.0.1 -d "$work" \
		>"$work/standin.log" 2>&1 &
	standin_pid=$!
	for _ in $(seq 100); do
		if grep -q "Listening started on port \[$candidate\]" "$work/standin.log"; then
			port=$candidate
			break
		fi
		kill -0 "$standin_pid" 2>/dev/null || break
		sleep 0.1
	done
	[ -n "$port" ] && break
	kill -TERM "$standin_pid" 2>/dev/null || true
	wait "$standin_pid" 2>/dev/null || true
	standin_pid=""
done
if [ -z "$port" ]; then
	echo "demo: the stand-in did not start:" >&2
	cat "$work/standin.log" >&2
	exit 1
fi
server="127.0.0.1:$port"
mkdir -m 0700 "$work/state"
export XDG_STATE_HOME="$work/state"

status=0
if [ $# -eq 0 ]; then
	# The script names the server; its copy in the work folder gets the stand-in's.
	sed "s/@SERVER@/$server/g" "$root/scripts/demo.qvcmd" >"$work/demo.qvcmd"
	(cd "$work" && "$qvcmd" -f demo.qvcmd </dev/null) || status=$?
else
	arguments=()
	for argument in "$@"; do
		arguments+=("${argument//@SERVER@/$server}")
	done
	"$qvcmd" "${arguments[@]}" || status=$?
fi
exit "$status"
