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

protected:
	void resizeIfNeeded(un64 inRequired) override;

private:
	un32 itsInitialSize;
	// The buffer this writer allocated (and frees), even after setBuffer pointed it elsewhere.
	un8* itsOwnedBuffer = nullptr;
};
