// A value writer that owns its buffer and grows it by doubling.
#pragma once

#include "netobjects/qvNetWriter.h"

class qvDynamicNetWriter : public qvNetWriter
{
public:
	// The first allocation is inInitialSize bytes (must be positive); nothing is allocated before
	// the first write.
	explicit qvDynamicNetWriter(un32 inInitialSize);
	~qvDynamicNetWriter() override;

	// Makes room for inMore bytes behind those written, in one allocation of just that size when
	// the buffer is smaller: a caller that knows what it will write saves the regrowth and its
	// copies. Throws as a write of that size would.
	void reserve(un64 inMore);

protected:
	void resizeIfNeeded(un64 inRequired) override;

private:
	// Moves what was written into a new buffer of inCapacity bytes (at most 0xFFFFFFFF).
	void moveToBuffer(un64 inCapacity);

	un32 itsInitialSize;
	// The buffer this writer allocated (and frees), even after setBuffer pointed it elsewhere.
	un8* itsOwnedBuffer = nullptr;
};
