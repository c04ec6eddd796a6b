// The manager window's list of appliances (object type 27): one row per cached appliance with its
// address, type and state; an appliance that is not accessible shows as an inactive row with the
// warning overlay. The list decides which appliance commands apply but runs none of them here.
#pragma once

#include <vector>

#include "engine/ManagerLists/xwManagerList.h"

class xwAppliance;

class xwManagerApplianceList : public xwManagerList
{
public:
	explicit xwManagerApplianceList(xwManagerWindow* inWindow);
	~xwManagerApplianceList() override = default;

	bool matches(bucketfilterType inType) override;
	bool supportsCommandInToolbar(commandType inCommand) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	int compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn) override;
	void updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues) override;
	int getOverlayIcon(xwTree::node* inNode) override;
	bool getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues) override { return false; }
	void update() override;

	// Copies of the cached appliances of the selected rows; rows no longer cached are skipped.
	bool getSelectedAppliances(std::vector<xwAppliance>& outAppliances);
	void getEnabledCommandsFor(const std::vector<xwAppliance>& inAppliances, commandMap& ioMap);

	static const xwTree::columnInfo kDefaultCols[];
	static constexpr un32 kIcon = 14;
	static constexpr unsigned kAddressColumn = 1;
};
