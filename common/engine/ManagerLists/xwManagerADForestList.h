// The manager window's list of Active Directory forests: one row per cached forest. It removes
// forests and asks the central server to reload the AD sites; changes need the IPAM
// administration privilege.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"
#include "engine/xwADForest.h"

class xwManagerADForestList : public xwManagerList
{
public:
	explicit xwManagerADForestList(xwManagerWindow* inWindow);
	~xwManagerADForestList() override = default;

	bool matches(bucketfilterType inType) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	// Command 6 throws the thread's error when the removal failed.
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	void update() override;

	static bool getForestForFilter(xwTree::filter* inFilter, xwADForest& outForest);
	// Starts the reload of the AD sites without waiting (the site list offers it too).
	static void doReloadADSites(xwManagerWindow* inWindow);

	static const xwTree::columnInfo kDefaultCols[];

private:
	bool removeForests(const std::vector<un32>& inForestIDs);
};
