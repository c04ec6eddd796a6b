// The DHCP scope commands of qvcmd: scopes, which lists the cached scope instances; scope, which
// enables and disables a scope and lists, adds and deletes its address pools, exclusions and
// reservations and lists its leases; addScope, removeScope and reloadScopes. A scope is named by its
// start address: alone it stands for every instance of the scope, with a DHCP server for the one
// instance on that server.
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "controllers/xwApplication.h"
#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwDHCPHostOptionsDialog.h"
#include "controllers/xwDHCPReservationOptionsDialog.h"
#include "controllers/xwManagerWindow.h"
#include "datastruct/qvFieldValue.h"
#include "dhcp/qvLease.h"
#include "engine/xwConfiguration.h"
#include "engine/xwDHCPServer.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwScope.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netrequests/qdNReqCreateReservation.h"
#include "netrequests/qdNReqDeleteAddressPool.h"
#include "netrequests/qdNReqDeleteExcludeRange.h"
#include "netrequests/qdNReqDeleteReservation.h"
#include "netrequests/qdNReqEnableScopes.h"
#include "netrequests/qdNReqGetScopeContents.h"
#include "netrequests/qdNReqGetScopes.h"
#include "netrequests/qdNReqSaveAddressPool.h"
#include "netrequests/qdNReqSaveExcludeRange.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqReloadScopeList.h"
#include "skins/xwApplicationSkin.h"
#include "threads/qvStMutex.h"
#include "threads/xwCommandThread.h"
#include "threads/xwDHCPCreateScopeThread.h"
#include "threads/xwDeleteIPAMRangeThread.h"
#include "util/qvIPv6.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"
#include "voskdns/qdNetTypes.h"
#include "xwCmdlineParser.h"

namespace
{
// Stands for "no ID": no server filter in the scope list, a pool or exclusion that is yet to be
// created, and no server found so far. An entry that carries it can't be deleted, since there is
// no ID to send.
constexpr un32 kNoID = 0xFFFFFFFF;
constexpr un16 kScopeNotFoundCode = 16544;
constexpr const char* kScopeNotFoundText = "Scope not found in database.";
constexpr un16 kNoAccessCode = 1028;
// The client identifier type of a MAC address.
constexpr un32 kMACIdentifierType = 80;
// The object type whose custom fields a new scope carries, and the field that holds its title.
constexpr un32 kScopeRangeObjectType = 6;
constexpr const char* kTitleFieldName = "title";

// A scope and what it holds have IPv4 addresses only: an IPv6 address, legal for other commands,
// is refused here before anything is looked up or sent.
qvIPAddress scopeAddressArg(const std::string& inText)
{
	return xwCmdlineParser::argAsIPv4(inText);
}
// The lease time a new scope gets: option 51, eight days in seconds.
constexpr const char* kLeaseTimeOption = "51";
constexpr const char* kNewScopeLeaseTime = "691200";

// The free helpers below call the skin's static members through this short name.
typedef xwApplicationSkin skin;

[[noreturn]] void throwScopeNotFound()
{
	throw qvException(kScopeNotFoundCode, kScopeNotFoundText);
}

// Marked as not returning, so a function may end with this call and needs no return after it, as
// doCmdScope does.
[[noreturn]] void throwIncorrectArgument()
{
	throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIncorrectArgumentText);
}

// The cached DHCP server's name, empty for an ID that is not cached.
std::string dhcpServerName(un32 inServerID)
{
	xwDHCPServer theServer;
	return gConfig.getDHCPServerByID(inServerID, theServer) ? theServer.getName() : std::string();
}

std::string serverAddressText(const xwScope& inScope)
{
	return inScope.dhcpServerAddress.dottedFormat(true);
}

// One list of a scope instance.
struct scopeContents
{
	// loadContents fills just the list of the kind it was asked for; the other three stay empty.
	std::vector<vuzAddressPoolInfo> pools;
	std::vector<vuzExclusionInfo> exclusions;
	std::vector<vuzReservationInfo> reservations;
	std::vector<qvLease> leases;
};

enum contentKind
{
	content_pools,
	content_exclusions,
	content_reservations,
	content_leases
};

// Loads one kind of list of every instance, one request each on one command thread; an instance
// whose request failed keeps an empty list. Whether every request succeeded.
bool loadContents(const std::vector<xwScope>& inScopes, contentKind inKind, std::vector<scopeContents>& outContents)
{
	// The vector gets its full size before the first request is made, and must not grow
	// afterwards. Each request holds a pointer to a list inside one element, and a reallocation
	// would leave those pointers dangling. Element i belongs to scope i, which the callers rely on
	// when they print the server beside an entry.
	outContents.assign(inScopes.size(), scopeContents());
	if (inScopes.empty())
		return true;
	xwCommandThread* const theThread = new xwCommandThread(nullptr, true, false, std::string(), 0);
	for (size_t i = 0; i < inScopes.size(); ++i)
	{
		scopeContents& theContents = outContents[i];
		// The list wanted is passed by address and the other three as null, so one request loads
		// one kind. Asking for leases, for instance, does not bring in the pools.
		theThread->addRequest(new qdNReqGetScopeContents(inScopes[i].scopeInstanceID, false,
		                                                 inKind == content_pools ? &theContents.pools : nullptr,
		                                                 inKind == content_exclusions ? &theContents.exclusions : nullptr,
		                                                 inKind == content_reservations ? &theContents.reservations
		                                                                                : nullptr,
		                                                 inKind == content_leases ? &theContents.leases : nullptr),
		                      true, true);
	}
	// Waiting is required, not just convenient: the requests write into the caller's vector, which
	// is read as soon as this returns.
	return skin::startAndWaitForThread(theThread, qvMessage(""), gApp, xwThreadLauncher::flags_commandHandler);
}

// Runs one change request of a step, held on the caller's stack, and waits; whether it succeeded.
bool runChange(qvNetRequest& inRequest)
{
	// The request belongs to the caller, so the thread is not told to own it, unlike the queue
	// below. Returning before the thread has ended would leave it with a request whose stack frame
	// is gone.
	return skin::startAndWaitForThread(new xwCommandThread(&inRequest, false, false, std::string(), 0), qvMessage(""),
	                                   gApp, xwThreadLauncher::flags_commandHandler);
}

// A command thread that owns its requests and runs each whatever the one before did.
xwCommandThread* ownedQueue(std::initializer_list<qvNetRequest*> inRequests)
{
	// Requests are added in the order of the list. doScopeState depends on that: its change has to
	// come before the reads that fetch the new state. Callers pass objects made with new and must
	// not delete them.
	xwCommandThread* const theThread = new xwCommandThread(nullptr, true, false, std::string(), 0);
	for (qvNetRequest* const theRequest : inRequests)
		theThread->addRequest(theRequest, true, true);
	return theThread;
}

// The text an address pool or exclusion is named by in its not-found error.
std::string rangeText(const qvIPAddress& inStart, const qvIPAddress& inEnd)
{
	return inStart.dottedFormat() + "-" + inEnd.dottedFormat();
}

// Whether the text is an IPv4 address, and which.
bool asIPv4(const std::string& inText, qvIPAddress& outAddress)
{
	// A text that can't be read as an address, and an IPv6 address, both give false and leave
	// outAddress as it was. Deleting a reservation uses this to tell an address from a name.
	qvIPv6 theAddress;
	if (!theAddress.set(inText) || !theAddress.isLegal() || !theAddress.isIPv4())
		return false;
	outAddress = theAddress.asIPAddress();
	return true;
}

bool isMicrosoft(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_microsoft;
}

// The reservation list's header and the columns it shares between server kinds.
void reservationColumns(std::ostream& outStream, const std::string& inAddress, const std::string& inServer,
                        const std::string& inMAC, const std::string& inName)
{
	// The header and the rows both go through here, so a changed width moves both alike and the
	// columns stay aligned.
	skin::leftAlignString(outStream, inAddress, 16, false);
	skin::leftAlignString(outStream, inServer, 22, false);
	skin::leftAlignString(outStream, inMAC, 18, false);
	skin::leftAlignString(outStream, inName, 24, false);
}

// One row of the scope list: the first column, the name, the start address, the two counters
// ("N/A" for an empty pool unless numbers are asked for), the state.
void scopeRow(std::ostream& outStream, const std::string& inFirst, const xwScope& inScope, unsigned long long inPool,
              unsigned long long inFree, bool inNumbers)
{
	skin::leftAlignString(outStream, inFirst, 16, false);
	skin::leftAlignString(outStream, inScope.name, 22, true);
	skin::leftAlignString(outStream, inScope.fromAddress.dottedFormat(), 16, false);
	// Both forms take ten characters, so the state lines up after either. A pool of 100 with 7
	// free prints " 100    7 "; an empty pool prints " N/A  N/A ". A number of more than four
	// digits is not cut and pushes the state to the right.
	if (inPool == 0 && !inNumbers)
		outStream << " N/A  N/A ";
	else
		outStream << std::setw(4) << inPool << ' ' << std::setw(4) << inFree << ' ';
	outStream << (inScope.enabled != 0 ? "active" : "inactive") << '\n';
}
}

// ---- the instance lookup

void xwApplicationSkin::appendIfMissingUn32(un32 inValue, std::vector<un32>& ioValues)
{
	// Keeps the order in which the values were first seen. The linear search suits the short lists
	// of instances and ranges it is used for.
	if (std::find(ioValues.begin(), ioValues.end(), inValue) == ioValues.end())
		ioValues.push_back(inValue);
}

// Appends to both output lists and throws when nothing matches, so after a normal return there is
// at least one scope. With a server the result is its one instance; without one it is every cached
// instance that starts at the address. The ID list holds each ID once.
void xwApplicationSkin::getScopes(const qvIPAddress& inScopeAddress, const std::string& inServer,
                                  std::vector<xwScope>& outScopes, std::vector<un32>& outInstanceIDs)
{
	if (!inServer.empty())
	{
		xwDHCPServer theServer;
		xwCmdlineParser::argAsDHCPServer(inServer, &theServer);
		xwScope theScope;
		if (!gConfig.getScope(theServer.getAddress(), inScopeAddress, theScope))
			throwScopeNotFound();
		outScopes.push_back(theScope);
		appendIfMissingUn32(theScope.scopeInstanceID, outInstanceIDs);
		return;
	}
	bool theFound = false;
	{
		// The lock covers the walk through the cached list, which another thread could otherwise
		// change meanwhile. Matches are copied out, so callers may use them after the lock is
		// released.
		qvStMutex theLock(gConfig.itsMutex);
		for (const xwScope& theScope : gConfig.itsScopes)
			if (theScope.fromAddress == inScopeAddress)
			{
				outScopes.push_back(theScope);
				appendIfMissingUn32(theScope.scopeInstanceID, outInstanceIDs);
				theFound = true;
			}
	}
	if (!theFound)
		throwScopeNotFound();
}

void xwApplicationSkin::getScopes(const qvIPAddress& inScopeAddress, const std::string& inServer,
                                  std::vector<xwScope>& outScopes)
{
	std::vector<un32> theIDs;
	getScopes(inScopeAddress, inServer, outScopes, theIDs);
}

// The server of the first instance speaks for them all, so callers treat a scope's instances as
// being of one kind. The type is unknown for an empty list or a server that is not in the cache.
voskDHCPServerType xwApplicationSkin::getDHCPServerType(const std::vector<xwScope>& inScopes)
{
	xwDHCPServer theServer;
	if (inScopes.empty() || !gConfig.getDHCPServerByID(inScopes.front().dhcpServerID, theServer))
		return voskDHCPServerType_unknown;
	return theServer.getServerType();
}

// ---- scopes

bool xwApplicationSkin::doCmdScopes(std::istream& inArguments)
{
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;
	xwCmdlineParser::argVector theWords;
	// Three words at most: the two options and a server. The options are taken out first, so what
	// is left in front is the server.
	xwCmdlineParser::parse(inArguments, 0, 3, theWords);
	const bool theSplit = xwCmdlineParser::extractOption("-s", theWords);
	const bool theDetails = xwCmdlineParser::extractOption("-d", theWords);
	un32 theServerID = kNoID;
	if (!theWords.empty())
		theServerID = xwCmdlineParser::argAsDHCPServer(theWords.front(), nullptr);
	scopeListToStream(std::cout, theSplit, theDetails, theServerID);
	std::cout.flush();
	return true;
}

void xwApplicationSkin::scopeListToStream(std::ostream& outStream, bool inSplit, bool inDetails, un32 inServerID)
{
	std::vector<xwScope> theScopes;
	std::unordered_map<un32, std::string> theServerNames;
	{
		// Scopes and server names are copied under one lock, so they belong to the same state of
		// the cache. The printing below then runs without holding the lock.
		qvStMutex theLock(gConfig.itsMutex);
		theScopes = gConfig.itsScopes;
		for (const xwDHCPServer& theServer : gConfig.itsDHCPServers)
			theServerNames.emplace(theServer.getID(), theServer.getName());
	}
	// A server that is not in the copied list gives an empty column, not an error.
	const auto theServerName = [&theServerNames](un32 inID) {
		const auto theName = theServerNames.find(inID);
		return theName == theServerNames.end() ? std::string() : theName->second;
	};
	// The instances that share their range with another, by range ID.
	std::unordered_map<un32, un32> theRangeCounts;
	if (inSplit)
		for (const xwScope& theScope : theScopes)
			++theRangeCounts[theScope.ipRangeID];
	// Holds pointers into theScopes, which must not be changed from here on. As a map it also
	// fixes the order of the groups: ascending by range ID.
	std::map<un32, std::vector<const xwScope*>> theGroups;
	for (const xwScope& theScope : theScopes)
	{
		// Instances that share a range are held back for the group rows; the others are printed at
		// once, filtered by server. The filter is not applied to a group. Without the split option
		// no counts were made, and the first test keeps them from being asked for.
		if (inSplit && theRangeCounts[theScope.ipRangeID] > 1)
			theGroups[theScope.ipRangeID].push_back(&theScope);
		else if (inServerID == kNoID || theScope.dhcpServerID == inServerID)
			scopeRow(outStream, theServerName(theScope.dhcpServerID), theScope, theScope.poolSize,
			         theScope.freePoolAddresses, false);
	}
	// Groups follow after all single rows. Two instances with 100 addresses each, 40 and 60 of
	// them free, print as "Split Scope (2)" with 200 and 100. Name, start address and state come
	// from the group's first instance.
	for (const auto& [theRangeID, theGroup] : theGroups)
	{
		unsigned long long thePool = 0;
		unsigned long long theFree = 0;
		for (const xwScope* const theScope : theGroup)
		{
			thePool += theScope->poolSize;
			theFree += theScope->freePoolAddresses;
		}
		scopeRow(outStream, "Split Scope (" + std::to_string(theGroup.size()) + ")", *theGroup.front(), thePool,
		         theFree, false);
		// The detail rows ask for numbers, so an instance with an empty pool shows 0 here where a
		// single row would show N/A.
		if (inDetails)
			for (const xwScope* const theScope : theGroup)
				scopeRow(outStream, "*" + theServerName(theScope->dhcpServerID), *theScope, theScope->poolSize,
				         theScope->freePoolAddresses, true);
	}
}

// ---- scope

bool xwApplicationSkin::doCmdScope(std::istream& inArguments)
{
	const qvIPAddress theAddress = scopeAddressArg(getNextWord(inArguments));
	// The second word is either a server or a sub-command. It is tried as a server first, and the
	// exception is the answer "no". A word that names a server is therefore not taken for a
	// sub-command.
	std::string theWord = getNextWord(inArguments);
	xwDHCPServer theServer;
	bool theNamesServer = false;
	try
	{
		xwCmdlineParser::argAsDHCPServer(theWord, &theServer);
		theNamesServer = true;
	}
	catch (const qvException&)
	{
		// Not a server: the word is the sub-command.
	}
	// Without a server the sub-command works on every instance of the scope; enable and disable
	// can still name a server among their own arguments.
	if (!theNamesServer)
	{
		const std::string theCommand = qvStringUtils::lowercase(theWord);
		if (theCommand == "enable" || theCommand == "disable")
			return doScopeState(inArguments, theAddress, theCommand == "enable");
		if (theCommand == "show")
			return doShowScope(inArguments, theAddress);
		if (theCommand == "add")
			return doScopeAdd(inArguments, theAddress);
		if (theCommand == "delete")
			return doScopeDelete(inArguments, theAddress);
		if (theCommand == "set")
			return doScopeSet(inArguments, theAddress);
		throwIncorrectArgument();
	}

	// After a server two more words choose the step, an action and an object. Pools and exclusions
	// are added and deleted in this form alone, because they belong to one instance.
	const std::string theCommand = qvStringUtils::lowercase(getNextWord(inArguments));
	const std::string theObject = qvStringUtils::lowercase(getNextWord(inArguments));
	if (theCommand == "add" && theObject == "excluderange")
		return doScopeAddExcludeRange(inArguments, theAddress, theServer);
	if (theCommand == "add" && theObject == "iprange")
		return doScopeAddPool(inArguments, theAddress, theServer);
	if (theCommand == "delete" && theObject == "excluderange")
		return doScopeDeleteExcludeRange(inArguments, theAddress, theServer);
	if (theCommand == "delete" && theObject == "iprange")
		return doScopeDeletePool(inArguments, theAddress, theServer);
	if ((theCommand == "delete" || theCommand == "set") && theObject == "optionvalue")
	{
		std::vector<xwScope> theScopes;
		// The server found above is passed on by its address, so the lookup ends at that same
		// server. The list then holds exactly one instance, and the option steps shared with the
		// other form work on it unchanged.
		getScopes(theAddress, theServer.getAddress().dottedFormat(true), theScopes);
		// The option steps of one instance.
		if (theCommand == "set")
			return doSetScopeOption(inArguments, theObject, theScopes);
		return doDeleteScopeOption(inArguments, theObject, theScopes);
	}
	throwIncorrectArgument();
}

// Enables or disables the instances, then reads them and their ranges back, so that the cached
// configuration shows the new state without a reload of everything.
bool xwApplicationSkin::doScopeState(std::istream& inArguments, const qvIPAddress& inScopeAddress, bool inEnable)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inArguments, 0, 0, "|server", theArgs, theItems);
	std::vector<xwScope> theScopes;
	std::vector<un32> theInstanceIDs;
	// Without a "server" argument the item is empty, which getScopes takes as every instance.
	getScopes(inScopeAddress, theItems["server"], theScopes, theInstanceIDs);
	std::vector<un32> theRangeIDs;
	// Every instance is checked before anything is sent. If one of them may not be changed, none
	// is. Instances of a split scope share a range, whose ID is wanted once.
	for (const xwScope& theScope : theScopes)
	{
		appendIfMissingUn32(theScope.ipRangeID, theRangeIDs);
		// The instance's right to be changed: the one that enables and disables it.
		if (!theScope.accessFlag4)
			throw qvException(kNoAccessCode, "You do not have access privileges to edit scopes on this server.");
	}
	// Both lists are filled by the requests while the thread runs, so they must live until the
	// wait below has ended.
	std::vector<xwIPAMRange> theRanges;
	std::vector<xwScope> theUpdated;
	xwCommandThread* const theThread =
	    ownedQueue({new qdNReqEnableScopes(inEnable ? 1 : 0, std::string(), theInstanceIDs),
	                new vuzNReqGetIPAMRanges(theRangeIDs, theRanges), new qdNReqGetScopes(theInstanceIDs, theUpdated)});
	// The cache is updated after all three requests have succeeded. On a failure it keeps its old
	// entries, so that no half-filled list is written into it.
	if (!startAndWaitForThread(theThread, qvMessage("Saving scope."), gApp->getManagerWindow(),
	                           xwThreadLauncher::flags_window))
		return false;
	gConfig.updateIPAMRanges(theRanges);
	gConfig.updateScopes(theUpdated);
	return true;
}

bool xwApplicationSkin::doShowScope(std::istream& inArguments, const qvIPAddress& inScopeAddress)
{
	std::vector<xwScope> theScopes;
	// The scope is looked up before the next word is read, so an unknown scope is reported ahead
	// of a wrong list name. The empty server asks for every instance, and each list shows which
	// server an entry is from.
	getScopes(inScopeAddress, std::string(), theScopes);
	const std::string theWord = qvStringUtils::lowercase(getNextWord(inArguments));
	if (theWord == "reservedip")
		return doShowReservedIp(theScopes);
	if (theWord == "excluderange")
		return doShowExcludeRange(theScopes);
	if (theWord == "iprange")
		return doShowPool(theScopes);
	if (theWord == "leases" || theWord == "clients")
		return doShowLeases(theScopes);
	if (theWord == "properties")
		return doShowProperties(theScopes);
	if (theWord == "optionvalue")
		return doShowScopeOptions(theScopes);
	if (theWord == "reservedoptionvalue")
		return doShowScopeReservationOptions(inArguments, theScopes);
	return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
}

bool xwApplicationSkin::doScopeDelete(std::istream& inArguments, const qvIPAddress& inScopeAddress)
{
	std::vector<xwScope> theScopes;
	getScopes(inScopeAddress, std::string(), theScopes);
	const std::string theWord = qvStringUtils::lowercase(getNextWord(inArguments));
	// No word at all gets its own message, apart from a word that is not known.
	if (theWord.empty())
	{
		qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kMissingArgumentText));
		return false;
	}
	if (theWord == "reservedip")
		return doScopeDeleteReservedIP(inArguments, theScopes);
	// The word itself is passed on, since the one callee has to tell the scope's own options from
	// those of a reservation.
	if (theWord == "optionvalue" || theWord == "reservedoptionvalue")
		return doDeleteScopeOption(inArguments, theWord, theScopes);
	return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
}

bool xwApplicationSkin::doScopeSet(std::istream& inArguments, const qvIPAddress& inScopeAddress)
{
	std::vector<xwScope> theScopes;
	getScopes(inScopeAddress, std::string(), theScopes);
	const std::string theWord = qvStringUtils::lowercase(getNextWord(inArguments));
	if (theWord == "optionvalue" || theWord == "reservedoptionvalue")
	{
		xwCmdlineParser::skipBlanks(inArguments);
		// Nothing to set: nothing to do.
		if (inArguments.peek() == std::char_traits<char>::eof())
			return true;
		return doSetScopeOption(inArguments, theWord, theScopes);
	}
	if (theWord == "property")
		return doSetScopeProperties(inArguments, theScopes);
	return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
}

// ---- the lists of a scope

bool xwApplicationSkin::doShowPool(const std::vector<xwScope>& inScopes)
{
	std::vector<scopeContents> theContents;
	// A failed request doesn't stop the list: the instances that did load are printed, and the
	// result tells the caller that it is incomplete. The other lists work the same way.
	const bool theLoaded = loadContents(inScopes, content_pools, theContents);
	// The failover column appears if at least one pool of one instance names a peer. This has to
	// be known before the header is written, so the pools are walked twice.
	bool thePeers = false;
	for (const scopeContents& theInstance : theContents)
		for (const vuzAddressPoolInfo& thePool : theInstance.pools)
			thePeers = thePeers || !thePool.text1.empty();
	leftAlignString(std::cout, "Server", 22, false);
	leftAlignString(std::cout, "Start Address", 18, false);
	leftAlignString(std::cout, "End Address", 18, false);
	if (thePeers)
		leftAlignString(std::cout, "Failover Peer", 21, false);
	std::cout << '\n';
	// The contents have the same order and size as the scopes, so index i pairs a pool with the
	// server it is from.
	for (size_t i = 0; i < inScopes.size(); ++i)
		for (const vuzAddressPoolInfo& thePool : theContents[i].pools)
		{
			leftAlignString(std::cout, serverAddressText(inScopes[i]), 22, false);
			leftAlignString(std::cout, thePool.start.dottedFormat(), 18, false);
			leftAlignString(std::cout, thePool.end.dottedFormat(), 18, false);
			if (thePeers)
				leftAlignString(std::cout, thePool.text1, 21, false);
			std::cout << '\n';
		}
	std::cout.flush();
	return theLoaded;
}

bool xwApplicationSkin::doShowExcludeRange(const std::vector<xwScope>& inScopes)
{
	std::vector<scopeContents> theContents;
	// An instance that failed to load has an empty list and adds no rows, while the result turns
	// false.
	const bool theLoaded = loadContents(inScopes, content_exclusions, theContents);
	leftAlignString(std::cout, "Server", 22, false);
	leftAlignString(std::cout, "Start Address", 20, false);
	leftAlignString(std::cout, "End Address", 20, false);
	std::cout << '\n';
	for (size_t i = 0; i < inScopes.size(); ++i)
		for (const vuzExclusionInfo& theExclusion : theContents[i].exclusions)
		{
			leftAlignString(std::cout, serverAddressText(inScopes[i]), 22, false);
			leftAlignString(std::cout, theExclusion.start.dottedFormat(), 20, false);
			leftAlignString(std::cout, theExclusion.end.dottedFormat(), 20, false);
			std::cout << '\n';
		}
	std::cout.flush();
	return theLoaded;
}

bool xwApplicationSkin::doShowLeases(const std::vector<xwScope>& inScopes)
{
	std::vector<scopeContents> theContents;
	const bool theLoaded = loadContents(inScopes, content_leases, theContents);
	leftAlignString(std::cout, "Server", 20, false);
	leftAlignString(std::cout, "Address", 20, false);
	leftAlignString(std::cout, "Client", 20, false);
	leftAlignString(std::cout, "Lease Expires", 14, false);
	leftAlignString(std::cout, "Name", 20, false);
	std::cout << '\n';
	// Leases are grouped by instance in the order of the scopes and keep the order they were
	// loaded in.
	for (size_t i = 0; i < inScopes.size(); ++i)
		for (const qvLease& theLease : theContents[i].leases)
		{
			leftAlignString(std::cout, serverAddressText(inScopes[i]), 20, false);
			leftAlignString(std::cout, theLease.address.dottedFormat(true), 20, false);
			leftAlignString(std::cout, theLease.clientIdentifier.getValue(), 20, false);
			leftAlignString(std::cout, theLease.expiry, 14, false);
			leftAlignString(std::cout, theLease.name, 20, false);
			std::cout << '\n';
		}
	std::cout.flush();
	return theLoaded;
}

// Finds a reservation by address, or on other than Microsoft servers also by name, and creates the
// dialog that edits its options. It throws when there is no match, so callers need no test for an
// empty search.
xwDialogBox* xwApplicationSkin::createResOrHostOptionsDialog(const std::vector<xwScope>& inScopes,
                                                             const std::string& inText)
{
	qvIPAddress theAddress;
	const bool theIsAddress = theAddress.set(inText);
	if (!theIsAddress)
		theAddress = qvIPAddress();
	if (!inScopes.empty() && isMicrosoft(getDHCPServerType(inScopes)))
	{
		// By address only, among the first instance's reservations, each holding one address.
		const std::vector<xwScope> theFirst{inScopes.front()};
		std::vector<scopeContents> theContents;
		loadContents(theFirst, content_reservations, theContents);
		for (const vuzReservationInfo& theReservation : theContents.front().reservations)
			if (!theReservation.addresses.empty() && theReservation.addresses.front() == theAddress)
				return xwDHCPReservationOptionsDialog::create(gApp->getManagerWindow(), theFirst.front().dhcpServerID,
				                                              theReservation.reservationId, "DHCP Reservation Options");
	}
	else if (!inScopes.empty())
	{
		// By address or by name, the first match of each instance; one host dialog for them all.
		std::vector<scopeContents> theContents;
		loadContents(inScopes, content_reservations, theContents);
		// One dialog serves the reservations of all instances, but it takes a single server ID:
		// that of the first instance with a match.
		un32 theServerID = kNoID;
		std::vector<un32> theIDs;
		for (size_t i = 0; i < inScopes.size(); ++i)
			for (const vuzReservationInfo& theReservation : theContents[i].reservations)
			{
				// A text that reads as an address is compared with every address of a reservation,
				// otherwise with its name in any letter case. An address is not tried as a name
				// here.
				const bool theMatch =
				    theIsAddress ? std::find(theReservation.addresses.begin(), theReservation.addresses.end(),
				                             theAddress) != theReservation.addresses.end()
				                 : qvStringUtils::lowercase(theReservation.name) == qvStringUtils::lowercase(inText);
				if (!theMatch)
					continue;
				if (theIDs.empty())
					theServerID = inScopes[i].dhcpServerID;
				theIDs.push_back(theReservation.reservationId);
				// One reservation per instance is enough; the search goes on with the next
				// instance.
				break;
			}
		if (!theIDs.empty())
			return xwDHCPHostOptionsDialog::create(gApp->getManagerWindow(), theServerID, theIDs,
			                                       "DHCP Reservation Options");
	}
	// Reached with no match and with an empty scope list alike.
	throw qvException(xwCmdlineParser::kArgumentError, "No reservation was found at address $i", 'i', inText);
}

bool xwApplicationSkin::doShowReservedIp(const std::vector<xwScope>& inScopes)
{
	std::vector<scopeContents> theContents;
	const bool theLoaded = loadContents(inScopes, content_reservations, theContents);
	const voskDHCPServerType theType = getDHCPServerType(inScopes);
	if (isMicrosoft(theType))
	{
		// By first address: the reservations of every instance that hold it.
		std::map<un32, std::vector<const vuzReservationInfo*>> theByAddress;
		for (const scopeContents& theInstance : theContents)
			for (const vuzReservationInfo& theReservation : theInstance.reservations)
				if (!theReservation.addresses.empty())
					theByAddress[theReservation.addresses.front().asNumber()].push_back(&theReservation);
		reservationColumns(std::cout, "IP", "Server", "MAC", "Name");
		std::cout << '\n';
		for (const auto& [theAddress, theReservations] : theByAddress)
		{
			const vuzReservationInfo& theFirst = *theReservations.front();
			// An address reserved on as many instances as the scope has gets "*" for "all
			// servers". With two instances, two reservations show "*" and one shows its server's
			// name. The remaining columns come from the first reservation found. scopeValue1 is
			// the server's ID, as doScopeAdd sets it.
			const std::string theServer =
			    theReservations.size() == inScopes.size() ? std::string("*") : dhcpServerName(theFirst.scopeValue1);
			reservationColumns(std::cout, theFirst.addresses.front().dottedFormat(), theServer,
			                   theFirst.clientIdentifier, theFirst.name);
			std::cout << '\n';
		}
	}
	else if (theType == voskDHCPServerType_isc || theType == voskDHCPServerType_cisco ||
	         theType == voskDHCPServerType_kea || theType == voskDHCPServerType_kea2)
	{
		// Every address once; a later reservation of an address stands for it.
		std::map<un32, const vuzReservationInfo*> theByAddress;
		for (const scopeContents& theInstance : theContents)
			for (const vuzReservationInfo& theReservation : theInstance.reservations)
				for (const qvIPAddress& theAddress : theReservation.addresses)
					theByAddress[theAddress.asNumber()] = &theReservation;
		reservationColumns(std::cout, "IP", "Server", "MAC", "Name");
		leftAlignString(std::cout, "DDNS hostname", 21, false);
		std::cout << '\n';
		for (const auto& [theNumber, theReservation] : theByAddress)
		{
			// The rows no longer know their instance, so the server is found from the address: the
			// first scope whose range holds it, both ends included. An address outside all the
			// ranges leaves the column empty.
			std::string theServer;
			for (const xwScope& theScope : inScopes)
				if (theScope.fromAddress.asNumber() <= theNumber && theNumber <= theScope.toAddress.asNumber())
				{
					theServer = serverAddressText(theScope);
					break;
				}
			reservationColumns(std::cout, qvIPAddress::fromNumber(theNumber).dottedFormat(), theServer,
			                   theReservation->clientIdentifier, theReservation->name);
			leftAlignString(std::cout, theReservation->ddnsHostName, 21, false);
			std::cout << '\n';
		}
	}
	std::cout.flush();
	return theLoaded;
}

// ---- reservations

bool xwApplicationSkin::readReservationArguments(std::istream& inArguments, reservationArguments& outArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inArguments, 3, 3, "|n,c,t,d,sc", theArgs, theItems);
	if (qvStringUtils::lowercase(theArgs[0]) != "reservedip")
		return false;
	outArguments.comment = theItems["sc"];
	outArguments.name = theItems["n"];
	// Brought to upper case because doScopeAdd compares it with "DHCP", "BOOTP" and "BOTH"; "dhcp"
	// is then accepted too.
	outArguments.type = qvStringUtils::uppercase(theItems["t"]);
	outArguments.description = theItems["c"];
	outArguments.ddnsName = theItems["d"];
	outArguments.address = scopeAddressArg(theArgs[1]);
	outArguments.mac = xwCmdlineParser::argAsMAC(theArgs[2]);
	return true;
}

// Makes one reservation per instance of the scope and sends them in a single request. Which
// arguments are allowed depends on the kind of server, and the refusals come before anything is
// sent.
bool xwApplicationSkin::doScopeAdd(std::istream& inArguments, const qvIPAddress& inScopeAddress)
{
	std::vector<xwScope> theScopes;
	getScopes(inScopeAddress, std::string(), theScopes);
	reservationArguments theArguments;
	if (!readReservationArguments(inArguments, theArguments))
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	const std::string& theComment = theArguments.comment;
	const std::string& theName = theArguments.name;
	const std::string& theType = theArguments.type;
	const std::string& theDescription = theArguments.description;
	const std::string& theDDNSName = theArguments.ddnsName;
	const qvIPAddress& theAddress = theArguments.address;
	const std::string& theMAC = theArguments.mac;

	const bool theMicrosoft = isMicrosoft(getDHCPServerType(theScopes));
	if (theMicrosoft)
	{
		// This is a notice and not a refusal: the command goes on, and the reservation is made
		// without the DDNS name.
		if (!theDDNSName.empty())
			qvMessageReporter::reportMessage(qvMessage("DDNS hostname argument is only valid for ISC DHCP servers"));
		// The type may be left out; the reservation then goes out with an empty protocol.
		if (!theType.empty() && theType != "DHCP" && theType != "BOOTP" && theType != "BOTH")
		{
			qvMessageReporter::reportMessage(qvMessage("Incorrect reservation type: $t", 't', theType));
			return false;
		}
	}
	else
	{
		// The first check that fails gives the one message shown. A name is required here, while
		// for Microsoft servers it may be empty.
		const char* theRefusal = nullptr;
		if (theName.empty())
			theRefusal = "Missing reservation name";
		else if (!theType.empty())
			theRefusal = "Type argument is only valid for Microsoft DHCP servers";
		else if (!theDescription.empty())
			theRefusal = "Comment argument is only valid for Microsoft DHCP servers";
		if (theRefusal)
		{
			qvMessageReporter::reportMessage(qvMessage(theRefusal));
			return false;
		}
	}

	std::vector<vuzReservationInfo> theReservations;
	for (const xwScope& theScope : theScopes)
	{
		vuzReservationInfo theReservation;
		// Ties the reservation to its server and its scope instance. For a scope on two servers
		// the list ends up with two entries that differ in just these two values.
		theReservation.scopeValue1 = theScope.dhcpServerID;
		theReservation.scopeValue2 = theScope.scopeInstanceID;
		theReservation.addresses.push_back(theAddress);
		theReservation.name = theName;
		theReservation.clientIdentifier = theMAC;
		theReservation.value6 = kMACIdentifierType;
		// Each kind of server gets the fields it knows; the others keep their defaults.
		if (theMicrosoft)
		{
			theReservation.description = theDescription;
			theReservation.protocol = theType;
		}
		else
			theReservation.ddnsHostName = theDDNSName;
		theReservations.push_back(std::move(theReservation));
	}
	// The request is given this list for the new IDs, so it has to outlive the wait in the next
	// statement.
	std::vector<un32> theNewIDs;
	return startAndWaitForThread(ownedQueue({new qdNReqCreateReservation(theReservations, theComment, theNewIDs)}),
	                             qvMessage(""), gApp, xwThreadLauncher::flags_commandHandler);
}

bool xwApplicationSkin::doScopeDeleteReservedIP(std::istream& inArguments, const std::vector<xwScope>& inScopes)
{
	const bool theMicrosoft = isMicrosoft(getDHCPServerType(inScopes));
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	// Microsoft servers take two words, the address and the MAC. The others take one, which may be
	// an address or a reservation's name.
	const un32 theWords = theMicrosoft ? 2 : 1;
	xwCmdlineParser::parse(inArguments, theWords, theWords, "|sc", theArgs, theItems);
	qvIPAddress theAddress;
	bool theIsAddress = false;
	if (theMicrosoft)
	{
		theAddress = scopeAddressArg(theArgs[0]);
		theIsAddress = true;
		xwCmdlineParser::argAsMAC(theArgs[1]);
	}
	else
		theIsAddress = asIPv4(theArgs[0], theAddress);

	std::vector<scopeContents> theContents;
	const bool theLoaded = loadContents(inScopes, content_reservations, theContents);
	std::vector<un32> theIDs;
	// At most one reservation is picked per instance, so a scope on two servers gives up to two
	// IDs, deleted with one request.
	for (const scopeContents& theInstance : theContents)
	{
		const vuzReservationInfo* theFound = nullptr;
		for (const vuzReservationInfo& theReservation : theInstance.reservations)
		{
			// The address test follows the kind of server: a Microsoft reservation is known by its
			// first address, while the others may hold several and any of them will do.
			const bool theHolds =
			    theIsAddress && (theMicrosoft ? !theReservation.addresses.empty() &&
			                                        theReservation.addresses.front() == theAddress
			                                  : std::find(theReservation.addresses.begin(),
			                                              theReservation.addresses.end(),
			                                              theAddress) != theReservation.addresses.end());
			if (theHolds)
			{
				theFound = &theReservation;
				break;
			}
		}
		// The name is tried after the address has failed, and this also holds for a text that
		// reads as an address. An address match therefore wins over a name match within an
		// instance.
		if (!theFound && !theMicrosoft)
			for (const vuzReservationInfo& theReservation : theInstance.reservations)
				if (qvStringUtils::stringCompare(theReservation.name.c_str(), theArgs[0].c_str(), false) == 0)
				{
					theFound = &theReservation;
					break;
				}
		if (theFound)
			theIDs.push_back(theFound->reservationId);
	}
	// An instance without the reservation is passed over in silence. The error comes when no
	// instance had it, and nothing has been sent by then.
	if (theIDs.empty())
		throw qvException(xwCmdlineParser::kArgumentError, "Reservation \"$h\" not found in scope", 'h', theArgs[0]);
	const bool theDeleted = startAndWaitForThread(ownedQueue({new qdNReqDeleteReservation(theIDs, theItems["sc"])}),
	                                              qvMessage(""), gApp, xwThreadLauncher::flags_commandHandler);
	// A list that failed to load may have held the reservation as well, so the command succeeds
	// only if the loading and the deletion both did.
	return theLoaded && theDeleted;
}

// ---- pools and exclusions of one instance

void xwApplicationSkin::readScopeRangeArguments(std::istream& inArguments, bool inPeer,
                                                scopeRangeArguments& outArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inArguments, 2, inPeer ? 3 : 2, "|sc", theArgs, theItems);
	outArguments.start = scopeAddressArg(theArgs[0]);
	outArguments.end = scopeAddressArg(theArgs[1]);
	outArguments.peer = theArgs.size() > 2 ? theArgs[2] : std::string();
	outArguments.comment = theItems["sc"];
}

bool xwApplicationSkin::doScopeAddExcludeRange(std::istream& inArguments, const qvIPAddress& inScopeAddress,
                                               const xwDHCPServer& inServer)
{
	scopeRangeArguments theArguments;
	readScopeRangeArguments(inArguments, false, theArguments);
	// The missing ID marks an exclusion that is yet to be created. The cache supplies the instance
	// ID for this server and start address.
	const vuzExclusionInfo theExclusion(kNoID, gConfig.getScopeInstanceID(inServer.getAddress(), inScopeAddress),
	                                    theArguments.start, theArguments.end);
	// Lives on the stack, which runChange allows because it waits for the thread.
	qdNReqSaveExcludeRange theRequest(theExclusion, theArguments.comment);
	return runChange(theRequest);
}

// Saves a new pool for one instance. The peer's name, if one was typed, travels in the pool, while
// the failover settings go along in a separate object either way.
bool xwApplicationSkin::doScopeAddPool(std::istream& inArguments, const qvIPAddress& inScopeAddress,
                                       const xwDHCPServer& inServer)
{
	scopeRangeArguments theArguments;
	readScopeRangeArguments(inArguments, true, theArguments);
	const vuzAddressPoolInfo thePool(kNoID, gConfig.getScopeInstanceID(inServer.getAddress(), inScopeAddress),
	                                 theArguments.start, theArguments.end, theArguments.peer, std::string(),
	                                 std::string());
	// The failover settings of a pool made here: a primary peer on the failover port both ways,
	// an MCLT of an hour.
	qdFailoverPeer thePeer;
	thePeer.role = true;
	thePeer.port = qdFailoverPeer::kFailoverPort;
	thePeer.peerPort = qdFailoverPeer::kFailoverPort;
	thePeer.maxResponseDelay = 30;
	thePeer.maxUnackedUpdates = 10;
	thePeer.mclt = 3600;
	// In the ISC failover scheme this gives 128 of 256 hash buckets to the primary, about half of
	// the clients.
	thePeer.split = 128;
	thePeer.loadBalanceMaxSeconds = 3;
	qdNReqSaveAddressPool theRequest(thePool, thePeer, true, true, theArguments.comment);
	return runChange(theRequest);
}

// An exclusion is deleted by its ID, which the user doesn't know, so the instance's exclusions are
// loaded and searched for the two addresses first.
bool xwApplicationSkin::doScopeDeleteExcludeRange(std::istream& inArguments, const qvIPAddress& inScopeAddress,
                                                  const xwDHCPServer& inServer)
{
	scopeRangeArguments theArguments;
	readScopeRangeArguments(inArguments, false, theArguments);
	xwScope theScope;
	if (!gConfig.getScope(inServer.getAddress(), inScopeAddress, theScope))
		throwScopeNotFound();
	const qvIPAddress& theStart = theArguments.start;
	const qvIPAddress& theEnd = theArguments.end;
	std::vector<scopeContents> theContents;
	const bool theLoaded = loadContents({theScope}, content_exclusions, theContents);
	for (const vuzExclusionInfo& theExclusion : theContents.front().exclusions)
		if (theExclusion.start == theStart && theExclusion.end == theEnd)
		{
			// Without an ID there is nothing to name in the request, so this ends in the not-found
			// error below.
			if (theExclusion.exclusionId == kNoID)
				break;
			qdNReqDeleteExcludeRange theRequest(theExclusion.exclusionId, theArguments.comment);
			const bool theDeleted = runChange(theRequest);
			return theLoaded && theDeleted;
		}
	throw qvException(xwCmdlineParser::kArgumentError, "Excluded range \"$x\" not found in scope", 'x',
	                  rangeText(theStart, theEnd));
}

// Works as the deletion of an exclusion does: load the instance's pools, find the one with exactly
// these two ends, and delete it by its ID. A part of a pool can't be deleted this way.
bool xwApplicationSkin::doScopeDeletePool(std::istream& inArguments, const qvIPAddress& inScopeAddress,
                                          const xwDHCPServer& inServer)
{
	scopeRangeArguments theArguments;
	readScopeRangeArguments(inArguments, false, theArguments);
	xwScope theScope;
	if (!gConfig.getScope(inServer.getAddress(), inScopeAddress, theScope))
		throwScopeNotFound();
	const qvIPAddress& theStart = theArguments.start;
	const qvIPAddress& theEnd = theArguments.end;
	std::vector<scopeContents> theContents;
	const bool theLoaded = loadContents({theScope}, content_pools, theContents);
	for (const vuzAddressPoolInfo& thePool : theContents.front().pools)
		if (thePool.start == theStart && thePool.end == theEnd)
		{
			if (thePool.poolId == kNoID)
				break;
			qdNReqDeleteAddressPool theRequest(thePool.poolId, true, theArguments.comment);
			const bool theDeleted = runChange(theRequest);
			// Returned from inside the loop, so the throw below is reached just when no pool was
			// deleted or tried.
			return theLoaded && theDeleted;
		}
	throw qvException(xwCmdlineParser::kArgumentError, "Address pool \"$p\" not found in scope", 'p',
	                  rangeText(theStart, theEnd));
}

// ---- addScope, removeScope, reloadScopes

void xwApplicationSkin::readAddScopeArguments(std::istream& inArguments, addScopeArguments& outArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	std::vector<vuzCustomFieldValue>& theCustomFields = outArguments.customFields;
	xwCmdlineParser::parse(inArguments, 2, 4, "|c,sc", objectType_range, false, theArgs, theItems, theCustomFields);
	// An address and its mask (or prefix length) in two words.
	qvIPv6 theWordAddress;
	if (theWordAddress.set(theArgs[0]) && theWordAddress.isLegal())
	{
		theArgs[0] += "/" + theArgs[1];
		theArgs.erase(theArgs.begin() + 1);
	}
	if (theArgs.size() < 2)
		throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kMissingArgumentText);
	// The title is the scope's name even where no custom field holds it.
	outArguments.title.clear();
	if (theArgs.size() > 2)
	{
		outArguments.title = theArgs[2];
		// Has to come before the fields are put together and checked below. A title given as a
		// plain word then counts for a mandatory title field too.
		xwCustomFieldUtil::updateCustomFieldValue(theCustomFields, kScopeRangeObjectType, kTitleFieldName,
		                                          outArguments.title);
		theArgs.erase(theArgs.begin() + 2);
	}
	outArguments.entries.clear();
	xwCustomFieldUtil::muxCustomFields(kScopeRangeObjectType, theCustomFields, outArguments.entries);
	xwCustomFieldUtil::fieldEntry theMissing;
	if (xwCustomFieldUtil::hasEmptyMandatoryFields(outArguments.entries, theMissing))
		throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kMissingNamedArgumentText, 'x',
		                  theMissing.name);

	// The length is counted in the 128-bit form of the address, where IPv4 takes up the last 32
	// bits: a /24 arrives as 120. The limits below, 96 and 128, are thus /0 and /32.
	xwCmdlineParser::argAsSubnet(theArgs[0], outArguments.first, outArguments.maskLength, true);
	// A scope is one IPv4 subnet: a range that is no block has no broadcast address.
	if (outArguments.maskLength < 96 || outArguments.maskLength > 128)
		throw qvException(xwCmdlineParser::kArgumentError, "\"$r\" is not a legal subnet", 'r', theArgs[0]);
	outArguments.server = theArgs[1];
	outArguments.description = theItems["c"];
	outArguments.comment = theItems["sc"];
}

// Builds a scope from the checked arguments and starts the thread that creates it. The server is
// looked up and the user's right to create scopes on it is checked before that.
bool xwApplicationSkin::doCmdAddScope(std::istream& inArguments)
{
	addScopeArguments theArguments;
	readAddScopeArguments(inArguments, theArguments);
	const std::vector<xwCustomFieldUtil::fieldEntry>& theEntries = theArguments.entries;
	const std::vector<vuzCustomFieldValue>& theCustomFields = theArguments.customFields;
	const qvIPv6& theFirst = theArguments.first;
	const un16 theLength = theArguments.maskLength;
	const std::string& theTitle = theArguments.title;
	xwDHCPServer theServer;
	xwCmdlineParser::argAsDHCPServer(theArguments.server, &theServer);
	if (!theServer.isAccessible() || !theServer.canCreateScopes())
		throw qvException(kNoAccessCode, "You do not have access privileges to add scopes on this server.");

	xwScope theScope;
	theScope.dhcpServerID = theServer.getID();
	theScope.dhcpServerAddress = theServer.getAddress();
	theScope.fromAddress = theFirst.asIPAddress();
	const un32 theHostBits = 128u - theLength;
	const un32 theHostMask = theHostBits >= 32 ? 0xFFFFFFFFu : (1u << theHostBits) - 1u;
	theScope.toAddress = qvIPAddress::fromNumber(theScope.fromAddress.asNumber() | theHostMask);
	theScope.name = theTitle;
	// A title among the custom fields takes the place of the plain one, so the scope's name and
	// its field agree.
	for (const xwCustomFieldUtil::fieldEntry& theEntry : theEntries)
		if (qvStringUtils::stringCompare(theEntry.name.c_str(), kTitleFieldName, false) == 0)
			theScope.name = theEntry.value;
	theScope.description = theArguments.description;
	// The scope starts out inactive; it takes "scope ... enable" to make it active.
	theScope.enabled = 0;
	// The thread is launched and handed over to be watched, unlike the steps that wait and return
	// its outcome. The true below says that the command was accepted and started.
	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwDHCPCreateScopeThread(theScope, kNoID, theCustomFields, xwScope(),
	                                qvFieldValue(kLeaseTimeOption, kNewScopeLeaseTime), false, nullptr, kNoID,
	                                theArguments.comment),
	    qvMessage("Saving scope."), gApp->getManagerWindow(), xwThreadLauncher::flags_window));
	return true;
}

bool xwApplicationSkin::doCmdRemoveScope(std::istream& inArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inArguments, 1, 1, "|server,sc", theArgs, theItems);
	const qvIPAddress theAddress = scopeAddressArg(theArgs[0]);
	std::vector<xwScope> theScopes;
	std::vector<un32> theInstanceIDs;
	// Without a server every instance of the scope goes; with one, just the instance on that
	// server. An unknown scope throws here, before a thread is made.
	getScopes(theAddress, theItems["server"], theScopes, theInstanceIDs);
	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwDeleteIPAMRangeThread({}, theInstanceIDs, {}, false, false, theItems["sc"]),
	    qvMessage("Deleting scope."), gApp->getManagerWindow(), xwThreadLauncher::flags_window));
	return true;
}

bool xwApplicationSkin::doCmdReloadScopes(std::istream& inArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::parse(inArguments, 0, 1, theArgs);
	// Holds the one server named, or stays empty when none is. A word that is no server throws
	// before the thread is launched.
	std::vector<un32> theServerIDs;
	if (!theArgs.empty())
		theServerIDs.push_back(xwCmdlineParser::argAsDHCPServer(theArgs[0], nullptr));
	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwCommandThread(new vuzNReqReloadScopeList(theServerIDs), true, true, std::string(), 0),
	    qvMessage("Reloading scope list on server(s)"), gApp, xwThreadLauncher::flags_window));
	return true;
}
