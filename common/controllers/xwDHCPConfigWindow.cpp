/*
 * Opens and runs a window that shows the scope instances of DHCP servers side by side, one page
 * per instance. Control goes from create or setupWindow into setup, which orders the instances and
 * has checkAndMakePages refuse bad sizes or mixed server types, drop instances on offline servers
 * and make the pages. doRefresh then starts a loading thread, and threadIsDone takes its results
 * over, starts a reload that was waiting and carries out a pending jump. The per-page lists share
 * one index: element i of scopes, trees, rows, pools and leases belongs to the same instance.
 * Several steps can close and delete the window, so their callers must stop at once on a false
 * result.
 */
#include "controllers/xwDHCPConfigWindow.h"

#include <algorithm>
#include <utility>

#include "controllers/qvDialogManager.h"
#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwIPAMAddressCommands.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwIPAMWindowFactory.h"
#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "threads/xwDHCPGetDataThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"

namespace
{
// The object of a request was not found in the database: the window reloads.
constexpr un16 kErrorObjectNotFound = 16544;
// Serves both size refusals, too small and too large; just the message text tells them apart.
constexpr un16 kErrorScopeSize = 259;
constexpr const char* kScopeTooSmall = "This scope is too small and can not be opened. Please use the \"Manage Groups "
                                       "and Hosts\" context menu item to manage hosts within this DHCP Scope.";
constexpr un16 kErrorServerTypes = 4096;
constexpr unsigned kScopeTreeOptions = 0x2B;
}

// The position in this table is the column number used elsewhere: counted from 0, "Last Seen" is
// 12 and must agree with kLastSeenColumn. A column inserted before it shifts that number. The null
// name ends the table.
const xwTree::columnInfo xwDHCPConfigWindow::kScopeColumns[] = {
    {"Address", 0xFFFFFFFF},      {"Type", 0xFFFFFFFF},       {"Lease Name", 0xFFFFFFFF},
    {"Lease Description", 0xFFFFFFFF}, {"Lease MAC Address", 0xFFFFFFFF}, {"DDNS Host Name", 0xFFFFFFFF},
    {"Lease Expires", 0xFFFFFFFF}, {"DNS Names", 0xFFFFFFFF},  {"PTR Status", 0xFFFFFFFF},
    {"Aging", 0xFFFFFFFF},        {"Device", 0xFFFFFFFF},     {"Interface", 0xFFFFFFFF},
    {"Last Seen", 0xFFFFFFFF},    {"Last Known MAC Address", 0xFFFFFFFF}, {nullptr, 0}};

const xwTree::columnInfo xwDHCPConfigWindow::kStatisticsColumns[] = {
    {"Statistic", 150}, {"Server", 150}, {"Value", 150}, {nullptr, 0}};

// ---- construction and creation

xwDHCPConfigWindow::xwDHCPConfigWindow(qvControllerSkin* inSkin)
    : xwWindow(inSkin),
      itsStatisticsTree("ZNQ:DHCPConfigWindow:StatisticsTree", xwTree::type_tree, kStatisticsColumns, 0, 0),
      itsSubrange(0), itsLastSeenHandler(this)
{
	// Read once for the life of the window; canEditCustomFields asks the configuration again
	// instead of using this copy.
	gConfig.getCustomFieldDefinition(objectType_ipAddress, itsCustomFieldDefs);
}

xwDHCPConfigWindow::~xwDHCPConfigWindow()
{
	// Members are destroyed in reverse order of declaration, so the quick filter goes before the
	// trees. Taking it off here keeps the first tree from holding a pointer to a filter that is
	// already gone. The list of trees is empty when the set-up stopped before making pages.
	if (!itsTrees.empty() && itsTrees.front().hasFilter(&itsQuickFilter))
		itsTrees.front().removeFilter(&itsQuickFilter);
}

xwDHCPConfigWindow* xwDHCPConfigWindow::create(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange)
{
	xwIPAMWindowFactory* const theFactory = xwIPAMWindowFactory::get();
	return theFactory ? theFactory->createDHCPConfigWindow(inScopes, inRange) : nullptr;
}

bool xwDHCPConfigWindow::setupWindow(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange)
{
	// An owner set beforehand is kept. Otherwise the manager window is preferred, then the
	// application itself; with no application the window stays without an owner.
	if (!getOwner() && gApp)
	{
		if (gApp->getManagerWindow())
			setOwner(gApp->getManagerWindow());
		else
			setOwner(gApp);
	}
	return setup(inScopes, inRange);
}

bool xwDHCPConfigWindow::setup(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange)
{
	itsScopes = inScopes;
	// Must be set before isSubrangeMode is asked further down, as that looks at the range ID
	// stored here.
	itsSubrange = inRange;
	// By the names of the instances' servers, without regard to case; each name read once.
	{
		std::vector<std::pair<std::string, xwScope>> theNamed;
		theNamed.reserve(itsScopes.size());
		for (const xwScope& theScope : itsScopes)
			theNamed.emplace_back(gConfig.getDHCPServerName(theScope.dhcpServerID), theScope);
		// This order becomes the page order. It has to be settled before the pages are made,
		// because from then on the lists are matched to the scopes by index alone.
		std::sort(theNamed.begin(), theNamed.end(), [](const auto& inA, const auto& inB) {
			return qvStringUtils::stringCompare(inA.first.c_str(), inB.first.c_str(), false) < 0;
		});
		for (size_t i = 0; i < theNamed.size(); ++i)
			itsScopes[i] = std::move(theNamed[i].second);
	}
	// In scope mode the right comes from the IP range of the first instance. If that range is not
	// found, or there is no instance, history stays disallowed.
	if (isSubrangeMode())
		itsHistoryAllowed = itsSubrange.itsAccessFlags[1];
	else if (!itsScopes.empty())
	{
		xwIPAMRange theRange(0);
		if (gConfig.getRangeByID(itsScopes.front().ipRangeID, theRange))
			itsHistoryAllowed = theRange.itsAccessFlags[1];
	}
	try
	{
		if (!checkAndMakePages())
		{
			askToOpenAsRange();
			// May delete this window: nothing may follow.
			attemptClose(false);
			return false;
		}
	}
	catch (...)
	{
		// Closes the window before the exception goes on to the caller. The rethrow touches no
		// member, so it works even if the window has been deleted.
		attemptClose(false);
		throw;
	}
	return true;
}

bool xwDHCPConfigWindow::checkAndMakePages()
{
	bringToFront(true);
	qvAssertAs(!itsScopes.empty(), "!itsScopes.empty()");
	// Just the first instance is measured, here and when the pages' shown addresses are worked
	// out. Equal start and end addresses are refused too.
	if (itsScopes.empty() || !(itsScopes.front().fromAddress < itsScopes.front().toAddress))
		throw qvException(kErrorScopeSize, kScopeTooSmall);
	// The limit of 0xFFFE is 65534, which is the 65536 addresses of a /16 less its network and
	// broadcast address.
	if (getAddressCount() > kMaxAddresses)
		throw qvException(kErrorScopeSize, "This scope is too large and can not be opened.");

	std::vector<size_t> theOffline;
	std::vector<std::string> theOfflineNames;
	bool theConflict = false;
	for (size_t i = 0; i < itsScopes.size(); ++i)
	{
		xwDHCPServer theServer;
		if (gConfig.getDHCPServerByID(itsScopes[i].dhcpServerID, theServer) && theServer.isAccessible())
		{
			// The first accessible server with a known type sets the type for the window, and
			// later accessible ones are compared with it. Servers that are offline or not found
			// take no part, so they cannot cause a conflict.
			if (itsServerType == voskDHCPServerType_unknown)
			{
				itsServerType = theServer.getServerType();
				itsServerSubType = theServer.getServerSubType();
			}
			else if (theServer.getServerType() != itsServerType)
				theConflict = true;
		}
		else
		{
			theOffline.push_back(i);
			theOfflineNames.push_back(gConfig.getDHCPServerByID(itsScopes[i].dhcpServerID, theServer)
			                              ? theServer.getName()
			                              : std::string());
		}
	}
	if (theConflict)
		throw qvException(kErrorServerTypes,
		                  "The scopes are hosted on different types of DHCP servers. Editing is not allowed.");
	// Returns before anything is erased: askToOpenAsRange still needs the first scope to find the
	// range.
	if (theOffline.size() == itsScopes.size())
		return false;
	// Erases from the highest index down so that the remaining indexes stay valid. With 0 and 2
	// offline out of three, erasing 2 and then 0 leaves the middle one; starting with 0 would
	// leave two elements and make index 2 point past them.
	for (auto theIndex = theOffline.rbegin(); theIndex != theOffline.rend(); ++theIndex)
		itsScopes.erase(itsScopes.begin() + static_cast<std::ptrdiff_t>(*theIndex));
	if (!theOfflineNames.empty())
	{
		xwIPAMRange theRange(0);
		const std::string theTitle =
		    gConfig.getRangeByID(itsScopes.front().ipRangeID, theRange) ? theRange.itsTitle : std::string();
		for (const std::string& theName : theOfflineNames)
			qvMessageReporter::reportMessage(qvMessage("The server \"$s\" hosting the scope \"$r\" is not working.  Any "
			                                           "changes made in this session will not be replicated to that "
			                                           "server.",
			                                           's', theName, 'r', theTitle));
	}

	itsRangeID = itsScopes.front().ipRangeID;
	// Every tree in place before the filter goes on the first: the vector does not move them.
	itsTrees.reserve(itsScopes.size());
	for (size_t i = 0; i < itsScopes.size(); ++i)
	{
		itsTrees.emplace_back("ZNRQ:DHCPConfigWindow:ScopeTree", xwTree::type_list, kScopeColumns, kScopeTreeOptions, 0);
		itsAddresses.emplace_back();
	}
	itsTrees.front().addFilter(&itsQuickFilter);
	// One element per page before the skin or the first load can ask for them, so a page index is
	// valid in each list even while nothing has been read.
	itsReservations.assign(itsScopes.size(), {});
	itsExclusions.assign(itsScopes.size(), {});
	itsPools.assign(itsScopes.size(), {});
	itsLeases.assign(itsScopes.size(), {});
	itsFailoverPeers.assign(itsScopes.size(), {});
	// The cast gives null for a missing skin or one of another kind, and the window then works
	// without it. The skin receives the scopes after the offline ones were dropped, so its pages
	// match the trees.
	if (xwDHCPConfigWindowSkinBase* const theSkin = scopeSkin())
	{
		theSkin->setScopes(itsScopes);
		theSkin->initialize();
	}
	doRefresh();
	return true;
}

void xwDHCPConfigWindow::askToOpenAsRange()
{
	if (!qvDialogManager::askUser(qvMessage("All of the DHCP servers that contain this scope are offline. Do you want to "
	                                        "open the scope as a range?")))
		return;
	xwIPAMRange theRange(0);
	if (gConfig.getRangeByID(itsScopes.front().ipRangeID, theRange))
		xwIPAMRangeListWindow::create(theRange);
}

xwDHCPConfigWindowSkinBase* xwDHCPConfigWindow::scopeSkin() const
{
	return dynamic_cast<xwDHCPConfigWindowSkinBase*>(getSkin());
}

// A server matches if it hosts one of the remaining instances. Range and scope IDs are both
// compared with one range ID: in subrange mode that is the subrange's, so the surrounding scope
// does not match.
bool xwDHCPConfigWindow::isWorkingWith(objectType inType, unsigned inID) const
{
	switch (inType)
	{
	case objectType_dhcpServer:
		for (const xwScope& theScope : itsScopes)
			if (theScope.dhcpServerID == inID)
				return true;
		return false;
	case objectType_range:
	case objectType_dhcpScope:
		return inID == (isSubrangeMode() ? itsSubrange.rangeId : itsRangeID);
	default:
		return false;
	}
}

// ---- loading

void xwDHCPConfigWindow::doRefresh()
{
	// Rows handed over before the refresh are dropped with the entries they would have joined.
	itsReceivedRows.clear();
	// The rows and the per-page lists are left alone here; they are replaced once the load has
	// ended.
	itsEntries.clear();
	itsAddressBlocks.clear();
	// The thread reads the blocks and access bits into its own members; they become the window's
	// when it has ended (setupThreadIsDone).
	xwThreadLauncher::launchThread(new xwDHCPGetDataThread(itsRangeID, itsSubrange.rangeId, itsScopes, this),
	                               qvMessage("Opening scope."), this, xwThreadLauncher::flags_window);
}

void xwDHCPConfigWindow::threadIsDone(qvProgressThread* inThread)
{
	// Every row of the ended thread has been handed over by now.
	takeReceivedRows();
	xwWindow::threadIsDone(inThread);
	// A closing window takes no results and starts no reload.
	if (getState() >= state_closing)
		return;
	// False means the window was told to close and may be deleted, so no member may be touched
	// after it.
	if (!finishThread(inThread))
		return;
	// A reload that starts now makes a waiting jump wait for the rows it reads.
	refreshIfPending(inThread);
	xwIPAMAddressCommands::jumpIfPending(*this, inThread, itsPendingJumpAddress, itsEndingThread,
	                                     [this](const qvIPv6& inAddress) { doJumpTo(inAddress); });
}

bool xwDHCPConfigWindow::finishThread(qvProgressThread* inThread)
{
	// The flag is set back after the message, so a failed deletion is reported once, at the next
	// thread end that gets here.
	if (!itsDeleteSucceeded)
	{
		qvMessageReporter::reportMessage(qvMessage("Unable to delete one or more of the selected devices."));
		itsDeleteSucceeded = true;
	}
	auto* const theLoading = dynamic_cast<xwDHCPGetDataThread*>(inThread);
	if (inThread == itsMoveThread)
	{
		// The move has ended, failed or not: the scope is read again as it now is, which is also
		// the reload another thread may have asked for.
		itsMoveThread = nullptr;
		// Cleared before the load starts, or refreshIfPending would later load the same scope a
		// second time.
		itsRefreshPending = false;
		doRefresh();
		return true;
	}
	// A failed load closes the window, and an object that is gone asks for a reload. After other
	// failures no results are taken over, but the trees are still rebuilt below unless the thread
	// was quiet.
	if (!inThread->getSuccess())
	{
		if (theLoading)
		{
			// May delete this window: nothing may follow.
			attemptClose(false);
			return false;
		}
		const auto* const theRequest = dynamic_cast<const xwRequestThread*>(inThread);
		if (theRequest && theRequest->getThreadError().itsErrorCode == kErrorObjectNotFound)
		{
			// This path returns before the erase at the end. A pointer left in the set could match
			// a later thread created at the same address and wrongly suppress its rebuild.
			itsQuietThreads.erase(inThread);
			// The window's other threads may still change the scope at the server: a load started
			// beside them could read it from before their changes. It starts once they have ended.
			itsRefreshPending = true;
			return true;
		}
	}
	else if (theLoading)
		setupThreadIsDone(theLoading);
	else
		deletionIsDone(inThread);
	// The end of a quiet thread rebuilds nothing.
	if (itsQuietThreads.erase(inThread) == 0)
		buildAllTrees();
	return true;
}

// Runs at the end of the window's threads, so the last blocking one starts the reload. The ending
// thread is passed in because it still counts among the window's threads and would otherwise hold
// the reload back.
void xwDHCPConfigWindow::refreshIfPending(const qvProgressThread* inEnding)
{
	if (!itsRefreshPending || xwIPAMAddressCommands::countOtherBlockingThreads(*this, inEnding) != 0)
		return;
	itsRefreshPending = false;
	doRefresh();
}

void xwDHCPConfigWindow::setupThreadIsDone(xwDHCPGetDataThread* inThread)
{
	takeReceivedRows();
	// The thread has ended: its lists move over rather than being copied.
	inThread->takeLists(itsPools, itsExclusions, itsReservations, itsLeases, itsFailoverPeers);
	itsShowLastSeen = inThread->getBlocksFlag();
	itsAddressBlocks = inThread->getBlocks();
	itsAccessBits = inThread->getAccessBits();
	qvAssertAs(itsRangeID != kNoObjectID, "itsRangeID != qvConst_undefined");
	// Blocks are expected in subrange mode and nowhere else; an empty list stands for the whole
	// scope.
	qvAssertAs(itsAddressBlocks.empty() != isSubrangeMode(), "itsAddressBlocks.empty() == !isSubrangeMode()");
	qvAssertAs(!itsScopes.empty(), "!itsScopes.empty()");
	// Every per-instance list has one element per page, whatever the thread read.
	itsReservations.resize(itsScopes.size());
	itsExclusions.resize(itsScopes.size());
	itsPools.resize(itsScopes.size());
	itsLeases.resize(itsScopes.size());
	itsFailoverPeers.resize(itsScopes.size());
	trimAddressBlocks();
	makeDenseEntries();
}

void xwDHCPConfigWindow::trimAddressBlocks()
{
	if (itsAddressBlocks.empty() || itsScopes.empty())
		return;
	const qvIPv6 theNetwork(itsScopes.front().fromAddress);
	const qvIPv6 theBroadcast(itsScopes.front().toAddress);
	xwAddrBlock& theFirst = itsAddressBlocks.front();
	if (theFirst.from == theNetwork)
	{
		if (theFirst.to != theNetwork)
			theFirst.from.increment(1);
		else if (itsAddressBlocks.size() > 1)
			itsAddressBlocks.erase(itsAddressBlocks.begin());
	}
	// Fetched after the possible erase above, which moves the elements and would invalidate an
	// earlier reference. With a single block this is the same one, so both of its ends are
	// trimmed.
	xwAddrBlock& theLast = itsAddressBlocks.back();
	if (theLast.to == theBroadcast)
	{
		if (theLast.from != theBroadcast)
			theLast.to.decrement(1);
		else if (itsAddressBlocks.size() > 1)
			itsAddressBlocks.pop_back();
	}
}

// ---- pages

std::string xwDHCPConfigWindow::getTabName(un32 inPage) const
{
	// A single instance needs no server name to tell pages apart, so this answer comes before the
	// index check and ignores the page given.
	if (itsScopes.size() == 1)
		return "Contents";
	if (inPage >= itsScopes.size())
		return std::string();
	const std::string theName = getDHCPServerName(itsScopes[inPage].dhcpServerID);
	return itsScopes[inPage].enabled == 0 ? "disabled on " + theName : theName;
}

std::string xwDHCPConfigWindow::getDHCPServerName(un32 inServerID) const
{
	return gConfig.getDHCPServerName(inServerID);
}

// The caller must pass an instance this window shows. The kNoObjectID returned otherwise must not
// be handed on as a page, since pageOf reads it as the active page.
un32 xwDHCPConfigWindow::getScopeIndex(un32 inInstanceID) const
{
	for (size_t i = 0; i < itsScopes.size(); ++i)
		if (itsScopes[i].scopeInstanceID == inInstanceID)
			return static_cast<un32>(i);
	qvAssertAs(false, "false");
	return kNoObjectID;
}

un32 xwDHCPConfigWindow::getScopeIndexFromServerID(un32 inServerID) const
{
	const un32 theIndex = findIndex(inServerID);
	qvAssertAs(theIndex != kNoObjectID, "false");
	return theIndex;
}

// The variant for servers that may not be here: it returns kNoObjectID without asserting, while
// getScopeIndexFromServerID treats that as an error. Instances dropped as offline are no longer
// found.
un32 xwDHCPConfigWindow::findIndex(un32 inServerID) const
{
	for (size_t i = 0; i < itsScopes.size(); ++i)
		if (itsScopes[i].dhcpServerID == inServerID)
			return static_cast<un32>(i);
	return kNoObjectID;
}

// The IDs come in page order, replacing what the list held.
void xwDHCPConfigWindow::getScopeInstanceIDs(std::vector<un32>& outIDs) const
{
	outIDs.clear();
	for (const xwScope& theScope : itsScopes)
		outIDs.push_back(theScope.scopeInstanceID);
}

un32 xwDHCPConfigWindow::countPools(un32 inPage) const
{
	return inPage < itsPools.size() ? static_cast<un32>(itsPools[inPage].size()) : 0;
}

bool xwDHCPConfigWindow::hasExclusions() const
{
	for (const auto& theExclusions : itsExclusions)
		if (!theExclusions.empty())
			return true;
	return false;
}

// Needs both the right to edit address data and at least one defined field. The right is tested
// first, so without it the configuration is not asked.
bool xwDHCPConfigWindow::canEditCustomFields() const
{
	std::vector<vuzCustomField> theDefinitions;
	return itsAccessBits.editAddressData && gConfig.getCustomFieldDefinition(objectType_ipAddress, theDefinitions) &&
	       !theDefinitions.empty();
}

// False as soon as several instances are shown, and also when the server of the single one is not
// found.
bool xwDHCPConfigWindow::isKeaLoadBalancingServer() const
{
	if (itsScopes.size() != 1)
		return false;
	xwDHCPServer theServer;
	return gConfig.getDHCPServerByID(itsScopes.front().dhcpServerID, theServer) && theServer.getFurtherNumber() == 2;
}

void xwDHCPConfigWindow::viewHistory(const qvIPAddress& inAddress, un32 inID)
{
	xwHistoryQueryWindow::createOrBringToFront(this, objectType_ipAddress, inID, inAddress.dottedFormat());
}
