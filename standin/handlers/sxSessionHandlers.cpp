#include "handlers/sxSessionHandlers.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetResponse.h"
#include "netobjects/qvNetWriter.h"
#include "sxWire.h"

namespace
{
// Index of the system-wide admin privilege among the 18 of the privileges reply.
constexpr size_t kSystemAdmin = 11;

void putPairs(qvNetWriter& outWriter, const sxTextPairs& inPairs)
{
	for (const auto& [theKey, theValue] : inPairs)
	{
		outWriter.putString(theKey);
		outWriter.putString(theValue);
	}
}

// One session record: user ID, user name, log-on time, client address, the user's group IDs,
// their names, the client type, the system-admin flag, the user's session flag, the user's
// session properties.
void putSession(qvNetWriter& outWriter, const sxDataSet& inData, const sxSession& inSession)
{
	const sxUser* const theUser = inData.findUser(inSession.itsUserId);
	std::vector<const sxGroup*> theGroups;
	if (theUser)
		for (const sxGroup& theGroup : inData.itsGroups)
			if (std::find(theGroup.itsMembers.begin(), theGroup.itsMembers.end(), theUser->itsId) !=
			    theGroup.itsMembers.end())
				theGroups.push_back(&theGroup);

	outWriter.putUn32(inSession.itsUserId);
	outWriter.putString(inSession.itsUserName);
	outWriter.putUn32(inSession.itsLoginTime);
	outWriter.putData(inSession.itsAddress.getAddress(), 16);
	outWriter.putUn32(static_cast<un32>(theGroups.size()));
	for (const sxGroup* const theGroup : theGroups)
		outWriter.putUn32(theGroup->itsId);
	outWriter.putUn32(static_cast<un32>(theGroups.size()));
	for (const sxGroup* const theGroup : theGroups)
		outWriter.putString(theGroup->itsName);
	outWriter.putUn32(inSession.itsClientType);
	sxWire::putFlag(outWriter, theUser && theUser->itsPrivileges[kSystemAdmin]);
	sxWire::putFlag(outWriter, theUser && theUser->itsSessionFlag);
	const sxTextPairs theNone;
	const sxTextPairs& theProperties = theUser ? theUser->itsSessionProperties : theNone;
	sxWire::putProperties(outWriter, theProperties);
}

// Login (1). Payload: user name, password, client type (u32), keep-alive and time-out in ms
// (u32 each; 0 keeps the connection's value), single-sign-on flag (u8). Reply: text, flag.
un16 login(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const std::string theName = theReader.getConstStrPtr();
	// The password stays in the payload: no copy of it is made.
	const char* const thePassword = theReader.getConstStrPtr();
	const un32 theClientType = theReader.getUn32();
	const un32 theHello = theReader.getUn32();
	const un32 theTimeout = theReader.getUn32();
	theReader.getUn8();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;

	const sxUser* const theUser = ioRequest.itsData.findUser(theName);
	// An unknown user costs the same comparison as a known one.
	static const std::string sNobody(32, '\x01');
	const bool theMatch = sxSameSecret(thePassword, theUser ? theUser->itsPassword : sNobody);
	if (!theUser || !theMatch)
	{
		ioRequest.itsResponse.setErrorMessage(sxSessionHandlers::kLoginRefusedCode, sxSessionHandlers::kLoginRefused);
		return sxSessionHandlers::kLoginRefusedCode;
	}

	sxConnection& theConnection = ioRequest.itsConnection;
	theConnection.itsLoggedOn = true;
	sxSession& theSession = theConnection.itsSession;
	theSession.itsUserId = theUser->itsId;
	theSession.itsUserName = theUser->itsName;
	const un32 theFixedTime = ioRequest.itsData.itsServer.itsLoginTime;
	theSession.itsLoginTime = theFixedTime != 0 ? theFixedTime : static_cast<un32>(std::time(nullptr));
	if (const qvNetObjectHandler* const theHandler = ioRequest.itsResponse.getNetObjectHandler())
		theSession.itsAddress = theHandler->getPeerAddress();
	theSession.itsClientType = theClientType;
	theSession.itsHelloValue = theHello;
	theSession.itsTimeoutValue = theTimeout;
	ioRequest.itsLogOn = {true, theUser->itsName, theHello, theTimeout};

	ioRequest.itsWriter.putString(ioRequest.itsData.itsServer.itsLoginText);
	sxWire::putFlag(ioRequest.itsWriter, ioRequest.itsData.itsServer.itsLoginFlag);
	return 0;
}

// GetSessionInfo (0x2081). Payload: refresh flag (u8). Reply: this connection's session record,
// then the two session numbers of the fixture (u32 each).
un16 getSessionInfo(sxRequest& ioRequest)
{
	ioRequest.itsReader.getUn8();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	putSession(ioRequest.itsWriter, ioRequest.itsData, ioRequest.itsConnection.itsSession);
	ioRequest.itsWriter.putUn32(ioRequest.itsData.itsServer.itsSessionNumbers[0]);
	ioRequest.itsWriter.putUn32(ioRequest.itsData.itsServer.itsSessionNumbers[1]);
	return 0;
}

// GetUserPrivileges (0x2083). Payload: empty. Reply: the user's 18 privilege flags.
un16 getUserPrivileges(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxUser* const theUser = ioRequest.itsData.findUser(ioRequest.itsConnection.itsSession.itsUserId);
	for (size_t i = 0; i < sxUser::kPrivilegeCount; ++i)
		sxWire::putFlag(ioRequest.itsWriter, theUser && theUser->itsPrivileges[i]);
	return 0;
}

// Who (0x2080). Payload: empty. Reply: a counted list of session records: those of the other
// consoles the fixture gives, then those of all logged-on connections, in the order they connected.
un16 who(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<const sxConnection*> theSessions;
	for (const auto& [theHandler, theConnection] : ioRequest.itsConnections)
		if (theConnection.itsLoggedOn)
			theSessions.push_back(&theConnection);
	std::sort(theSessions.begin(), theSessions.end(),
	          [](const sxConnection* inA, const sxConnection* inB) { return inA->itsSerial < inB->itsSerial; });
	const std::vector<sxConsoleSession>& theConsoles = ioRequest.itsData.itsConsoleSessions;
	ioRequest.itsWriter.putUn32(static_cast<un32>(theConsoles.size() + theSessions.size()));
	for (const sxConsoleSession& theConsole : theConsoles)
	{
		sxSession theSession;
		theSession.itsUserId = theConsole.itsUserId;
		if (const sxUser* const theUser = ioRequest.itsData.findUser(theConsole.itsUserId))
			theSession.itsUserName = theUser->itsName;
		theSession.itsLoginTime = theConsole.itsLoginTime;
		theSession.itsAddress = theConsole.itsAddress;
		theSession.itsClientType = theConsole.itsClientType;
		putSession(ioRequest.itsWriter, ioRequest.itsData, theSession);
	}
	for (const sxConnection* const theConnection : theSessions)
		putSession(ioRequest.itsWriter, ioRequest.itsData, theConnection->itsSession);
	return 0;
}

// Reconnect (0x20A0). Payload: server ID (u32), flag (u8: not 0 a DNS server, 0 a DHCP server).
// Reply: true when the fixture holds a server of that kind with that ID, unless the fixture says
// that the DNS server does not answer.
un16 reconnect(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const bool theDNS = ioRequest.itsReader.getUn8() != 0;
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const std::vector<sxManagedServer>& theServers = theDNS ? ioRequest.itsData.itsDNSServers
	                                                        : ioRequest.itsData.itsDHCPServers;
	const bool theKnown = std::any_of(theServers.begin(), theServers.end(),
	                                  [theId](const sxManagedServer& inServer) { return inServer.itsId == theId; });
	const sxDNSContent* const theContent = theDNS ? ioRequest.itsData.findDNSContent(theId) : nullptr;
	sxWire::putFlag(ioRequest.itsWriter, theKnown && !(theContent && theContent->itsReconnectFails));
	return 0;
}

// GetUsersAndGroups (0x20A1). Payload: empty. Reply: a counted list of user records, then a
// counted list of group records.
un16 getUsersAndGroups(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	const sxDataSet& theData = ioRequest.itsData;
	// User: serial, ID, name, kind (one byte), text, full name, text, description, text, last log-on.
	theWriter.putUn32(static_cast<un32>(theData.itsUsers.size()));
	for (const sxUser& theUser : theData.itsUsers)
	{
		theWriter.putUn32(theUser.itsSerial);
		theWriter.putUn32(theUser.itsId);
		theWriter.putString(theUser.itsName);
		theWriter.putUn8(theUser.itsKind);
		theWriter.putString(theUser.itsTexts[0]);
		theWriter.putString(theUser.itsFullName);
		theWriter.putString(theUser.itsTexts[1]);
		theWriter.putString(theUser.itsDescription);
		theWriter.putString(theUser.itsTexts[2]);
		theWriter.putUn32(theUser.itsLastLogin);
	}
	// Group: serial, ID, name, description, two flags.
	theWriter.putUn32(static_cast<un32>(theData.itsGroups.size()));
	for (const sxGroup& theGroup : theData.itsGroups)
	{
		theWriter.putUn32(theGroup.itsSerial);
		theWriter.putUn32(theGroup.itsId);
		theWriter.putString(theGroup.itsName);
		theWriter.putString(theGroup.itsDescription);
		sxWire::putFlag(theWriter, theGroup.itsFlags[0]);
		sxWire::putFlag(theWriter, theGroup.itsFlags[1]);
	}
	return 0;
}

// SendMessage (0x20B3). Payload: the message text. No reply body; the text is pushed to every
// logged-on connection (0x20B4).
un16 sendMessage(sxRequest& ioRequest)
{
	const char* const theText = ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsPush = true;
	ioRequest.itsPushText = theText;
	return 0;
}

// GetUserConfiguration (0x20D2). Payload: user ID (u32). Reply: the user's configuration as
// key and value texts up to the end (none for an unknown ID).
un16 getUserConfiguration(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (const sxUser* const theUser = ioRequest.itsData.findUser(theId))
		putPairs(ioRequest.itsWriter, theUser->itsConfiguration);
	return 0;
}
}

namespace sxSessionHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {1, "qvNOT_Login", "Login", sxAccess::beforeLogOn, &login},
	    {0x2080, "vuzNOT_Who", "Who", sxAccess::reads, &who},
	    {0x2081, "vuzNOT_GetSessionInfo", "GetSessionInfo", sxAccess::reads, &getSessionInfo},
	    {0x2083, "vuzNOT_GetUserPrivileges", "GetUserPrivileges", sxAccess::reads, &getUserPrivileges},
	    {0x20A0, "vuzNOT_Reconnect", "Reconnect", sxAccess::reads, &reconnect},
	    {0x20A1, "vuzNOT_GetUsersAndGroups", "GetUsersAndGroups", sxAccess::reads, &getUsersAndGroups},
	    {0x20B3, "vuzNOT_SendMessage", "SendMessage", sxAccess::reads, &sendMessage},
	    {0x20D2, "vuzNOT_GetUserConfiguration", "GetUserConfiguration", sxAccess::reads, &getUserConfiguration},
	};
	return sTypes;
}
}
