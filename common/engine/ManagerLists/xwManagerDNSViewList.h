// The manager window's list of DNS view names: one row per distinct view name over all DNS
// servers, so that the user sees which views exist. It has no commands of its own.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerDNSViewList : public xwManagerList
{
public:
	explicit xwManagerDNSViewList(xwManagerWindow* inWindow);
	~xwManagerDNSViewList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
	static constexpr un32 kViewIcon = 10;

	bool matches(bucketfilterType inType) override;
	void update() override;
	// Never any: the zones of a view are shown through the view buckets of the zone list.
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
};
