// The properties dialog of one or more IP address ranges: it folds the ranges' values into one set
// of dialog values (a value that differs between them shows as mixed), offers the AD site and cloud
// network choices that apply, checks a single range before it is saved, offers to file a new
// sub-range in its parent's folder, and saves on the range-saving thread. Whether it may change the
// ranges is their edit right.
//
// The static checks below need no dialog: the scope properties dialog uses them too.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwDialogBox.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwNameIDEntry.h"
#include "util/qvIPRange.h"

class xwIPAMRangePropertiesDialogSkinBase;

// Told when a custom field of the dialog changes.
class xwOnChangeCFDelegate
{
public:
	virtual ~xwOnChangeCFDelegate() = default;
	virtual void handleOnChangeCF() = 0;
};

class xwIPAMRangePropertiesDialog : public xwDialogBox, public xwOnChangeCFDelegate
{
public:
	xwIPAMRangePropertiesDialog(qvControllerSkin* inSkin, const std::vector<xwIPAMRange>& inRanges);
	~xwIPAMRangePropertiesDialog() override;

	// The dialog of the ranges owned by the window, from the installed window factory; null when
	// none is installed or it opens nothing.
	static xwIPAMRangePropertiesDialog* create(const std::vector<xwIPAMRange>& inRanges, xwWindow* inOwner);
	// The dialog of a new range, owned by the window: the template's locked flag, and with a legal
	// start its bounds, subnet and auto-assign flags, are taken over; null as above.
	static xwIPAMRangePropertiesDialog* create(const xwIPAMRange* inTemplate, un32 inFolderID, un32 inCloudNetworkID,
	                                           xwWindow* inOwner);

	// Loading the dialog values: one new range with its folder and preselected cloud network, or
	// existing ranges (a single one also asks the central server for its statistics).
	void setup(const xwIPAMRange& inRange, un32 inFolderID, un32 inCloudNetworkID);
	void setup(const std::vector<xwIPAMRange>& inRanges);

	// True or throws xwEntryException; an empty message means the reason was already shown or the
	// user declined.
	virtual bool verifySingleRange(xwIPAMRange& ioRange);
	virtual std::string getObjectName() const { return "IP Address Range"; }
	void handleOnChangeCF() override {}

	bool doOKAction() override;
	void setupThreadIsDone(qvProgressThread* inThread) override;

	// ---- what the skin asks
	bool canChangeRangeTitle() const;
	bool hasChangedRangeTitle() const;
	bool hasChangedCloudNetwork() const;
	// True when every range carries its edit right.
	bool hasAccessToEditProperties() const;
	// 0 false, 1 true, 2 mixed (editable).
	un8 getSubnetCheckboxState() const;
	un8 getAutoAssignCheckboxState() const;
	un8 getLockedCheckboxState() const { return 2; }
	bool canAssignRangeToADSite() const;
	bool canAssignRangeToCloudNetwork() const;
	void prepUIData();
	void showRogueContainerAddresses();
	// The five label texts of the range text (usable range, count label, count, first, last),
	// passed on to the skin.
	void updateLabels(bool inSubnet);

	const std::vector<xwIPAMRange>& getRanges() const { return itsRanges; }

	// ---- checks that need no dialog
	// Asked before a range that is in a cloud network is placed in another one.
	static constexpr const char* kCloudNetworkMoveQuestion =
	    "Placing a range in a cloud network will cause the range first to be removed from the cloud network in "
	    "which it currently resides.  Are you sure you want to continue?";
	// The AD site choice of the ranges; true when AD sites are offered at all. A selected ID 0
	// means that every range keeps its own site.
	static bool getADSiteUIData(const std::vector<un32>& inRangeIDs, std::vector<xwNameIDEntry>& outChoice,
	                            un32& outSelectedID, bool& outEnabled);
	// The cloud network choice; true when a network can be chosen (none of the ranges has one).
	static bool getCloudNetworkUIData(const std::vector<un32>& inRangeIDs, std::vector<xwNameIDEntry>& outChoice,
	                                  std::vector<qvIPRange>& outPools, un32& outSelectedID, std::string& outText);
	// Whether the range may get an AD site of its own.
	static bool canAssignRangeToADSite(const xwIPAMRange& inRange);
	// The folder of the parent range of from..to, asking when the settings say so; 0xFFFFFFFF for none.
	static un32 promptForFolder(const qvIPv6& inFrom, const qvIPv6& inTo);
	// "010.001.002.000/24" -> "10.1.2.0/24": leading zeros of every address component.
	static std::string stripLeadingZerosFromRange(const std::string& inText);
	// Whether a range from..to with the AD site may be saved; may ask or report why not.
	static bool verifyADSite(const qvIPv6& inFrom, const qvIPv6& inTo, un32 inSiteID, bool inIsNew);
	// The cloud network move question, or the allocation pools of a new range; may ask or report.
	static bool verifyCloudNetwork(const qvIPv6& inFrom, const qvIPv6& inTo, un32 inCloudNetworkID,
	                               const std::vector<qvIPRange>& inPools, bool inIsNew, bool inCheckMove);

	// The dialog values, as the skin reads and writes them.
	std::string itsRangeText;
	un8 itsSubnet = 0;
	un8 itsLocked = 0;
	un8 itsAutoAssign = 0;
	bool itsADSitesAvailable = false;
	std::vector<xwNameIDEntry> itsADSiteChoice;
	un32 itsSelectedADSiteID = 0xFFFFFFFF;
	bool itsADSiteChoiceEnabled = false;
	std::vector<xwNameIDEntry> itsCloudNetworkChoice;
	std::vector<qvIPRange> itsAllocationPools;
	un32 itsSelectedCloudNetworkID = 0xFFFFFFFF;
	bool itsPoolsEditable = false;
	std::string itsCloudNetworkText;
	std::vector<xwCustomFieldUtil::fieldEntry> itsCustomFields;
	bool itsCustomFieldsEdited = false;
	un32 itsFolderID = 0xFFFFFFFF;
	un32 itsPreselectedCloudNetworkID = 0xFFFFFFFF;

protected:
	xwIPAMRangePropertiesDialogSkinBase* getRangeSkin() const;

	std::vector<xwIPAMRange> itsRanges;
	std::string itsLoadedRangeText;

private:
	static xwIPAMRangePropertiesDialog* _create(xwWindow* inOwner);
	void muxRanges(const std::vector<xwIPAMRange>& inRanges);
	void demuxRanges(std::vector<xwIPAMRange>& ioRanges, bool inCustomFieldsEdited) const;
	void loadRangesToUIData();
	void startStatisticsQuery();
};
