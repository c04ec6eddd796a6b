#!/usr/bin/env bash
# Builds the whole project twice with sanitizers and runs the tests in each build:
#   build-asan/  AddressSanitizer with UndefinedBehaviorSanitizer (leaks included): every test;
#   build-tsan/  ThreadSanitizer: every test (the threaded and socket tests are the ones it is for).
# Any sanitizer report fails the test that caused it. "asan" or "tsan" as the first argument runs
# only that half. Further arguments that begin with "-" are passed to CMake's configure step; the
# others name directories of tests/, and then only those test programs are built and run:
#
#   scripts/test-sanitizers.sh tsan nubo/threads nubo/net ...
#
# as CI's ThreadSanitizer pass does (tests/nubo/net -> test_nubo_net); the same works with "asan".
# The tests are the ones CTest lists, but each test program runs as a few processes (about 20 tests
# each, given to it by name; more for a program whose tests took long in the last run, so that the
# end of the run does not wait for it), not as one process a test: scripts/run-test-shards.py, which
# names every test that fails, prints its output and the count of tests run, and bounds each process
# by the time limit of one test. Scripts and fuzz replays run through CTest as before.
# QV_JOBS sets the parallelism of the build (default: one job a core), QV_TEST_JOBS how many test
# processes run at a time (default: three a core with either sanitizer; most tests wait most of the
# time, for their child processes, sockets and time-outs; the largest ThreadSanitizer process, an
# updater shard with its 75 MiB packages, stays near 1.5 GB, most others under 400 MB). The wall
# time of each build and test run is printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${QV_JOBS:-$(nproc)}"
cores="$(nproc)"
which="${1:-all}"
shift $(($# > 0 ? 1 : 0))
source "$root/scripts/phases.sh"

cmake_args=()
programs=()
for arg in "$@"; do
	case "$arg" in
	-*) cmake_args+=("$arg") ;;
	*)
		dir="${arg%/}"
		[ -d "$root/tests/$dir" ] || { echo "no test directory tests/$dir" >&2; exit 2; }
		programs+=("test_${dir//\//_}")
		;;
	esac
done

"$root/scripts/install-deps.sh"

# Tests whose child processes change their root directory or their user: LeakSanitizer cannot
# inspect such a process (no /proc in the new root; a process that gave up root is not dumpable)
# and ends it with a fatal error, so these run with the leak check off.
no_leak_tests="${QV_SANITIZE_NO_LEAK_TESTS:-^qvDaemonTest\.PidFile|^qvProcessTest\.RootUserAndGroup$}"

# The programs chosen on the command line, as a CTest label selection (each test carries its
# program's name as a label); empty when every test runs.
chosen=()
if [ ${#programs[@]} -gt 0 ]; then
	chosen=(-L "^($(IFS='|'; echo "${programs[*]}"))\$")
fi

build_suite()
{
	local build="$1" sanitize="$2"
	cmake -S "$root" -B "$build" -G Ninja -DQV_SANITIZE="$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		"${cmake_args[@]}" >/dev/null || return
	if [ ${#programs[@]} -gt 0 ]; then
		cmake --build "$build" --parallel "$jobs" --target "${programs[@]}"
	else
		cmake --build "$build" --parallel "$jobs"
	fi
}

test_suite()
{
	local build="$1" sanitize="$2" jobs
	jobs="${QV_TEST_JOBS:-$((3 * cores))}"
	# No more at a time than the memory holds at about 768 MiB a process (most take far less, a few
	# near 1.5 GB): a machine with many cores and little memory would otherwise run out of it.
	if [ -z "${QV_TEST_JOBS:-}" ]; then
		local available
		available="$(awk '/^MemAvailable:/ { print int($2 / 786432) }' /proc/meminfo 2>/dev/null || echo 0)"
		if [ "${available:-0}" -ge 2 ] && [ "$available" -lt "$jobs" ]; then jobs="$available"; fi
	fi
	cd "$build" || return
	if [ "$sanitize" = address ]; then
		run_tests "$build" "$jobs" "${chosen[@]}" -E "$no_leak_tests" || return
		# The rest: every one of them still runs under AddressSanitizer and UndefinedBehaviorSanitizer,
		# only without the leak check at exit; named here, so that the two counts add up in the log.
		echo "== run again with the leak check off (their child processes change root or user):" \
			$(ctest -N "${chosen[@]}" -R "$no_leak_tests" | sed -n 's/^ *Test *#[0-9]*: //p') >&2
		ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" run_tests "$build" "$jobs" "${chosen[@]}" -R "$no_leak_tests" ||
			return
	else
		run_tests "$build" "$jobs" "${chosen[@]}" || return
	fi
	cd "$root"
}

# run_tests BUILD-DIR JOBS CTEST-SELECTION...: the tests CTest would select, a few processes a program.
# The processes are planned by the seconds each test took in the build's last run (test-times.txt,
# written by every run), or in a new build by those kept in scripts/test-times/ for the sanitizer.
run_tests()
{
	local build="$1" jobs="$2" times
	shift 2
	times="$build/test-times.txt"
	[ -f "$times" ] || times="$root/scripts/test-times/$(basename "$build").txt"
	python3 "$root/scripts/run-test-shards.py" --jobs "$jobs" --timeout 900 --times "$times" \
		--record "$build/test-times.txt" "$build" "$@"
}

# run_suite NAME BUILD-DIR SANITIZER; the functions a phase runs check their own failures, since
# errexit does not reach into them there.
run_suite()
{
	local name="$1" build="$2" sanitize="$3"
	phase "$name build" build_suite "$build" "$sanitize"
	phase "$name tests" test_suite "$build" "$sanitize"
}

# halt_on_error: the first report ends the test program with a failure, so no report goes unseen.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# atexit_sleep_ms: a program that ends while threads of its own still run (the signal thread waits in
# sigwait for the whole process) sleeps that long at exit, so that those threads may meet what the
# exit tears down; the default of a second costs a second per test, 100 ms leaves them the time of
# several polling rounds.
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:atexit_sleep_ms=100}"

case "$which" in
asan) run_suite asan "$root/build-asan" address ;;
tsan) run_suite tsan "$root/build-tsan" thread ;;
all)
	run_suite asan "$root/build-asan" address
	run_suite tsan "$root/build-tsan" thread
	;;
*)
	echo "usage: $0 [asan|tsan|all] [-DCMAKE-SETTING...] [TEST-DIRECTORY...]" >&2
	exit 2
	;;
esac
