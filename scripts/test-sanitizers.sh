#!/usr/bin/env bash
# Builds the whole project twice with sanitizers and runs the tests in each build:
#   build-asan/  AddressSanitizer with UndefinedBehaviorSanitizer (leaks included): every test;
#   build-tsan/  ThreadSanitizer: every test (the threaded and socket tests are the ones it is for).
# Any sanitizer report fails the test that caused it. "asan" or "tsan" as the first argument runs
# only that half; QV_JOBS sets the parallelism of the build and of CTest.
#
#   scripts/test-sanitizers.sh tsan nubo/threads nubo/net ...
# builds and runs only the test programs of those directories of tests/ (and what they need), as
# CI's ThreadSanitizer pass does; the same works with "asan".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${QV_JOBS:-$(nproc)}"
which="${1:-all}"
shift $(($# > 0 ? 1 : 0))
# Test programs are named after their directory: tests/nubo/net -> test_nubo_net.
programs=()
for dir in "$@"; do
	dir="${dir%/}"
	[ -d "$root/tests/$dir" ] || { echo "no test directory tests/$dir" >&2; exit 2; }
	programs+=("test_${dir//\//_}")
done

"$root/scripts/install-deps.sh"

# Tests whose child processes change their root directory or their user: LeakSanitizer cannot
# inspect such a process (no /proc in the new root; a process that gave up root is not dumpable)
# and ends it with a fatal error, so these run with the leak check off.
no_leak_tests="${QV_SANITIZE_NO_LEAK_TESTS:-^qvDaemonTest\.PidFile|^qvProcessTest\.RootUserAndGroup$}"

run_suite()
{
	local build="$1" sanitize="$2"
	local flags=()
	# ThreadSanitizer's reports name functions, files and lines with line tables alone (-g1),
	# which compile much faster than full debug information.
	[ "$sanitize" = thread ] && flags+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
	cmake -S "$root" -B "$build" -G Ninja -DQV_SANITIZE="$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		"${flags[@]}" >/dev/null
	local chosen=()
	if [ ${#programs[@]} -gt 0 ]; then
		cmake --build "$build" --parallel "$jobs" --target "${programs[@]}"
		local IFS='|'
		chosen=(-L "^(${programs[*]})\$")
	else
		cmake --build "$build" --parallel "$jobs"
	fi
	cd "$build"
	if [ "$sanitize" = address ]; then
		ctest --output-on-failure --parallel "$jobs" --timeout 900 "${chosen[@]}" -E "$no_leak_tests"
		ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure --parallel "$jobs" --timeout 900 \
			"${chosen[@]}" -R "$no_leak_tests"
	else
		ctest --output-on-failure --parallel "$jobs" --timeout 900 "${chosen[@]}"
	fi
	cd "$root"
}

# halt_on_error: the first report ends the test program with a failure, so no report goes unseen.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"

case "$which" in
asan) run_suite "$root/build-asan" address ;;
tsan) run_suite "$root/build-tsan" thread ;;
all)
	run_suite "$root/build-asan" address
	run_suite "$root/build-tsan" thread
	;;
*)
	echo "usage: $0 [asan|tsan|all] [TEST-DIRECTORY...]" >&2
	exit 2
	;;
esac
