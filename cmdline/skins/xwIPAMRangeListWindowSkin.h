// The text skin of the IP range window: it draws no rows and no buttons; the command handlers
// read the window's rows themselves.
#pragma once

#include <string>

#include "controllers/xwIPAMRangeListWindowSkinBase.h"

class xwIPAMRange;
class xwIPAMRangeListWindow;

class xwIPAMRangeListWindowSkin : public xwIPAMRangeListWindowSkinBase
{
public:
	// Creates its window for the range (an empty one without).
	explicit xwIPAMRangeListWindowSkin(const xwIPAMRange* inRange);
	~xwIPAMRangeListWindowSkin() override;

	// A new skin; its window, which it owns.
	static xwIPAMRangeListWindow* create(const xwIPAMRange* inRange);

	void reloadTree(const xwTree* inTree) override {}
	void rebuildTree() override {}
	void enableDisableButtons() override {}
	void setDeleteCommandName(const std::string& inName) override {}
};
