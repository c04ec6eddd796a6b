// The manager window: showing one object's row in its list, jumping to the window of an object given
// by reference or by text (an address, a subnet, a range title, a DNS name) and finding the next row
// of the current list that holds a text.
#include <tinyxml.h>

#include <memory>

#include "controllers/xwApplication.h"
#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "controllers/xwObjectXMLCommands.h"
#include "debug/qvInfoLog.h"
#include "dns/qvDNSStringUtils.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/vuzNReqGetScopeContainingRange.h"
#include "threads/qvThread.h"
#include "threads/xwCommandThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"
#include "util/qvXPathUtil.h"

namespace
{
// The exceptions thrown in this file share this code; only their texts tell the cases apart.
constexpr un16 kJumpFailure = 2049;
constexpr const char* kLoadingAddressData = "Loading address data";
// Second argument of openScopeWindow when a whole scope is opened and there is no range inside it
// to name.
constexpr un32 kNoRangeID = 0xFFFFFFFF;

// Passes the node whose user data is the pointer held.
class ShowInManagerWindowFilter : public xwTree::filter
{
public:
	// Compares the pointer values only and never follows them, so user data that is really an ID
	// in pointer form works too.
	bool matches(xwTree::node* inNode) override { return inNode->userData == itsUserData; }
	// All bits set until showInManagerWindow stores a value, so that a node with null user data
	// does not match by default.
	void* itsUserData = reinterpret_cast<void*>(~static_cast<std::uintptr_t>(0));
};

// Each call hands out the same object, so storing new user data also changes what a filter applied
// earlier lets through. That is why showInManagerWindow clears the exclusive filter before it
// stores the new value.
ShowInManagerWindowFilter& showFilter()
{
	// Lives for the process: the skin may hold it as its exclusive filter.
	static ShowInManagerWindowFilter* const sFilter = new ShowInManagerWindowFilter();
	return *sFilter;
}

// Runs the request on a command thread of the window and waits; the request stays the caller's.
// The window's end-of-thread step reads the thread's requests, so the wait lasts until the thread
// has gone (at most 10 s more; after that the request is left to the thread and its reply unread).
constexpr unsigned kGoneSteps = 1000;
// True only if the wait succeeded and the thread has gone. On false the callers must not read the
// reply, and ioRequest may already be empty.
bool runAndWait(xwManagerWindow* inWindow, std::unique_ptr<qvNetRequest>& ioRequest)
{
	qvProgressThread* const theThread =
	    xwThreadLauncher::launchThread(new xwCommandThread(ioRequest.get(), false, false, std::string(), 0),
	                                   qvMessage(kLoadingAddressData), inWindow, xwThreadLauncher::flags_window);
	// Made before the wait, because the thread object may no longer exist when waitOnThread
	// returns. From then on only the waiter is asked, not theThread.
	qvProgressThread::waiter theWaiter(theThread);
	const bool theSuccess = inWindow->waitOnThread(theThread, nullptr);
	// 1000 rounds of sleep(10) make the limit of 10 s, plus whatever time the idle work takes.
	for (unsigned i = 0; i < kGoneSteps && !theWaiter.isGone(); ++i)
	{
		// Keeps the idle work of the application going between the sleeps instead of blocking for
		// the whole wait.
		if (gApp)
			gApp->doIdle();
		qvThread::sleep(10);
	}
	if (!theWaiter.isGone())
	{
		qvInfoLog::log(2, "A request of the manager window is left to its thread.");
		// The thread still holds the bare pointer, so the request must not be destroyed with the
		// caller's unique_ptr, which is null from here on.
		ioRequest.release();
		return false;
	}
	return theSuccess;
}

void checkFailed(int inLine, const char* inText)
{
	if (qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, inLine, inText);
}

// Use outAddress only when the result is true: text may parse and still give an address that
// isLegal rejects.
bool isLegalAddress(const std::string& inText, qvIPv6& outAddress)
{
	return outAddress.set(inText) && outAddress.isLegal();
}
}

// Switches to the bucket, finds the row by its user data and narrows the list to that row. On
// false the row was not shown, but the bucket may already be switched and the filters cleared.
bool xwManagerWindow::showInManagerWindow(void* inUserData, xwManagerBucket* inBucket)
{
	switchToBucket(inBucket);
	// Both kinds of filter go before the reload and the search, so that one left from earlier use
	// does not hide the wanted row.
	clearFilters();
	clearExclusiveFilter();
	xwManagerList* const theList = getSelectedList();
	if (!theList)
		return false;
	xwTree* const theTree = theList->getTree();
	reloadTree(theTree);
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->putFocusOnList();
	ShowInManagerWindowFilter& theFilter = showFilter();
	theFilter.itsUserData = inUserData;
	xwTree::node* const theNode = theTree->findByUserData(inUserData);
	if (!theNode)
		return false;
	selectNode(theTree, theNode, true, true, true);
	applyExclusiveFilter(&theFilter, "<drill down filter>");
	// The first reload ran without the drill-down filter, so the tree is loaded again to leave
	// only the matching row.
	reloadTree(theTree);
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->putFocusOnList();
	bringToFront(true);
	return true;
}

// Turns a reference into what the other overload needs: a bucket chosen by type and user data made
// from an ID. A type without a case or without a bucket gives false.
bool xwManagerWindow::showInManagerWindow(const qvObjReference& inReference)
{
	const un32 theID = inReference.getID();
	un32 theUserData = theID;
	switch (inReference.getType())
	{
	case objectType_dnsServer:
	case objectType_dnsZone:
	case objectType_range:
	case objectType_appliance:
		break;
	case objectType_dhcpServer:
	{
		// Fetched only to learn whether the configuration knows the server; its data is not used.
		xwDHCPServer theServer;
		if (!gConfig.getDHCPServerByID(theID, theServer))
			return false;
		break;
	}
	case objectType_dhcpScope:
	{
		xwScope theScope;
		if (!gConfig.getScope(theID, theScope))
			return false;
		// A scope's row is found by the ID of its IP range, not by the scope's own ID. For scope 7
		// with ipRangeID 52 the search is for 52.
		theUserData = theScope.ipRangeID;
		break;
	}
	default:
		checkFailed(__LINE__, "Unhandled object type.");
		return false;
	}
	xwManagerBucket* const theBucket = getBaseBucket(inReference.getType());
	if (!theBucket)
		return false;
	return showInManagerWindow(xwManagerList::idAsUserData(theUserData), theBucket);
}

bool xwManagerWindow::doJumpTo(const qvObjReference& inReference)
{
	switch (inReference.getType())
	{
	case objectType_range:
	{
		xwIPAMRange theRange(0);
		if (!gConfig.getRangeByID(inReference.getID(), theRange))
			return false;
		// The default address means that there is none to move to; the window is opened and left
		// as it is.
		return doJumpToIPAddressOrRange(theRange, qvIPv6());
	}
	case objectType_dhcpScope:
	{
		xwScope theScope;
		if (!gConfig.getScope(inReference.getID(), theScope))
			return false;
		getAddressRangeList()->openScopeWindow(theScope.ipRangeID, kNoRangeID);
		return true;
	}
	case objectType_dnsZone:
	{
		std::vector<xwZone*> theZones;
		gConfig.getZonesByID(inReference.getID(), theZones);
		return false;
	}
	default:
		checkFailed(__LINE__, "Unhandled object type.");
		return false;
	}
}

// Takes what the user typed and acts as the boundary for failures: a qvException thrown by the
// jump methods below is displayed here and becomes false.
bool xwManagerWindow::doJumpTo(const std::string& inText)
{
	try
	{
		qvIPv6 theAddress;
		// Addresses and subnets are settled before the name test, so such text is never treated as
		// a DNS name. A subnet that is no single address is then looked up as a range title.
		if (isLegalAddress(inText, theAddress) || qvStringParser::isSubnet(inText))
			return doJumpToIPAddressOrRange(inText);
		if (qvDNSStringUtils::isLegalLaxDomainName(inText.c_str()))
			return doJumpToDNSRecord(inText);
		throw qvException(kJumpFailure, "Please enter an IP address, subnet, host or zone name to jump directly to it.");
	}
	catch (const qvException& theException)
	{
		qvExceptionHandler::displayException(theException);
		return false;
	}
}

bool xwManagerWindow::doJumpToDNSZone(const std::vector<xwZone*>&, const std::string&)
{
	return false;
}

bool xwManagerWindow::doJumpToDNSRecord(const std::string& inText)
{
	throw qvException(kJumpFailure,
	                  "Unable to find a zone containing the record \"$r\".  Either the zone is not managed by the "
	                  "Corvane Suite, or you do not have access to it.",
	                  'r', inText);
}

// The address test comes first, so a range whose title reads as a legal address cannot be reached
// by its title here. An unknown title throws, and the caller has to catch it.
bool xwManagerWindow::doJumpToIPAddressOrRange(const std::string& inText)
{
	qvIPv6 theAddress;
	if (isLegalAddress(inText, theAddress))
		return doJumpToIPAddress(theAddress);
	xwIPAMRange theRange(0);
	if (!gConfig.getRangeByTitle(inText, theRange))
		throw qvException(kJumpFailure,
		                  "The IP Address Range \"$r\" was not found.  Please double-check the name and try again.", 'r',
		                  inText);
	return doJumpToIPAddressOrRange(theRange, qvIPv6());
}

// Asks by an XML command which range holds the address, then opens that range at the address. A
// failed request gives false, while a reply without a usable range throws.
bool xwManagerWindow::doJumpToIPAddress(const qvIPv6& inAddress)
{
	qvAssert(inAddress.isLegal());
	if (!inAddress.isLegal())
		return false;
	// theCommand is a typed view of the object that theRequest owns: runAndWait needs the base
	// type, reading the reply needs this one. After a failed runAndWait it must not be used, since
	// the request may have been left to its thread.
	qvNetRequestXMLCommand* const theCommand = xwObjectXMLCommands::getRangeByIPAddress(inAddress);
	std::unique_ptr<qvNetRequest> theRequest(theCommand);
	if (!runAndWait(this, theRequest))
		return false;
	const TiXmlElement* const theResponse =
	    theCommand->getDocument().FirstChildElement("GetRangeByIPAddressResponse");
	const TiXmlNode* const theNode = qvXPathUtil::findNode(theResponse, "//range/ref", true);
	const qvObjReference theReference(qvXPathUtil::getStr(theNode, "."));
	xwIPAMRange theRange(0);
	// The tests run from left to right and stop at the first failure, so the configuration is
	// asked only for a reference with a type from 1 to 36 and a defined ID.
	const un32 theType = static_cast<un32>(theReference.getType());
	if (theType < 1 || theType > 36 || theReference.getID() == qvObjReference::kUndefinedID ||
	    !gConfig.getRangeByID(theReference.getID(), theRange))
		throw qvException(kJumpFailure,
		                  "Unable to find a range containing the IP address \"$r\".  Either the range is not managed "
		                  "by the Corvane Suite, or you do not have access to it.",
		                  'r', inAddress.dottedFormat(true));
	return doJumpToIPAddressOrRange(theRange, inAddress);
}

// Picks the window by the kind of range, then moves it to the address if that is legal. False
// comes only from a failed scope request; true does not promise that a window was opened.
bool xwManagerWindow::doJumpToIPAddressOrRange(const xwIPAMRange& inRange, const qvIPv6& inAddress)
{
	xwManagerAddressRangeList* const theRanges = getAddressRangeList();
	xwWindow* theWindow = nullptr;
	switch (inRange.rangeType)
	{
	case kRangeKindContainer:
		// A container has no window that can move to an address, so inAddress plays no part and
		// the method ends here.
		theRanges->openContainerProperties(std::vector<xwIPAMRange>{inRange});
		return true;
	case kRangeKindRange:
	{
		const std::string theSetting = vuzSystemSettings(gConfig.itsSystemSettings).get("openScopeSubrangesAsScopes");
		std::vector<xwScope> theScopes;
		// Only a setting that reads as 0 skips the scope request. An empty one, "1", or text that
		// falls back to the default -1 all lead to the request.
		const bool theSkip = !theSetting.empty() && qvStringUtils::strToInt32Def(theSetting.c_str(), -1) == 0;
		if (!theSkip)
		{
			std::unique_ptr<qvNetRequest> theRequest(new vuzNReqGetScopeContainingRange(inRange.rangeId, theScopes));
			if (!runAndWait(this, theRequest))
				return false;
		}
		// The list is empty when no scope came back and also when the request was skipped; both
		// cases open the range's own window.
		if (!theScopes.empty())
			theWindow = theRanges->openScopeWindow(theScopes, inRange.rangeId);
		else
			theWindow = theRanges->openRangeWindow(inRange.rangeId);
		break;
	}
	default:
		theWindow = theRanges->openScopeWindow(inRange.rangeId, kNoRangeID);
		break;
	}
	if (theWindow && inAddress.isLegal())
	{
		// The two window classes are tried in turn, each with its own doJumpTo. A window of
		// another class stays open without moving.
		if (auto* const theDHCPWindow = dynamic_cast<xwDHCPConfigWindow*>(theWindow))
			theDHCPWindow->doJumpTo(inAddress);
		else if (auto* const theRangeWindow = dynamic_cast<xwIPAMRangeListWindow*>(theWindow))
			theRangeWindow->doJumpTo(inAddress);
	}
	return true;
}

// Selects the next row after the first selected one that holds the text and is not filtered out.
// The search ends at the last row without starting over, and if nothing matches the selection
// stays as it was.
void xwManagerWindow::find(const std::string& inText)
{
	xwManagerList* const theList = getSelectedList();
	if (!itsSelectedBucket || !theList)
		return;
	xwTree* const theTree = theList->getTree();
	xwTree::nodeVector theSelected;
	theTree->getSelectedNodes(theSelected);
	xwTree::node* theStart = nullptr;
	// Both loops share this iterator. With rows A, B, C and B selected, the first loop stops at B
	// and the second goes on with C, so repeated calls advance. With no selection the second loop
	// begins at the first row.
	xwTree::iterator theWalk(*theTree, nullptr);
	if (!theSelected.empty())
	{
		xwTree::node* theNode = theWalk.next();
		while (theNode && theNode != theSelected.front())
			theNode = theWalk.next();
		if (theNode != theSelected.front())
			checkFailed(__LINE__, "iterNode == selNode");
	}
	for (xwTree::node* theNode = theWalk.next(); theNode; theNode = theWalk.next())
		if (qvStringUtils::contains(theNode->getStr(), inText, false) &&
		    !theTree->isFilteredNode(theNode))
		{
			theStart = theNode;
			break;
		}
	if (theStart)
		selectNode(theTree, theStart, true, true, true);
}
