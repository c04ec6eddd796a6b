// The manager window's list of DHCP superscopes: one row per distinct superscope name among the
// cached scope instances (letter case ignored). Opening a row shows the superscope's bucket.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerSuperscopeList : public xwManagerList
{
public:
	explicit xwManagerSuperscopeList(xwManagerWindow* inWindow);
	~xwManagerSuperscopeList() override = default;

	bool supportsAddressUtilization() override { return true; }
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	// Superscope rows carry no object IDs: always empty.
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	void update() override;

	static const xwTree::columnInfo kDefaultCols[];
};
