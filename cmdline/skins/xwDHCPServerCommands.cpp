// The DHCP server commands of qvcmd: DHCPServers, which lists the cached DHCP servers;
// addDHCPServer, removeDHCPServer and editDHCPServerName, which change the central server's set of
// DHCP servers; and DHCPServer, which runs the option and property steps of one server.
#include <iostream>
#include <string>
#include <vector>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwDHCPServer.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqModifyDHCPServer.h"
#include "skins/xwApplicationSkin.h"
#include "threads/qvStMutex.h"
#include "threads/xwCommandThread.h"
#include "threads/xwDHCPServerSetupThread.h"
#include "threads/xwRemoveDHCPServerThread.h"
#include "util/qvIPv6.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// The width of a name in the DHCP server listing.
constexpr int kServerNameWidth = 37;
// How the central server signs on to the DHCP server it adds.
constexpr voskDHCPServerSecurity kPlainSecurity = static_cast<voskDHCPServerSecurity>(0);
// Goes with the IOS server type only; MS and ISC servers are added with kPlainSecurity.
constexpr voskDHCPServerSecurity kCiscoSecurity = static_cast<voskDHCPServerSecurity>(2);

// The cached server named by the word (an address or a name); throws 2049 when there is none.
xwDHCPServer knownDHCPServer(const std::string& inWord)
{
	// The lookup reports failure by throwing, so the server returned here has been filled in and
	// callers use it without a check.
	xwDHCPServer theServer;
	xwCmdlineParser::argAsDHCPServer(inWord, &theServer);
	return theServer;
}
}

bool xwApplicationSkin::doCmdDHCPServers(std::istream& inArguments)
{
	// The names are copied while the mutex is held and printed after it is released, so a slow
	// output stream cannot hold up other threads that need the configuration.
	std::vector<std::string> theNames;
	{
		qvStMutex theLock(gConfig.itsMutex);
		for (const xwDHCPServer& theServer : gConfig.itsDHCPServers)
			theNames.push_back(theServer.getName());
	}
	for (const std::string& theName : theNames)
	{
		leftAlignString(std::cout, theName, kServerNameWidth, false);
		std::cout << '\n';
	}
	std::cout.flush();
	return true;
}

// Finds the server first and reads the step after it, so an unknown server throws even when the
// step word is wrong too. The step handlers get the server's ID and the rest of the stream, which
// then starts just after the step word.
bool xwApplicationSkin::doCmdDHCPServer(std::istream& inArguments)
{
	const xwDHCPServer theServer = knownDHCPServer(getNextWord(inArguments));
	// Lower-casing lets "Show" and "SHOW" select the same step as "show".
	const std::string theCommand = qvStringUtils::lowercase(getNextWord(inArguments));
	if (theCommand == "show")
		return doShowDHCPServer(inArguments, theServer.getID());
	if (theCommand == "set")
		return doSetDHCPServer(inArguments, theServer.getID());
	if (theCommand == "delete")
		return doDeleteDHCPServer(inArguments, theServer.getID());
	// Reached for an unknown step and also for a missing one, since an empty word matches none of
	// the three.
	qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	return false;
}

// Turns the command's words into the values the setup thread needs. Problems found here are
// thrown, not returned, so a normal return means that the type is known and that its own rules are
// met.
void xwApplicationSkin::readAddDHCPServerArguments(std::istream& inArguments, dhcpServerArguments& outArguments)
{
	// The user name and password are for Cisco IOS servers only; no item takes an enable password,
	// which is sent empty.
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	// The next step reads theArgs[0] without a size check, so this call has to deliver at least
	// one argument or throw.
	xwCmdlineParser::parse(inArguments, 1, 2, "type|address,user,password", objectType_dhcpServer, true, theArgs,
	                       theItems, outArguments.customFields);
	// An argument can be present and still be empty, which the argument count alone does not
	// catch.
	if (theArgs[0].empty())
		throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kMissingArgumentText);
	outArguments.name = xwCmdlineParser::argAsServerNameOrIP(theArgs[0]);
	// The local proxy is the default; a second argument that is not empty replaces it, and the ISC
	// branch below clears it again.
	outArguments.proxy = xwDHCPServerSetupThread::kLocalProxy;
	if (theArgs.size() > 1 && !theArgs[1].empty())
		outArguments.proxy = xwCmdlineParser::argAsServerNameOrIP(theArgs[1]);

	// Without an address item the caller's address is left untouched, so the caller should pass a
	// fresh structure.
	if (const auto theItem = theItems.find("address"); theItem != theItems.end())
		outArguments.address = xwCmdlineParser::argAsIPOrEmpty(theItem->second);

	// operator[] adds an empty entry when no type was given, so a missing type falls through to
	// the last branch. The text is kept as typed for the error message, while the upper-case copy
	// is what gets compared.
	const std::string& theTypeText = theItems["type"];
	const std::string theType = qvStringUtils::uppercase(theTypeText);
	// These fields are reset before the branches, so each type sets just what differs: an MS
	// server keeps plain security and has no user or password.
	outArguments.serverType = voskDHCPServerType_unknown;
	outArguments.security = kPlainSecurity;
	outArguments.user.clear();
	outArguments.password.clear();
	if (theType == "MS")
		outArguments.serverType = voskDHCPServerType_microsoft;
	else if (theType == "ISC")
	{
		// Tests the number of arguments and not their content, so even an empty second argument is
		// refused for ISC.
		if (theArgs.size() > 1)
			throw qvException(xwCmdlineParser::kArgumentError, "Do not specify a proxy if you wish to add an ISC server");
		outArguments.serverType = voskDHCPServerType_isc;
		outArguments.proxy.clear();
	}
	else if (theType == "IOS")
	{
		// The user and password are taken over in this branch alone; given with another type, they
		// are ignored.
		outArguments.user = theItems["user"];
		outArguments.password = theItems["password"];
		if (outArguments.user.empty() || outArguments.password.empty())
			throw qvException(xwCmdlineParser::kArgumentError, "Please enter a user name and password");
		outArguments.serverType = voskDHCPServerType_cisco;
		outArguments.security = kCiscoSecurity;
	}
	else
		throw qvException(xwCmdlineParser::kArgumentError, "Unknown server type: $s", 's', theTypeText);
}

// Reads and checks all arguments before the thread is created, so a bad argument throws with
// nothing started. The true at the end does not carry the thread's outcome.
bool xwApplicationSkin::doCmdAddDHCPServer(std::istream& inArguments)
{
	dhcpServerArguments theArguments;
	readAddDHCPServerArguments(inArguments, theArguments);
	const std::string& theName = theArguments.name;
	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwDHCPServerSetupThread(theName, theArguments.proxy, theArguments.address, theArguments.serverType,
	                                theArguments.user, theArguments.password, std::string(), theArguments.security,
	                                theArguments.customFields),
	    qvMessage("Adding server \"$s\"", 's', theName), gApp, xwThreadLauncher::flags_window));
	return true;
}

// Looks the server up, asks if prompting is on, and then starts the removal. The lookup comes
// first so that an unknown name throws before any question and the question shows the cached name,
// not the typed word.
bool xwApplicationSkin::doCmdRemoveDHCPServer(std::istream& inArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inArguments, 1, 1, "|sc", theArgs, theItems);
	const xwDHCPServer theServer = knownDHCPServer(theArgs[0]);
	// With prompting off the question is skipped and the removal goes ahead. A "no" returns true,
	// because declining is not a failed command.
	if (shouldPromptUser() &&
	    !qvDialogManager::askUser(qvMessage("Are you sure you want to disconnect from the server \"$s\"?", 's',
	                                        theServer.getName())))
		return true;
	// The thread takes a list of IDs, here with one element. The "sc" text is empty when the item
	// was not given.
	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwRemoveDHCPServerThread({theServer.getID()}, theItems["sc"]),
	    qvMessage("Removing server \"$s\"", 's', theServer.getName()), gApp, xwThreadLauncher::flags_window));
	return true;
}

// Starts from the server's stored name, proxy and address, replaces those that were given as
// items, and sends all three. An item that was left out therefore keeps its present value.
bool xwApplicationSkin::doCmdEditDHCPServerName(std::istream& inArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inArguments, 1, 1, "|name,proxy,address", theArgs, theItems);
	// Without an item there is nothing to change; this is reported before the server is looked up.
	if (theItems.empty())
	{
		qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kMissingArgumentText));
		return false;
	}
	const xwDHCPServer theServer = knownDHCPServer(theArgs[0]);
	std::string theName = theServer.getName();
	std::string theProxy = theServer.getProxyName();
	qvIPv6 theAddress = theServer.getAddress();
	if (const auto theItem = theItems.find("name"); theItem != theItems.end())
		theName = xwCmdlineParser::argAsServerNameOrIP(theItem->second);
	// The item's presence decides, not its content: an empty proxy item removes the proxy, while
	// no item keeps it. For an ISC server even an empty proxy item is refused.
	if (const auto theItem = theItems.find("proxy"); theItem != theItems.end())
	{
		if (theServer.getServerType() == voskDHCPServerType_isc)
			throw qvException(xwCmdlineParser::kArgumentError, "ISC DHCP servers cannot have a proxy specified.");
		theProxy = theItem->second.empty() ? std::string() : xwCmdlineParser::argAsServerNameOrIP(theItem->second);
	}
	if (const auto theItem = theItems.find("address"); theItem != theItems.end())
		theAddress = xwCmdlineParser::argAsIPOrEmpty(theItem->second);

	// The lines are filled on the thread and read here once it has ended.
	std::vector<std::string> theLines;
	// The thread's request writes to theLines, a local of this method, so the method has to wait
	// for the thread before it reads them or returns.
	const bool theThreadSucceeded = startAndWaitForThread(
	    new xwCommandThread(new vuzNReqModifyDHCPServer(theServer.getID(), theName, theProxy, theAddress, theLines),
	                        true, true, std::string(), 0),
	    qvMessage(""), gApp, xwThreadLauncher::flags_window);
	// Printed whether or not the thread succeeded, so lines that came back before a failure are
	// still shown.
	if (!theLines.empty())
	{
		gApp->logToConsole(theLines);
		printConsoleToStdout();
	}
	// An idle step of the wait may already have taken the thread's error from the queue.
	return theThreadSucceeded && qvMessageReporter::queuedCount() == 0;
}
