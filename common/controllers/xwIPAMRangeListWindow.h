// The window of one IP address range with its addresses; the manager window owns it.
#pragma once

#include "controllers/xwWindow.h"
#include "engine/xwIPAMRange.h"
#include "util/qvIPv6.h"

class xwIPAMRangeListWindow : public xwWindow
{
public:
	xwIPAMRangeListWindow(qvControllerSkin* inSkin, const xwIPAMRange& inRange) : xwWindow(inSkin), itsRange(inRange)
	{
	}

	// The window of the range, from the installed window factory; null when none is installed or
	// it opens nothing.
	static xwIPAMRangeListWindow* create(const xwIPAMRange& inRange);

	// True for the range this window shows (object type 6 and its ID).
	bool isWorkingWith(objectType inType, unsigned inID) const override;
	// Selects the address's row, possibly once the rows have arrived; may throw its own 2049
	// messages.
	virtual void doJumpTo(const qvIPv6& inAddress) = 0;

	const xwIPAMRange& getRange() const { return itsRange; }

protected:
	xwIPAMRange itsRange;
};
