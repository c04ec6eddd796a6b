/*
 * Keeps one new[] array and its length in step: allocate drops the old bytes, grow carries them
 * over, and setData takes over a caller's array.
 */
#include "util/qvAlloc.h"

#include <cstring>
#include <new>

#include "debug/qvInfoLog.h"

qvAlloc::qvAlloc(un32 inSize, bool inThrowing)
{
	allocate(inSize, inThrowing);
}

qvAlloc::qvAlloc(const qvAlloc& inOther, bool inThrowing)
{
	if (allocate(inOther.itsSize, inThrowing) && inOther.itsSize)
		std::memcpy(itsData, inOther.itsData, inOther.itsSize);
}

qvAlloc::qvAlloc(un8* inBuffer, un32 inSize) : itsData(inBuffer), itsSize(inSize) {}

qvAlloc::~qvAlloc()
{
	delete[] itsData;
}

bool qvAlloc::allocate(un32 inSize, bool inThrowing)
{
	qvAssert(inSize);
	// Cleared before the allocation: if new throws, the members hold null and 0 rather than a
	// freed pointer.
	clear();
	// The size is recorded with the pointer, so that a failed allocation leaves an empty buffer.
	itsData = inThrowing ? new un8[inSize] : new (std::nothrow) un8[inSize];
	itsSize = itsData ? inSize : 0;
	return itsData != nullptr;
}

bool qvAlloc::grow(un32 inSize, bool inThrowing)
{
	if (itsData && itsSize >= inSize)
		return true;
	un8* theData = inThrowing ? new un8[inSize] : new (std::nothrow) un8[inSize];
	if (!theData)
		return false;
	if (itsData && itsSize)
		std::memcpy(theData, itsData, itsSize);
	// Freed after the allocation and the copy have succeeded, so a failure loses no data.
	delete[] itsData;
	itsData = theData;
	itsSize = inSize;
	return true;
}

void qvAlloc::setData(un8* inBuffer, un32 inSize)
{
	// Passing the present pointer again changes just the size; freeing it here would leave it
	// dangling.
	if (inBuffer != itsData)
		delete[] itsData;
	itsData = inBuffer;
	itsSize = inSize;
}

void qvAlloc::clear()
{
	delete[] itsData;
	itsData = nullptr;
	itsSize = 0;
}
