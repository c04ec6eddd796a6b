/*
 * Writes land in a heap buffer that is replaced by a larger one when room runs out. Both reserve,
 * which takes the exact size, and resizeIfNeeded, which doubles, end in moveToBuffer, the one
 * place where the buffer changes.
 */
#include "netobjects/qvDynamicNetWriter.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "util/qvHugePages.h"

qvDynamicNetWriter::qvDynamicNetWriter(un32 inInitialSize) : itsInitialSize(inInitialSize)
{
	qvAssert(inInitialSize > 0);
	if (itsInitialSize == 0)
		itsInitialSize = 1;
}

qvDynamicNetWriter::~qvDynamicNetWriter()
{
	delete[] itsOwnedBuffer;
}

void qvDynamicNetWriter::reserve(un64 inMore)
{
	const un64 theRequired = static_cast<un64>(count()) + inMore;
	if (itsBufferSize >= theRequired)
		return;
	if (theRequired > 0xFFFFFFFFu)
	{
		itsGood = false;
		throw std::length_error("qvDynamicNetWriter::reserve");
	}
	moveToBuffer(theRequired);
}

void qvDynamicNetWriter::resizeIfNeeded(un64 inRequired)
{
	if (itsBufferSize >= inRequired)
		return;
	if (inRequired > 0xFFFFFFFFu)
	{
		itsGood = false;
		throw std::length_error("qvDynamicNetWriter::resizeIfNeeded");
	}
	// An initial size of 100 and a need of 350 gives 100, 200, 400. The sum is 64 bits wide so
	// that doubling cannot wrap before it is capped to the 32-bit limit.
	un64 theCapacity = itsBufferSize != 0 ? itsBufferSize : itsInitialSize;
	while (theCapacity < inRequired)
		theCapacity *= 2;
	if (theCapacity > 0xFFFFFFFFu)
		theCapacity = 0xFFFFFFFFu;
	moveToBuffer(theCapacity);
}

void qvDynamicNetWriter::moveToBuffer(un64 inCapacity)
{
	// Cleared first so that the writer stays marked as failed if the allocation throws.
	itsGood = false;
	// Only the bytes written are ever read: the room beyond them stays as the allocator gives it.
	un8* theNew = new un8[inCapacity];
	itsGood = true;
	qvAdviseHugePages(theNew, inCapacity);
	// The count must be taken and the bytes copied before the old buffer is freed, as itsBuffer
	// may point into it.
	const un32 theCount = count();
	if (theCount != 0)
		std::memcpy(theNew, itsBuffer, theCount);
	delete[] itsOwnedBuffer;
	itsOwnedBuffer = theNew;
	itsBuffer = theNew;
	itsCurPos = theNew + theCount;
	itsBufferSize = static_cast<un32>(inCapacity);
}
