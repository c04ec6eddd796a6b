/*
 * Asks the kernel to back a block of at least 4 MiB with huge pages, where the platform headers
 * define that advice.
 */
#include "util/qvHugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace
{
constexpr size_t kAdviseFrom = 4u * 1024u * 1024u;
}

void qvAdviseHugePages(void* inStart, size_t inLength)
{
#ifdef MADV_HUGEPAGE
	if (inLength < kAdviseFrom)
		return;
	const uintptr_t thePage = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
	const uintptr_t theStart = reinterpret_cast<uintptr_t>(inStart);
	// Start rounds up and end rounds down, keeping neighbouring memory out: with 4096-byte pages,
	// a start of 5000 becomes 8192.
	const uintptr_t theFirst = (theStart + thePage - 1) / thePage * thePage;
	const uintptr_t theEnd = (theStart + inLength) / thePage * thePage;
	// A refused hint changes nothing, so the result is not looked at.
	if (theEnd > theFirst)
		::madvise(reinterpret_cast<void*>(theFirst), theEnd - theFirst, MADV_HUGEPAGE);
#else
	(void)inStart;
	(void)inLength;
#endif
}
