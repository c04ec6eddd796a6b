// The skin operations the IP range properties dialog asks for. The text front end shows nothing:
// every operation does nothing, and the dialog's questions and errors reach the user through the
// dialog manager and the message reporter.
#pragma once

#include <string>

#include "controllers/xwDialogBoxSkinBase.h"
#include "qvTypes.h"

class xwIPAMRangePropertiesDialogSkinBase : public xwDialogBoxSkinBase
{
public:
	// The entry field at fault.
	virtual void hiliteField(int32 inField) {}
	// Usable range, count label, count, first address, last address.
	virtual void updateLabels(const std::string& inUsableRange, const std::string& inCountLabel,
	                          const std::string& inCount, const std::string& inFirst, const std::string& inLast)
	{
	}
	virtual void enableDisableStuff() {}
	// The number of addresses in sub-ranges and their share of the range in percent.
	virtual void setAllocatedPercentage(un64 inInSubranges, un32 inPercent) {}
};
