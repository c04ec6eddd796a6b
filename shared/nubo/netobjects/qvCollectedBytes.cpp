/*
 * Incoming bytes are appended to one contiguous block whose capacity starts at 4096 and doubles.
 * The capacity alone tells which allocator owns the block: below kMappedFrom it is the heap, from
 * there on mmap, so grow and release must choose by the same limit.
 */
#include "netobjects/qvCollectedBytes.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "util/qvHugePages.h"

namespace
{
// From this capacity on the block is mapped memory of its own, which grows by remapping its pages.
constexpr size_t kMappedFrom = 1024u * 1024u;
}

qvCollectedBytes::~qvCollectedBytes()
{
	release();
}

void qvCollectedBytes::release()
{
	if (itsCapacity >= kMappedFrom)
		::munmap(itsData, itsCapacity);
	else
		std::free(itsData);
	itsData = nullptr;
	itsCapacity = 0;
	itsSize = 0;
}

// The subtraction cannot wrap, since inCapacity exceeds itsCapacity, which is never below itsSize.
// The result is rounded up by doubling.
void qvCollectedBytes::reserve(size_t inCapacity)
{
	if (inCapacity > itsCapacity)
		grow(inCapacity - itsSize);
}

void qvCollectedBytes::append(const un8* inData, size_t inLength)
{
	if (inLength == 0)
		return;
	if (inLength > itsCapacity - itsSize)
		grow(inLength);
	std::memcpy(itsData + itsSize, inData, inLength);
	itsSize += inLength;
}

void qvCollectedBytes::grow(size_t inLength)
{
	// Bounding the total to a quarter of the size_t range keeps the doubling below from
	// overflowing.
	if (inLength > static_cast<size_t>(-1) / 4 - itsSize)
		throw std::bad_alloc();
	size_t theCapacity = itsCapacity != 0 ? itsCapacity : 4096;
	// With 4000 bytes held in 4096, appending 5000 passes 8192 (4192 free) and stops at 16384.
	while (theCapacity - itsSize < inLength)
		theCapacity *= 2;
	void* theData = nullptr;
	if (theCapacity < kMappedFrom)
	{
		theData = std::realloc(itsData, theCapacity);
		if (!theData)
			throw std::bad_alloc();
	}
	else if (itsCapacity >= kMappedFrom)
	{
		theData = ::mremap(itsData, itsCapacity, theCapacity, MREMAP_MAYMOVE);
		if (theData == MAP_FAILED)
			throw std::bad_alloc();
	}
	else
	{
		theData = ::mmap(nullptr, theCapacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (theData == MAP_FAILED)
			throw std::bad_alloc();
		// Crossing the limit changes allocators, so this one step has to copy; the old heap block
		// is freed only afterwards.
		if (itsSize > 0)
			std::memcpy(theData, itsData, itsSize);
		std::free(itsData);
	}
	if (theCapacity >= kMappedFrom)
		qvAdviseHugePages(theData, theCapacity);
	itsData = static_cast<un8*>(theData);
	itsCapacity = theCapacity;
}
