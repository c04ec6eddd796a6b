// The timing the benchmarks share: the best wall time of a few runs, each after its own set-up.
#pragma once

#include <algorithm>
#include <chrono>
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
} // namespace qvbench
