// An owned, growable byte buffer of a size known only at run time.
#pragma once

#include "qvTypes.h"

class qvAlloc
{
public:
	qvAlloc() = default;
	// Allocates inSize bytes; see allocate.
	qvAlloc(un32 inSize, bool inThrowing);
	// Allocates inOther's size and copies its bytes.
	qvAlloc(const qvAlloc& inOther, bool inThrowing);
	qvAlloc(const qvAlloc& inOther) : qvAlloc(inOther, true) {}
	// Adopts a buffer allocated with new[]; the object frees it.
	qvAlloc(un8* inBuffer, un32 inSize);
	qvAlloc& operator=(const qvAlloc&) = delete;
	virtual ~qvAlloc();

	// Frees the present buffer and allocates inSize new bytes. A throwing allocation raises
	// std::bad_alloc on failure, the other one leaves a null pointer. True when the pointer is set.
	bool allocate(un32 inSize, bool inThrowing);
	// Makes the buffer at least inSize bytes long, keeping its content at the start. The old
	// buffer is untouched when a non-throwing allocation fails.
	bool grow(un32 inSize, bool inThrowing);
	// Frees the present buffer and adopts the given one (allocated with new[]).
	void setData(un8* inBuffer, un32 inSize);
	void clear();

	un8* getData() { return itsData; }
	const un8* getData() const { return itsData; }
	un32 getSize() const { return itsSize; }

private:
	un8* itsData = nullptr;
	un32 itsSize = 0;
};
