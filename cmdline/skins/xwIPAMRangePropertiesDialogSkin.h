// The text skin of the IP range properties dialog: it shows nothing; the dialog's questions and
// errors reach the user through the console dialog manager and the message reporter.
#pragma once

#include <string>

#include "controllers/xwIPAMRangePropertiesDialogSkinBase.h"

class xwIPAMRangePropertiesDialog;

class xwIPAMRangePropertiesDialogSkin : public xwIPAMRangePropertiesDialogSkinBase
{
public:
	// Creates its dialog, which it owns.
	xwIPAMRangePropertiesDialogSkin();
	~xwIPAMRangePropertiesDialogSkin() override;

	// A new skin; its dialog.
	static xwIPAMRangePropertiesDialog* create();

	void hiliteField(int32 inField) override {}
	void updateLabels(const std::string& inUsableRange, const std::string& inCountLabel, const std::string& inCount,
	                  const std::string& inFirst, const std::string& inLast) override
	{
	}
	void enableDisableStuff() override {}
	void setAllocatedPercentage(un64 inInSubranges, un32 inPercent) override {}
};
