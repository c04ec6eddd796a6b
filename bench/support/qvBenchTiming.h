// The timing the benchmarks share: the best wall time of a few runs, each after its own set-up, and
// the line by which scripts/bench.sh collects every ratio into its summary.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace qvbench
{
constexpr int kRuns = 5;

// The shortest of kRuns runs of inWork, each preceded by inPrepare (not timed), in seconds.
inline double bestOf(const std::function<void()>& inPrepare, const std::function<void()>& inWork)
{
	using Clock = std::chrono::steady_clock;
	double theBest = 1e30;
	for (int i = 0; i < kRuns; ++i)
	{
		inPrepare();
		const Clock::time_point theStart = Clock::now();
		inWork();
		theBest = std::min(theBest, std::chrono::duration<double>(Clock::now() - theStart).count());
	}
	return theBest;
}
// Prints the ratio's line for the summary of scripts/bench.sh:
//   bench-ratio: <measure> | <ratio> | <target>
// (the ratio meets its target when it is at most the target; the measure holds no "|"). True when met.
inline bool reportRatio(const char* inMeasure, double inRatio, double inTarget)
{
	std::printf("bench-ratio: %s | %.2f | %.2f\n", inMeasure, inRatio, inTarget);
	return inRatio <= inTarget;
}
} // namespace qvbench
