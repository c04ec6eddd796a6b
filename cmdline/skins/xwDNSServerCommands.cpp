// The DNS server commands of qvcmd: servers, addServer, removeServer, editServerName, serverInfo,
// and reloadZones, which makes the central server reread the servers' zone lists.
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "net/qvNameLookuper.h"
#include "netrequests/vuzNReqModifyDNSServer.h"
#include "netrequests/vuzNReqReloadZoneList.h"
#include "skins/xwApplicationSkin.h"
#include "threads/xwCommandThread.h"
#include "threads/xwRemoveServerThread.h"
#include "threads/xwServerSetupThread.h"
#include "threads/xwServerStatThread.h"
#include "util/qvIPAddress.h"
#include "util/qvIPv6.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// The port addServer uses when the typed server name contains none.
constexpr un16 kDefaultServerPort = 1337;
// Thrown by knownServer, so commands that use it fail with the same code for a server that is not
// cached.
constexpr un16 kNotConnectedCode = 1028;
constexpr const char* kIllegalServerText = "\"$s\" is not a legal server name.";
constexpr const char* kNotQualifiedText = "You must enter a fully qualified host name for the server.";
// The statistics poll of serverInfo: one request, 5 s apart.
constexpr un32 kStatisticsInterval = 5000;

// Brings a name to the form with a closing dot that the server lookup is given: "ns1.example.com"
// becomes "ns1.example.com.", a name that already ends in a dot is unchanged, and an empty one
// stays empty.
std::string serverWithDot(std::string inName)
{
	if (!inName.empty() && inName.back() != '.')
		inName += '.';
	return inName;
}

// The cached server of a typed name; throws 1028 when there is none.
xwServer* knownServer(const std::string& inTypedName)
{
	// The error shows this dotted name, the one that was searched for, and not the word as typed.
	const std::string theName = serverWithDot(inTypedName);
	xwServer* const theServer = gConfig.findServerByName(theName);
	if (!theServer)
		throw qvException(kNotConnectedCode, xwCmdlineParser::kNotConnectedText, 's', theName);
	return theServer;
}

bool isDomainName(const std::string& inText)
{
	return qvStringParser::isNonStrictDomainName(inText.c_str(), inText.size());
}

// The boot time's text in the C library's asctime form, with its own line break.
std::string bootTimeText(long long inSecondsSinceBoot)
{
	// The boot time is the local clock minus the uptime: 86400 seconds give this time yesterday.
	// It is only as exact as the clock of the machine running the command.
	const std::time_t theBoot = std::time(nullptr) - static_cast<std::time_t>(inSecondsSinceBoot);
	std::tm theParts{};
	// asctime_r wants at least 26 bytes; a year beyond four digits needs more.
	char theBuffer[64] = {};
	// If either conversion fails, a bare line break is returned, so the caller gets text that ends
	// its line in both cases.
	if (!localtime_r(&theBoot, &theParts) || !asctime_r(&theParts, theBuffer))
		return "\n";
	return theBuffer;
}
}

bool xwApplicationSkin::doCmdServers(std::istream& inArguments)
{
	// The loop ends at the first index for which getNthServer returns null, so no separate count
	// is needed.
	for (un32 i = 0; const xwServer* const theServer = gConfig.getNthServer(i); ++i)
		std::cout << theServer->getName() << '\n';
	std::cout.flush();
	return true;
}

// Checks host, proxy, address and type in this order and throws at the first that is wrong; the
// setup thread is created only when all have passed.
bool xwApplicationSkin::doCmdAddServer(std::istream& inArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::customFieldVector theCustomFields;
	xwCmdlineParser::parse(inArguments, 1, 2, "type|address", objectType_dnsServer, false, theArgs, theItems,
	                       theCustomFields);

	std::string theHost;
	// Filled in beforehand, because splitHostAndPort replaces it only when the text names a port.
	un16 thePort = kDefaultServerPort;
	if (!qvNameLookuper::splitHostAndPort(theArgs[0], theHost, thePort))
		throw qvException(xwCmdlineParser::kArgumentError, kIllegalServerText, 's', theArgs[0]);
	// Tested after the port has been split off, so the port cannot make a legal host name fail.
	if (!isDomainName(theHost))
		throw qvException(xwCmdlineParser::kArgumentError, kIllegalServerText, 's', theHost);
	qvIPAddress theIPv4;
	if (theHost.find('.') == std::string::npos || theIPv4.set(theHost))
		throw qvException(xwCmdlineParser::kArgumentError, kNotQualifiedText);
	theHost = serverWithDot(theHost);

	// Stays empty when there is no second argument, so the server is added without a proxy.
	std::string theProxy;
	if (theArgs.size() > 1)
		theProxy = xwCmdlineParser::argAsServerNameOrIP(theArgs[1]);

	// Keeps its default value when no address item is given.
	qvIPv6 theAddress;
	if (const auto theItem = theItems.find("address"); theItem != theItems.end())
		theAddress = xwCmdlineParser::argAsIPOrEmpty(theItem->second);

	// operator[] yields an empty text when the item is missing, and the empty case below has its
	// own message. The typed spelling is kept for the "Unknown server type" text; the comparison
	// uses the upper-case copy, so "bind" and "BIND" are the same.
	const std::string& theTypeText = theItems["type"];
	const std::string theType = qvStringUtils::uppercase(theTypeText);
	voskNameServerType theServerType = voskNameServerType_unknown;
	if (theType == "MS")
		theServerType = voskNameServerType_win;
	else if (theType == "BIND")
		theServerType = voskNameServerType_bind;
	else if (theType.empty())
		throw qvException(xwCmdlineParser::kArgumentError, "Please specify a server type");
	else
		throw qvException(xwCmdlineParser::kArgumentError, "Unknown server type: $s", 's', theTypeText);

	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwServerSetupThread(theHost, theProxy, theAddress, thePort, theServerType, theCustomFields),
	    qvMessage("Adding server \"$s\"", 's', theHost), gApp, xwThreadLauncher::flags_window));
	return true;
}

// Works in a fixed order: find the server, ask, close its windows, start the removal, forget the
// current zone. Each step before the launch can still end the command with the server in place.
bool xwApplicationSkin::doCmdRemoveServer(std::istream& inArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inArguments, 1, 1, "|sc", theArgs, theItems);
	// An empty name is reported here, as serverWithDot would leave it empty and the lookup would
	// then complain about a server without a name.
	if (theArgs[0].empty())
	{
		qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kMissingArgumentText));
		return false;
	}
	xwServer* const theServer = knownServer(theArgs[0]);
	// A "no" returns true, since declining is not an error; with prompting off nothing is asked.
	if (shouldPromptUser() &&
	    !qvDialogManager::askUser(qvMessage("Are you sure you want to disconnect from the server \"$s\"?", 's',
	                                        theServer->getName())))
		return true;

	// The server's own windows and the windows of its zones; unsaved changes are asked about
	// when prompting, else dropped.
	std::vector<xwWindow*> theZoneWindows;
	// Zones without an open window are passed over, as is an index for which getNthZone returns
	// null.
	for (un32 i = 0; i < gConfig.countZones(); ++i)
		if (xwZone* const theZone = gConfig.getNthZone(i);
		    theZone && theZone->getServer() == theServer && theZone->getZoneWindow())
			theZoneWindows.push_back(theZone->getZoneWindow());
	// This comes before the launch because false must leave the server connected.
	if (!closeWindowsWorkingWith({theServer->getRef()}, theZoneWindows, shouldPromptUser() ? 3 : 2))
		return false;

	// A copy, so the progress message does not depend on the server object once its removal is
	// under way.
	const std::string theName = theServer->getName();
	watchLoopThread(xwThreadLauncher::launchThread(new xwRemoveServerThread({theServer}, theItems["sc"]),
	                                               qvMessage("Removing server \"$s\"", 's', theName), gApp,
	                                               xwThreadLauncher::flags_window));
	// The current zone may have been on the removed server, so pointer and name are both cleared,
	// without checking which server it belonged to. Clearing only one would leave the two at odds.
	itsCurrentZoneWindow = nullptr;
	itsCurrentZoneName.clear();
	return true;
}

// Starts from the stored values, replaces those given as items and sends the full set, so an item
// that was left out keeps its value. It then waits, and the result is that of the thread.
bool xwApplicationSkin::doCmdEditServerName(std::istream& inArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inArguments, 1, 1, "|name,address,proxy", theArgs, theItems);
	if (theItems.empty())
	{
		qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kMissingArgumentText));
		return false;
	}
	const xwServer* const theServer = knownServer(theArgs[0]);

	std::string theName = theServer->getName();
	std::string theProxy = theServer->getProxyName();
	qvIPv6 theAddress = theServer->getAddress();
	// The stored port: a rename that names no port keeps it.
	un16 thePort = theServer->getPort();
	// Writes the new host to theName and, when the text has one, the new port to thePort.
	if (const auto theItem = theItems.find("name"); theItem != theItems.end())
	{
		if (!qvNameLookuper::splitHostAndPort(theItem->second, theName, thePort))
			throw qvException(xwCmdlineParser::kArgumentError, kIllegalServerText, 's', theItem->second);
	}
	// This and the next test also run on the stored name when no name item was given, so a change
	// of proxy alone passes through them as well.
	if (!isDomainName(theName))
		throw qvException(xwCmdlineParser::kArgumentError, kIllegalServerText, 's', theName);
	// Only whether set() succeeds matters; the parsed address itself is not used.
	qvIPv6 theNameAddress;
	if (theName.find('.') == std::string::npos || theNameAddress.set(theName))
		throw qvException(xwCmdlineParser::kArgumentError, kNotQualifiedText);
	// Added after the tests, because a closing dot would make a single label look qualified. A
	// stored name that already ends in a dot does not get a second one.
	theName = serverWithDot(theName);

	// An empty item removes the proxy, whereas a missing item leaves the stored one.
	if (const auto theItem = theItems.find("proxy"); theItem != theItems.end())
		theProxy = theItem->second.empty() ? std::string() : xwCmdlineParser::argAsServerNameOrIP(theItem->second);
	if (const auto theItem = theItems.find("address"); theItem != theItems.end())
		theAddress = xwCmdlineParser::argAsIPOrEmpty(theItem->second);

	return startAndWaitForThread(
	    new xwCommandThread(new vuzNReqModifyDNSServer(theServer->getID(), theName, theProxy, theAddress, thePort),
	                        true, true, std::string(), 0),
	    qvMessage(""), gApp, xwThreadLauncher::flags_window);
}

// Prints in two parts: first what the configuration already holds, then, except for BIND servers,
// statistics that a thread has to fetch. A failed fetch returns false with the first part already
// printed.
bool xwApplicationSkin::doCmdServerInfo(std::istream& inArguments)
{
	const std::string theWord = getNextWord(inArguments);
	if (theWord.empty())
	{
		qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kMissingArgumentText));
		return false;
	}
	xwServer* const theServer = knownServer(theWord);
	un32 theMasters = 0;
	un32 theSlaves = 0;
	un32 theStubs = 0;
	un32 theForwards = 0;
	un32 theOthers = 0;
	// The call fills five counters, of which masters and slaves are printed.
	gConfig.countZonesOnServer(theServer, theMasters, theSlaves, theStubs, theForwards, theOthers);
	// The block ends with std::endl, not '\n', so this part is visible while the statistics are
	// still being fetched.
	std::cout << "      Server type: " << theServer->getServerTypeText() << '\n'
	          << "       IP address: " << theServer->getAddress().dottedFormat(true) << '\n'
	          << " Operating System: "
	          << qvStringUtils::mapEnumToStr(theServer->getNameServerType(), xwServer::kDNSServerTypes, "") << '\n'
	          << "     Master zones: " << theMasters << '\n'
	          << "      Slave zones: " << theSlaves << std::endl;
	// For BIND the command is complete here and counts as successful; no statistics are requested.
	if (theServer->getNameServerType() == voskNameServerType_bind)
		return true;

	// The statistics thread keeps no success flag: what it filled in says whether it worked.
	itsServerStats.clear();
	// The results go to a member that was cleared just before, so values of a server queried
	// earlier cannot pass for new ones. The wait is needed because the next line reads what the
	// thread wrote.
	startAndWaitForThread(new xwServerStatThread(theServer, &itsServerStats, kStatisticsInterval, 1), qvMessage(""),
	                      gApp, xwThreadLauncher::flags_commandHandler);
	if (itsServerStats.empty())
		return false;
	std::cout << "         Up since: ";
	std::string theSeconds;
	long long theSinceBoot = 0;
	// A missing entry leaves 0, and atoll gives 0 for text without a leading number, so both end
	// in "N/A" below. With "3600" the boot time shown is one hour ago.
	if (itsServerStats.getString("secSinceBoot", theSeconds))
		theSinceBoot = std::atoll(theSeconds.c_str());
	if (theSinceBoot == 0)
		std::cout << "N/A";
	else
		std::cout << bootTimeText(theSinceBoot);
	// Ends the line after "N/A"; after a boot time, whose text brings its own line break, it
	// yields an empty line.
	std::cout << '\n'
	          << "Requests received: " << itsServerStats.getStringDef("requestsIn", "") << '\n'
	          << " Replies received: " << itsServerStats.getStringDef("repliesIn", "") << '\n'
	          << "    Requests sent: " << itsServerStats.getStringDef("requestsOut", "") << '\n'
	          << "     Replies sent: " << itsServerStats.getStringDef("repliesOut", "") << std::endl;
	return true;
}

// With a word, sends the ID of that one server; without one, sends an empty ID list. An unknown
// name is reported and returns false, where the commands that use knownServer throw instead.
bool xwApplicationSkin::doCmdReloadZones(std::istream& inArguments)
{
	const std::string theWord = getNextWord(inArguments);
	std::vector<un32> theServerIDs;
	if (!theWord.empty())
	{
		const std::string theName = serverWithDot(theWord);
		const xwServer* const theServer = gConfig.findServerByName(theName);
		if (!theServer)
		{
			qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kNotConnectedText, 's', theName));
			return false;
		}
		theServerIDs.push_back(theServer->getID());
	}
	// The true that follows does not carry the outcome of the reload.
	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwCommandThread(new vuzNReqReloadZoneList(theServerIDs), true, true, std::string(), 0),
	    qvMessage("Reloading zone list on server(s)"), gApp, xwThreadLauncher::flags_window));
	return true;
}
