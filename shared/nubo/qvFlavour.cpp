/*
 * Keeps the flavour in one atomic, daemon until set; relaxed ordering, as it publishes no other
 * data.
 */
#include "qvFlavour.h"

#include <atomic>

namespace
{
std::atomic<qvLibraryFlavour> gFlavour{qvLibraryFlavour::daemon};
}

void qvSetLibraryFlavour(qvLibraryFlavour inFlavour)
{
	gFlavour.store(inFlavour, std::memory_order_relaxed);
}

qvLibraryFlavour qvGetLibraryFlavour()
{
	return gFlavour.load(std::memory_order_relaxed);
}
