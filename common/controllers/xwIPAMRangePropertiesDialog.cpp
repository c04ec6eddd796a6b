/*
 * Edits one IP range, new or existing, or several together through a single set of fields. The
 * setup methods store the ranges, and loadRangesToUIData merges them into the fields. On OK,
 * doOKAction writes the fields into a copy, checks it and starts the saving thread with both the
 * old and the new ranges. itsRanges therefore stays the unedited state to compare with. Many
 * answers depend on whether it holds exactly one range, and on a rangeId of kNoObjectID, which
 * marks a new one.
 */
#include "controllers/xwIPAMRangePropertiesDialog.h"

#include <tinyxml.h>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "controllers/xwEntryException.h"
#include "controllers/xwIPAMRangePropertiesDialogSkinBase.h"
#include "controllers/xwIPAMWindowFactory.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwObjectXMLCommands.h"
#include "datastruct/qvObjReference.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwMuxer.h"
#include "engine/xwThreadLauncher.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "threads/xwCommandThread.h"
#include "threads/xwIPAMSaveRangesThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
// Stands for a count the answer did not contain; it is passed on to the skin as it is.
constexpr un64 kNoCount = 0xFFFFFFFFFFFFFFFFull;
constexpr const char* kNotLegal = "\"$i\" is not a legal IP address.";
constexpr const char* kOnlyRootAtZero = "The IPv4 range is the only range that can start at 0.0.0.0";

bool isZeroStart(const qvIPv6& inAddress)
{
	return inAddress.isZero() || inAddress == qvIPv6(0, 0, 0, 0);
}

// Declined, or the reason already shown.
[[noreturn]] void throwSilently()
{
	// Unwinds to the catch in doOKAction, which returns false, so nothing is saved.
	throw xwEntryException(2049, "", 0);
}

// A u64 or u32 child text of the element; false when absent or no number.
bool childNumber(const TiXmlElement* inParent, const char* inName, un64& outValue)
{
	// Accepts a null parent, so callers need not check whether the response element exists.
	// outValue is written only on success, which lets them preset a default.
	const TiXmlElement* const theChild = inParent ? inParent->FirstChildElement(inName) : nullptr;
	const char* const theText = theChild ? theChild->GetText() : nullptr;
	if (!theText || !*theText)
		return false;
	char* theEnd = nullptr;
	const unsigned long long theValue = std::strtoull(theText, &theEnd, 10);
	// The number must reach to the end of the text: "12" gives 12, while "12%" is refused.
	if (*theEnd != 0)
		return false;
	outValue = theValue;
	return true;
}
}

// Only stores the ranges. The fields are filled by one of the setup methods, which has to run
// before the dialog is used.
xwIPAMRangePropertiesDialog::xwIPAMRangePropertiesDialog(qvControllerSkin* inSkin,
                                                         const std::vector<xwIPAMRange>& inRanges)
    : xwDialogBox(inSkin), itsRanges(inRanges)
{
}

xwIPAMRangePropertiesDialog::~xwIPAMRangePropertiesDialog() = default;

// Returns null when no window factory is installed, so callers have to check the result.
xwIPAMRangePropertiesDialog* xwIPAMRangePropertiesDialog::create(const std::vector<xwIPAMRange>& inRanges,
                                                                 xwWindow* inOwner)
{
	xwIPAMWindowFactory* const theFactory = xwIPAMWindowFactory::get();
	return theFactory ? theFactory->createIPAMRangePropertiesDialog(inRanges, inOwner) : nullptr;
}

xwIPAMRangePropertiesDialog* xwIPAMRangePropertiesDialog::create(const xwIPAMRange* inTemplate, un32 inFolderID,
                                                                 un32 inCloudNetworkID, xwWindow* inOwner)
{
	// Starts from a fresh range, so the template's ID, title and custom fields are not taken over.
	xwIPAMRange theRange(0);
	theRange.updateTitle();
	if (inTemplate)
	{
		theRange.locked = inTemplate->locked;
		// A template without a legal start passes on its lock only; bounds, subnet and auto-assign
		// flags are copied together or not at all.
		if (inTemplate->from.isLegal())
		{
			theRange.setFromTo(inTemplate->from, inTemplate->to);
			theRange.subnet = inTemplate->subnet;
			theRange.autoAssign = inTemplate->autoAssign;
		}
	}
	xwIPAMWindowFactory* const theFactory = xwIPAMWindowFactory::get();
	return theFactory ? theFactory->createNewIPAMRangePropertiesDialog(theRange, inFolderID, inCloudNetworkID, inOwner)
	                  : nullptr;
}

xwIPAMRangePropertiesDialogSkinBase* xwIPAMRangePropertiesDialog::getRangeSkin() const
{
	// Null without a skin or with one of another type, which is why each caller tests the result.
	return dynamic_cast<xwIPAMRangePropertiesDialogSkinBase*>(getSkin());
}

// ---- loading

void xwIPAMRangePropertiesDialog::setup(const xwIPAMRange& inRange, un32 inFolderID, un32 inCloudNetworkID)
{
	// Leaves exactly one range, so the single-range rules apply to a new range as well.
	itsRanges.assign(1, inRange);
	itsFolderID = inFolderID;
	// Has to be set before loadRangesToUIData, which reads it to preselect the network.
	itsPreselectedCloudNetworkID = inCloudNetworkID;
	setWindowTitle("Create IP Address Range");
	loadRangesToUIData();
}

void xwIPAMRangePropertiesDialog::setup(const std::vector<xwIPAMRange>& inRanges)
{
	itsRanges = inRanges;
	if (itsRanges.size() == 1)
		setWindowTitle('x', itsRanges[0].itsTitle);
	else
		setWindowTitle('x', "Multiple " + getObjectName());
	// Statistics are asked for one range only. The fields are loaded without waiting for them; the
	// answer arrives in setupThreadIsDone.
	if (itsRanges.size() == 1)
		startStatisticsQuery();
	loadRangesToUIData();
}

void xwIPAMRangePropertiesDialog::startStatisticsQuery()
{
	xwThreadLauncher::launchThread(
	    new xwCommandThread(xwObjectXMLCommands::getRangeStatistics(itsRanges[0].rangeId), true, false),
	    qvMessage("Getting Range Properties"), this, xwThreadLauncher::flags_window);
}

void xwIPAMRangePropertiesDialog::muxRanges(const std::vector<xwIPAMRange>& inRanges)
{
	qvAssert(!inRanges.empty());
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_range, theDefinitions);
	// The first pass sets each field, the later ones merge further ranges into it. The AD site in
	// value2 is missing here because loadRangesToUIData gets it from getADSiteUIData.
	for (size_t i = 0; i < inRanges.size(); ++i)
	{
		const xwIPAMRange& theRange = inRanges[i];
		const bool theFirst = i == 0;
		// The range text makes sense for one range only and stays empty for several.
		itsRangeText =
		    inRanges.size() == 1 ? qvStringParser::ipRangeToSubnetMaskFormat(theRange.from, theRange.to) : std::string();
		xwMuxer::muxBool(itsSubnet, theRange.subnet, theFirst);
		xwMuxer::muxBool(itsLocked, theRange.locked, theFirst);
		xwMuxer::muxBool(itsAutoAssign, theRange.autoAssign, theFirst);
		// value3 holds the range's cloud network ID. The 0 given here is also the value that
		// doOKAction excludes, next to kNoObjectID, before asking about a move.
		xwMuxer::muxUn32(itsSelectedCloudNetworkID, theRange.value3, theFirst, 0);
		xwCustomFieldUtil::muxCustomFields(theDefinitions, theRange.itsCustomFields, itsCustomFields, theFirst);
	}
}

void xwIPAMRangePropertiesDialog::loadRangesToUIData()
{
	// Reset before the empty check, so that a dialog without ranges shows no leftovers.
	itsRangeText.clear();
	itsCloudNetworkText.clear();
	itsSubnet = itsLocked = itsAutoAssign = xwMuxer::tri_false;
	if (itsRanges.empty())
		return;
	// Must come before getCloudNetworkUIData, which is given the network ID selected here.
	muxRanges(itsRanges);
	std::vector<un32> theIDs;
	for (const xwIPAMRange& theRange : itsRanges)
		theIDs.push_back(theRange.rangeId);
	itsADSitesAvailable = getADSiteUIData(theIDs, itsADSiteChoice, itsSelectedADSiteID, itsADSiteChoiceEnabled);
	getCloudNetworkUIData(theIDs, itsCloudNetworkChoice, itsAllocationPools, itsSelectedCloudNetworkID,
	                      itsCloudNetworkText);
	if (itsRanges.size() == 1)
	{
		const xwIPAMRange& theRange = itsRanges[0];
		itsPoolsEditable = theRange.rangeType == 2 && theRange.flag5;
		// The caller's network is only a suggestion: it applies to a new range, if no network is
		// selected yet and there are networks to choose from.
		if (theRange.rangeId == kNoObjectID && itsPreselectedCloudNetworkID != kNoObjectID && itsSelectedCloudNetworkID == kNoObjectID &&
		    !itsCloudNetworkChoice.empty())
			itsSelectedCloudNetworkID = itsPreselectedCloudNetworkID;
	}
	else
		itsPoolsEditable = false;
	// Taken after the merge as the baseline for hasChangedRangeTitle; any earlier, an untouched
	// text would count as changed.
	itsLoadedRangeText = itsRangeText;
}

void xwIPAMRangePropertiesDialog::setupThreadIsDone(qvProgressThread* inThread)
{
	// Each missing piece, from a failed thread to an absent skin, just leaves the statistics out.
	// The base class is told of the end of the thread in every case.
	const xwCommandThread* const theThread = dynamic_cast<const xwCommandThread*>(inThread);
	if (theThread && theThread->getSuccess() && !theThread->getEntries().empty())
		if (qvNetRequestXMLCommand* const theCommand =
		        dynamic_cast<qvNetRequestXMLCommand*>(theThread->getEntries()[0].itsRequest))
		{
			const TiXmlElement* const theResponse =
			    theCommand->getAnswerNode().FirstChildElement("GetRangeStatisticsResponse");
			un64 theInSubranges = kNoCount;
			childNumber(theResponse, "numInSubranges", theInSubranges);
			un64 thePercent = 0;
			// The percentage is required, the count is not: an answer with 40 percent and no count
			// calls the skin with kNoCount and 40.
			if (childNumber(theResponse, "percentInSubranges", thePercent))
				if (xwIPAMRangePropertiesDialogSkinBase* const theSkin = getRangeSkin())
					theSkin->setAllocatedPercentage(theInSubranges, static_cast<un32>(thePercent));
		}
	xwDialogBox::setupThreadIsDone(inThread);
}

// ---- what the skin asks

bool xwIPAMRangePropertiesDialog::canChangeRangeTitle() const
{
	return itsRanges.size() == 1 && !xwIPAMRange::isRootRange(itsRanges[0].from, itsRanges[0].to) &&
	       itsRanges[0].itsAccessFlags[4];
}

bool xwIPAMRangePropertiesDialog::hasChangedRangeTitle() const
{
	// A new range never counts as changed, since it has no stored title to differ from.
	return itsRanges.size() == 1 && itsRanges[0].rangeId != kNoObjectID && itsRangeText != itsLoadedRangeText;
}

bool xwIPAMRangePropertiesDialog::hasChangedCloudNetwork() const
{
	// Compares with the stored range, as itsRanges does not take over the user's choice.
	return itsRanges.size() == 1 && itsRanges[0].rangeId != kNoObjectID && itsRanges[0].value3 != itsSelectedCloudNetworkID;
}

bool xwIPAMRangePropertiesDialog::hasAccessToEditProperties() const
{
	// Access flag 5 is the edit right.
	for (const xwIPAMRange& theRange : itsRanges)
		if (!theRange.itsAccessFlags[4])
			return false;
	// One range without the right is enough for false; an empty list gives true.
	return true;
}

un8 xwIPAMRangePropertiesDialog::getSubnetCheckboxState() const
{
	// Parses the text anew on each call, so the state follows what is typed. Several ranges,
	// unreadable text and the whole IPv4 root all give 1.
	qvIPv6 theFrom;
	qvIPv6 theTo;
	if (itsRanges.size() != 1 || !qvStringParser::parseIPRange(itsRangeText, theFrom, theTo) ||
	    (theFrom == kRootIPv4FromAddress && theTo == kRootIPv4ToAddress))
		return 1;
	return theFrom.isIPv4() && theTo.isIPv4() && qvIPv6::getSubnetMask(theFrom, theTo) <= 128 ? 2 : 0;
}

un8 xwIPAMRangePropertiesDialog::getAutoAssignCheckboxState() const
{
	// A single range is judged by the typed text, several by their stored bounds. Text that cannot
	// be parsed gives 2, the same as an ordinary range.
	if (itsRanges.size() == 1)
	{
		qvIPv6 theFrom;
		qvIPv6 theTo;
		return qvStringParser::parseIPRange(itsRangeText, theFrom, theTo) && xwIPAMRange::isRootRange(theFrom, theTo)
		           ? 0
		           : 2;
	}
	// One root range among several is enough to give 0 for all of them.
	for (const xwIPAMRange& theRange : itsRanges)
		if (xwIPAMRange::isRootRange(theRange.from, theRange.to))
			return 0;
	return 2;
}

bool xwIPAMRangePropertiesDialog::canAssignRangeToADSite() const
{
	return itsRanges.size() == 1 && canAssignRangeToADSite(itsRanges[0]);
}

bool xwIPAMRangePropertiesDialog::canAssignRangeToCloudNetwork() const
{
	// Looks at the stored network, so choosing one in the dialog does not change the answer.
	return itsRanges.size() == 1 && !xwIPAMRange::isRootRange(itsRanges[0].from, itsRanges[0].to) &&
	       itsRanges[0].value3 == kNoObjectID;
}

void xwIPAMRangePropertiesDialog::prepUIData()
{
	itsRangeText.clear();
	itsSubnet = itsLocked = itsAutoAssign = xwMuxer::tri_false;
	itsCloudNetworkText.clear();
}

void xwIPAMRangePropertiesDialog::showRogueContainerAddresses()
{
	if (!itsRanges.empty() && gApp && gApp->getManagerWindow())
		if (xwManagerAddressRangeList* const theList = gApp->getManagerWindow()->getAddressRangeList())
			theList->openRangeWindow(itsRanges[0].rangeId);
	// Closes with false even if no list was there to open the range.
	closeDialog(false);
}

void xwIPAMRangePropertiesDialog::updateLabels(bool inSubnet)
{
	// The dashes remain when several ranges are edited or the text cannot be parsed.
	std::string theUsable = "-";
	std::string theCountLabel = "# of usable addresses";
	std::string theCount = "-";
	std::string theFirst = "-";
	std::string theLast = "-";
	qvIPv6 theFrom;
	qvIPv6 theTo;
	if (itsRanges.size() == 1 && qvStringParser::parseIPRange(itsRangeText, theFrom, theTo))
	{
		if (theFrom.isIPv4() && theTo.isIPv4())
		{
			un64 theNumber = qvIPv6::addressesInRange(theFrom, theTo);
			if (inSubnet && qvIPv6::getSubnetMask(theFrom, theTo) <= 126)
			{
				// Both ends are taken before theFrom and theTo are moved inwards, so they show the
				// network and broadcast addresses.
				theFirst = theFrom.dottedFormat();
				theLast = theTo.dottedFormat();
				qvAssert(theNumber > 2);
				theNumber -= 2;
				theFrom.increment(1);
				theTo.decrement(1);
			}
			else
				theFirst = theLast = "N/A";
			theCount = std::to_string(theNumber);
		}
		else
		{
			// IPv6 ranges are counted in subnets instead of addresses, so the label changes with
			// the number.
			theCount = std::to_string(qvIPv6::subnetsInRange(theFrom, theTo));
			theCountLabel = "# of usable subnets";
			theFirst = theLast = "N/A";
		}
		// Uses the bounds as adjusted above, so it covers the whole range unless the two ends were
		// cut off.
		theUsable = theFrom.dottedFormat() + " - " + theTo.dottedFormat();
	}
	if (xwIPAMRangePropertiesDialogSkinBase* const theSkin = getRangeSkin())
	{
		theSkin->enableDisableStuff();
		theSkin->updateLabels(theUsable, theCountLabel, theCount, theFirst, theLast);
	}
}

// ---- checks and the OK

bool xwIPAMRangePropertiesDialog::verifySingleRange(xwIPAMRange& ioRange)
{
	qvIPv6 theFrom;
	qvIPv6 theTo;
	// A failed check leaves this method as an exception; it returns only true.
	if (!qvStringParser::parseIPRange(itsRangeText, theFrom, theTo))
		throw xwEntryException(2049, kNotLegal, 'i', itsRangeText, 0);
	if (itsRangeText.find('/') != std::string::npos)
	{
		const std::string theCanonical = qvStringParser::ipRangeToSubnetMaskFormat(theFrom, theTo);
		if (qvStringUtils::stringCompare(theCanonical.c_str(), stripLeadingZerosFromRange(itsRangeText).c_str(),
		                                 false) != 0 &&
		    !qvDialogManager::askUser(std::string("The subnet mask does not match the address you entered.  Would you "
		                                          "like to create the subnet \"") +
		                              theCanonical + "\" instead of \"" + itsRangeText + "\"?"))
			throwSilently();
	}
	// ioRange still holds its old bounds here, which is how the root range is recognised. The test
	// has to stay ahead of setFromTo.
	if (isZeroStart(theFrom) && !xwIPAMRange::isRootRange(ioRange.from, ioRange.to))
		throw xwEntryException(2049, kOnlyRootAtZero, 0);
	ioRange.setFromTo(theFrom, theTo);
	bool theIsNew = false;
	if (itsRanges.size() == 1)
	{
		// Asked only for a new range without a folder. The answer is kept in the member, which
		// doOKAction passes to the saving thread.
		if (ioRange.rangeId == kNoObjectID && itsFolderID == kNoObjectID)
			itsFolderID = promptForFolder(theFrom, theTo);
		theIsNew = ioRange.rangeId == kNoObjectID;
	}
	// False from this or the next check means the user declined or has already seen the reason, so
	// no further text is added.
	if (!verifyADSite(theFrom, theTo, ioRange.value2, theIsNew))
		throwSilently();
	if (!verifyCloudNetwork(theFrom, theTo, ioRange.value3, ioRange.addressBlocks,
	                        itsRanges.size() == 1 && ioRange.rangeId == kNoObjectID, true))
		throwSilently();
	return true;
}

void xwIPAMRangePropertiesDialog::demuxRanges(std::vector<xwIPAMRange>& ioRanges, bool inCustomFieldsEdited) const
{
	for (xwIPAMRange& theRange : ioRanges)
	{
		// With several ranges each keeps its own subnet flag, whatever the field holds.
		if (itsRanges.size() == 1)
			xwMuxer::demuxBool(theRange.subnet, itsSubnet);
		xwMuxer::demuxBool(theRange.locked, itsLocked);
		xwMuxer::demuxBool(theRange.autoAssign, itsAutoAssign);
		// Without available sites the stored value2 stays as it is.
		if (itsADSitesAvailable)
			xwMuxer::demuxUn32(theRange.value2, itsSelectedADSiteID, 0);
		xwMuxer::demuxUn32(theRange.value3, itsSelectedCloudNetworkID, 0);
		// The dialog holds the pools of a single range only; several ranges keep their own.
		if (itsRanges.size() == 1)
			theRange.addressBlocks = itsAllocationPools;
		// Unedited custom fields are not written back, so the ranges keep the values they had.
		if (inCustomFieldsEdited)
			xwCustomFieldUtil::demuxCustomFields(itsCustomFields, theRange.itsCustomFields);
	}
}

bool xwIPAMRangePropertiesDialog::doOKAction()
{
	try
	{
		// Works on a copy: itsRanges is still needed for the old networks below and as the old
		// state for the saving thread.
		std::vector<xwIPAMRange> theChanged = itsRanges;
		demuxRanges(theChanged, itsCustomFieldsEdited);
		if (theChanged.size() == 1)
			verifySingleRange(theChanged[0]);
		else if (itsSelectedCloudNetworkID != 0 && itsSelectedCloudNetworkID != kNoObjectID)
		{
			// Compares the old networks, because theChanged already carries the new one. Ranges
			// without a network need no question, and the first one that would really move asks
			// for all.
			for (const xwIPAMRange& theRange : itsRanges)
				if (theRange.value3 != kNoObjectID && theRange.value3 != itsSelectedCloudNetworkID)
				{
					if (!qvDialogManager::askUser(std::string(kCloudNetworkMoveQuestion)))
						return false;
					break;
				}
		}
		// Runs after verifySingleRange, which may have set new bounds. An IPv4 /31 or /32 has no
		// room for network and broadcast addresses and loses the subnet flag, as does each IPv6
		// range; a /30 keeps it.
		for (xwIPAMRange& theRange : theChanged)
		{
			if (theRange.isIPv4())
			{
				if (theRange.subnet &&
				    qvIPAddress::getSubnetMask(theRange.from.asIPAddress(), theRange.to.asIPAddress()) > 30)
					theRange.subnet = false;
			}
			else
				theRange.subnet = false;
		}
		const qvMessage theMessage = theChanged.size() == 1
		                                 ? qvMessage("Saving IP address range \"$r\"", 'r', theChanged[0].itsTitle)
		                                 : qvMessage("Saving IP address ranges");
		xwThreadLauncher::launchThread(new xwIPAMSaveRangesThread(itsRanges, theChanged, itsFolderID, std::string()),
		                               theMessage, this, xwThreadLauncher::flags_window);
		// True means that saving has started, not that it has succeeded.
		return true;
	}
	catch (const xwEntryException& theError)
	{
		// An index of -1 means the error belongs to no field; otherwise the field is marked before
		// the message appears.
		if (theError.itsFieldIndex != -1)
			if (xwIPAMRangePropertiesDialogSkinBase* const theSkin = getRangeSkin())
				theSkin->hiliteField(theError.itsFieldIndex);
		qvExceptionHandler::displayException(theError);
		return false;
	}
}
