// The manager window's list of Active Directory sites: the sites of every cached forest, or of
// one forest while its bucket is selected.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"
#include "engine/xwADSite.h"

class xwManagerADSiteList : public xwManagerList
{
public:
	// Passes the sites of one forest.
	class filterByForestID : public xwTree::filter
	{
	public:
		explicit filterByForestID(un32 inForestID) : itsForestID(inForestID) {}
		bool matches(xwTree::node* inNode) override;
		un32 itsForestID;
	};

	explicit xwManagerADSiteList(xwManagerWindow* inWindow);
	~xwManagerADSiteList() override = default;

	bool matches(bucketfilterType inType) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	void update() override;

	static bool getSiteForFilter(xwTree::filter* inFilter, xwADSite& outSite);

	static const xwTree::columnInfo kDefaultCols[];
};
