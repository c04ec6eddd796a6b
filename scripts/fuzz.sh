#!/usr/bin/env bash
# Builds and runs the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz/ (or $QV_FUZZ_BUILD_DIR).
#
#   scripts/fuzz.sh build                  configure and build every target
#   scripts/fuzz.sh list                   the target names
#   scripts/fuzz.sh run KIND [SECONDS] [libFuzzer options...]
#                                          fuzz one target (default 600 s, one process); new inputs go to
#                                          build-fuzz/work/KIND/corpus, crashes to build-fuzz/work/KIND/
#   scripts/fuzz.sh test                   every target over its seed corpus and regression inputs
#
# A crash found by "run" is fixed, then its input is copied into fuzz/regression/KIND/ so that the
# ordinary test build replays it from then on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_FUZZ_BUILD_DIR:-$root/build-fuzz}"

configure_and_build()
{
	"$root/scripts/install-deps.sh"
	if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
		SUDO=""
		if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
		$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang libclang-rt-dev \
			|| $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev
	fi
	CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DQV_BUILD_FUZZ=ON -DQV_BUILD_TESTS=OFF \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build "$build" --parallel "${QV_JOBS:-$(nproc)}"
}

case "${1:-}" in
build)
	configure_and_build
	;;
list)
	for f in "$root"/fuzz/*_fuzz.cpp; do basename "$f" _fuzz.cpp; done
	;;
run)
	kind="${2:?target kind, see: scripts/fuzz.sh list}"
	seconds="${3:-600}"
	shift $(($# < 3 ? $# : 3))
	program="$build/fuzz/fuzz_$kind"
	[ -x "$program" ] || configure_and_build
	work="$build/work/$kind"
	mkdir -p "$work/corpus" "$work/artifacts"
	inputs=("$work/corpus" "$root/fuzz/corpus/$kind")
	[ -d "$root/fuzz/regression/$kind" ] && inputs+=("$root/fuzz/regression/$kind")
	# ASan's quarantine of freed blocks (256 MiB by default) would make up most of the resident size a
	# run reports, hiding what an input makes the code hold, and its recycling costs every run page
	# faults; 16 MiB still keeps the blocks of several inputs from reuse. Options given win.
	export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
	# A target's own limits come before the options given, which win (libFuzzer takes the last).
	limits=()
	case "$kind" in
	cmdline)
		# Script text of at most 4 KiB: several times the longest line a user types or a script
		# holds (a TXT record with a 2,048-bit key is about 420 characters). Without a limit the
		# over-long-line seed (10 KiB, past the loop's line buffer) lets the inputs grow to its size
		# and the rate falls to a half. The over-long-line path stays with the replay of the seed
		# corpus (scripts/fuzz.sh test and CTest), which reads every input whole.
		limits+=(-max_len=4096)
		;;
	esac
	exec "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
		-print_final_stats=1 -artifact_prefix="$work/artifacts/" "${limits[@]}" "$@" "${inputs[@]}"
	;;
test)
	[ -d "$build/fuzz" ] || configure_and_build
	cd "$build"
	ctest --output-on-failure -L fuzz --parallel "${QV_JOBS:-$(nproc)}"
	;;
*)
	sed -n '2,14p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
	exit 2
	;;
esac
