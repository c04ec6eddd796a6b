// The zone-option commands of qvcmd: zoneOptions shows a zone's transfer and notify options as its
// DNS server holds them, modifyZoneOptions changes them on a master zone of a Windows DNS server.
#include <algorithm>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "controllers/xwApplication.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netrequests/xwNReqGetZoneOptions.h"
#include "netrequests/xwNReqSaveZoneOptions.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwManagerWindowSkin.h"
#include "threads/xwCommandThread.h"
#include "util/qvIPAddress.h"
#include "util/qvMessageReporter.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"
#include "voskdns/voskNameServerType.h"
#include "xwCmdlineParser.h"

// In these three tables the position of a word is the option's number on the server, so the order
// must not change. The empty word at index 2 of the last two marks a list of servers.
const char* const xwApplicationSkin::kZoneType[6] = {"master", "slave", "hint", "stub", "forward", "delegation only"};
const char* const xwApplicationSkin::kZoneAllowXfer[4] = {"all", "ns", "", "none"};
const char* const xwApplicationSkin::kZoneNotify[3] = {"none", "all", ""};

namespace
{
// The value of allow-transfer and NotifyLevel that goes with a list of servers.
constexpr int kListOfServers = 2;
// These two are passed as the limits of getInt32Def, so that no number is ruled out for its size.
constexpr int kAnyInt = std::numeric_limits<int>::min();
constexpr int kAnyIntMax = std::numeric_limits<int>::max();

// The array size is deduced, so each table is checked against its own length. A number outside it
// gives an empty text: 3 is "none" in kZoneAllowXfer but empty in kZoneNotify. The sign is tested
// before the cast, which would turn a negative number into a huge index.
template <size_t N>
const char* optionWord(const char* const (&inWords)[N], int inValue)
{
	return inValue >= 0 && static_cast<size_t>(inValue) < N ? inWords[inValue] : "";
}

// The index of a typed word; the empty word (a list of servers) is never typed.
template <size_t N>
int typedOptionWord(const char* const (&inWords)[N], const std::string& inValue)
{
	// Without this test an empty value would match the empty word at index 2 and select a list of
	// servers with no list given.
	if (inValue.empty())
		return -1;
	for (size_t i = 0; i < N; ++i)
		if (qvStringUtils::stringCompare(inWords[i], inValue.c_str(), false) == 0)
			return static_cast<int>(i);
	// The caller takes -1 as a sign to try the value as a list of addresses.
	return -1;
}

// A comma-separated list of IPv4 addresses, none of them empty or 0.0.0.0, joined by TAB.
bool addressList(const std::string& inValue, std::string& outList)
{
	outList.clear();
	size_t theStart = 0;
	for (;;)
	{
		const size_t theEnd = std::min(inValue.find(',', theStart), inValue.size());
		qvIPAddress theAddress;
		if (!theAddress.set(inValue.substr(theStart, theEnd - theStart)) || theAddress.isZero())
			return false;
		if (!outList.empty())
			outList += '\t';
		outList += theAddress.dottedFormat();
		if (theEnd == inValue.size())
			return true;
		// After a trailing comma the start equals the size. substr still accepts that and gives an
		// empty piece, which the next round refuses.
		theStart = theEnd + 1;
	}
}

// The options of a zone on its server, fetched by a worker thread; false when that failed.
bool fetchZoneOptions(const xwZone* inZone, qvProperties& outOptions)
{
	// The request lives on this stack and the worker gets its address, as it does for outOptions,
	// so this function must not return before the thread is done. The false after the request goes
	// with that local object; doCmdModifyZoneOptions passes true with one made by new.
	xwNReqGetZoneOptions theRequest;
	theRequest.getZoneOption(inZone->getZoneID(), inZone->getServer()->getID(), true, &outOptions);
	qvProgressThread::waiter theWaiter(
	    xwThreadLauncher::launchThread(new xwCommandThread(&theRequest, false, false, std::string(), 0), qvMessage(""),
	                                   gApp, xwThreadLauncher::flags_commandHandler));
	xwApplicationSkin::waitOnRunningThreads();
	// A queued message counts as a failure even if the thread itself succeeded.
	return theWaiter.wasSuccessful() && qvMessageReporter::queuedCount() == 0;
}

// The zone of a typed name, any type, no "-"; reports when there is none.
xwZone* optionsZone(xwManagerWindowSkin* inSkin, std::string inName)
{
	if (!inName.empty() && inName.back() != '.')
		inName += '.';
	xwZone* const theZone = inSkin ? inSkin->findZoneByUniqueName(inName, false) : nullptr;
	// A zone without a server is treated as missing, because the callers use getServer() without
	// testing it.
	if (!theZone || !theZone->getServer())
	{
		qvMessageReporter::reportMessage(qvMessage("The zone \"$z\" does not exist.", 'z', inName));
		return nullptr;
	}
	return theZone;
}

// Turns the TAB-separated form that addressList writes back into the comma form the user types.
std::string joinedList(const qvProperties& inOptions, const char* inKey)
{
	std::vector<std::string> theAddresses;
	inOptions.getStringVector(inKey, theAddresses, '\t');
	std::string theText;
	for (const std::string& theAddress : theAddresses)
		theText += (theText.empty() ? "" : ",") + theAddress;
	return theText;
}
}

bool xwApplicationSkin::doCmdZoneOptions(std::istream& inArguments)
{
	std::string theName = getNextWord(inArguments);
	// The raw switch is recognised only before the zone name; the next word is then the name.
	const bool theRaw = qvStringUtils::lowercase(theName) == "-d";
	if (theRaw)
		theName = getNextWord(inArguments);
	const xwZone* const theZone = optionsZone(itsManagerWinSkin, theName);
	qvProperties theOptions;
	if (!theZone || !fetchZoneOptions(theZone, theOptions))
		return false;
	if (theRaw)
	{
		theOptions.write(std::cout, true);
		std::cout.flush();
		return true;
	}
	// The default 255 lies outside the six type names, so a zone without the option prints an
	// empty type.
	std::cout << "Zone type: " << optionWord(kZoneType, theOptions.getInt32Def("zoneType", 255, kAnyInt, kAnyIntMax))
	          << '\n';
	// Each of the two lines below is left out when the server's answer lacks its option.
	int theValue = 0;
	if (theOptions.getInt32("allow-transfer", theValue))
		std::cout << "Allow-xfer: " << optionWord(kZoneAllowXfer, theValue)
		          << (theValue == kListOfServers ? joinedList(theOptions, "transfer-hosts") : std::string()) << '\n';
	if (theOptions.getInt32("NotifyLevel", theValue))
		std::cout << "Notify: " << optionWord(kZoneNotify, theValue)
		          << (theValue == kListOfServers ? joinedList(theOptions, "NotifyServers") : std::string()) << '\n';
	std::cout.flush();
	return true;
}

bool xwApplicationSkin::doCmdModifyZoneOptions(std::istream& inArguments)
{
	// The options are fetched first and the typed items are put over them, so the save carries the
	// unchanged options too. Nothing is sent until all items have been read without error.
	xwZone* const theZone = optionsZone(itsManagerWinSkin, getNextWord(inArguments));
	qvProperties theOptions;
	if (!theZone || !fetchZoneOptions(theZone, theOptions))
		return false;
	if (theOptions.getInt32Def("zoneType", 255, kAnyInt, kAnyIntMax) != zt_master ||
	    theOptions.getInt32Def("serverType", 0, kAnyInt, kAnyIntMax) != voskNameServerType_win)
	{
		qvMessageReporter::reportMessage(qvMessage("Unable to change zone options for this type of zone."));
		return false;
	}

	const auto theIncorrect = [] {
		qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
		return false;
	};
	bool theChanged = false;
	// The blanks are skipped before each end test, so trailing blanks do not count as one more
	// item.
	for (xwCmdlineParser::skipBlanks(inArguments); inArguments.peek() != std::char_traits<char>::eof();
	     xwCmdlineParser::skipBlanks(inArguments))
	{
		std::string theName;
		std::string theValue;
		if (!xwCmdlineParser::parseItem(inArguments, theName) ||
		    !xwCmdlineParser::parseItemValue(inArguments, theName, theValue))
			return theIncorrect();
		const bool theTransfer = theName == "allow-xfer";
		if (!theTransfer && theName != "notify")
			throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIncorrectArgumentText);
		// The same word can mean different numbers: "all" is 0 for allow-xfer and 1 for notify.
		int theIndex = theTransfer ? typedOptionWord(kZoneAllowXfer, theValue) : typedOptionWord(kZoneNotify, theValue);
		if (theIndex < 0)
		{
			std::string theList;
			if (theValue.empty() || !addressList(theValue, theList))
				return theIncorrect();
			theOptions.putString(theTransfer ? "transfer-hosts" : "NotifyServers", theList);
			theIndex = kListOfServers;
		}
		theOptions.putString(theTransfer ? "allow-transfer" : "NotifyLevel", std::to_string(theIndex));
		theChanged = true;
	}
	// Without items there is nothing to save, and the command succeeds without a request to the
	// server.
	if (!theChanged)
		return true;

	// Both variables are handed to the save request and read after the wait below, so they must
	// stay in scope until the thread has ended.
	bool theReloadFailed = false;
	voskZoneCategory theCategory = theZone->getZoneCategory();
	qvProgressThread::waiter theWaiter(xwThreadLauncher::launchThread(
	    new xwCommandThread(new xwNReqSaveZoneOptions(theZone->getZoneID(), theZone->getServer()->getID(), true,
	                                                  &theOptions, false, std::string(), theReloadFailed, theCategory),
	                        true, false, std::string(), 0),
	    qvMessage(""), gApp, xwThreadLauncher::flags_commandHandler));
	waitOnRunningThreads();
	if (!theWaiter.wasSuccessful() || qvMessageReporter::queuedCount() != 0)
		return false;
	// A failed reload is reported but does not fail the command: the zone still takes over the
	// category and true is returned.
	if (theReloadFailed)
		qvMessageReporter::reportMessage(
		    qvMessage("Unable to reload the DNS Server $s", 's', theZone->getServer()->getName()));
	theZone->setZoneCategory(theCategory);
	return true;
}
