// The DHCP configuration window of one scope: its instances on their servers over the scope's range.
#pragma once

#include <vector>

#include "controllers/xwWindow.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwScope.h"
#include "util/qvIPv6.h"

class xwDHCPConfigWindow : public xwWindow
{
public:
	explicit xwDHCPConfigWindow(qvControllerSkin* inSkin) : xwWindow(inSkin) {}

	// The window of the instances over the range, from the installed window factory; null when
	// none is installed or it opens nothing.
	static xwDHCPConfigWindow* create(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange);

	// Selects the address's row, possibly once the rows have arrived; may throw its own 2049
	// messages.
	virtual void doJumpTo(const qvIPv6& inAddress) = 0;
};
