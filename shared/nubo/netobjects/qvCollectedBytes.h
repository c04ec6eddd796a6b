// The bytes of an object's incoming data as its packets arrive, in one block that grows by doubling.
// A large block is mapped memory of its own, which grows by remapping its pages instead of copying
// them.
#pragma once

#include <cstddef>

#include "qvTypes.h"

class qvCollectedBytes
{
public:
	qvCollectedBytes() = default;
	qvCollectedBytes(const qvCollectedBytes&) = delete;
	qvCollectedBytes& operator=(const qvCollectedBytes&) = delete;
	~qvCollectedBytes();

	// Throws std::bad_alloc when the block cannot grow; the bytes held stay.
	void append(const un8* inData, size_t inLength);
	// Makes room for at least inCapacity bytes in all, so that appending up to that size never
	// moves the block; throws std::bad_alloc like append.
	void reserve(size_t inCapacity);
	size_t capacity() const { return itsCapacity; }
	// Drops the bytes and keeps the block.
	void clear() { itsSize = 0; }
	// Drops the bytes from inSize on (nothing when there are no more).
	void truncate(size_t inSize) { itsSize = inSize < itsSize ? inSize : itsSize; }

	const un8* data() const { return itsData; }
	size_t size() const { return itsSize; }
	bool empty() const { return itsSize == 0; }

private:
	void release();
	// Grows the block so that inLength more bytes fit.
	void grow(size_t inLength);

	un8* itsData = nullptr;
	size_t itsSize = 0;
	size_t itsCapacity = 0;
};
