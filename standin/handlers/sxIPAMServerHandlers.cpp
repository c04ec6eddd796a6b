#include "handlers/sxIPAMServerHandlers.h"

#include <algorithm>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxDHCPWire.h"
#include "sxWire.h"

namespace
{
// The address as a managed server keeps it: empty for none.
std::string serverAddressText(const qvIPv6& inAddress)
{
	return inAddress.isZero() ? std::string() : inAddress.dottedFormat();
}

sxManagedServer* findManaged(std::vector<sxManagedServer>& inServers, un32 inId)
{
	const auto theFound = std::find_if(inServers.begin(), inServers.end(),
	                                   [inId](const sxManagedServer& inServer) { return inServer.itsId == inId; });
	return theFound == inServers.end() ? nullptr : &*theFound;
}

void eraseManaged(std::vector<sxManagedServer>& ioServers, un32 inId)
{
	ioServers.erase(std::remove_if(ioServers.begin(), ioServers.end(),
	                               [inId](const sxManagedServer& inServer) { return inServer.itsId == inId; }),
	                ioServers.end());
}

void putLines(qvNetWriter& outWriter, const std::vector<std::string>& inLines)
{
	outWriter.putUn32(static_cast<un32>(inLines.size()));
	for (const std::string& theLine : inLines)
		outWriter.putString(theLine);
}

// ---- DNS servers

// AddDNSServer (0x20AA). Payload: name, proxy name, address, port (u16), server type (u32; its
// low byte is the server record's type), custom-field values (counted). The server is kept under
// a new server ID, without views or zones; the ID, port, type, proxy and the number of field
// values are journalled. No reply body.
un16 addDNSServer(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	sxManagedServer theServer;
	theServer.itsName = theReader.getConstStrPtr();
	sxDNSContent theContent;
	theContent.itsProxyName = theReader.getConstStrPtr();
	theServer.itsAddress = serverAddressText(sxDHCPWire::getAddress(theReader));
	theContent.itsPort = theReader.getUn16();
	theContent.itsType = static_cast<un8>(theReader.getUn32());
	theContent.itsCustomFieldValues = sxDHCPWire::getCustomFieldValues(theReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDataSet& theData = ioRequest.itsData;
	theServer.itsId = theData.newServerId();
	ioRequest.itsNote = "server=" + std::to_string(theServer.itsId) + " port=" + std::to_string(theContent.itsPort) +
	                    " type=" + std::to_string(theContent.itsType) + " proxy=" + theContent.itsProxyName +
	                    " address=" + theServer.itsAddress + " fields=" + std::to_string(theContent.itsCustomFieldValues.size());
	theData.itsDNSContent[theServer.itsId] = std::move(theContent);
	theData.itsDNSServers.push_back(std::move(theServer));
	return 0;
}

// ModifyDNSServer (0x20AB). Payload: server ID, name, proxy name, address, port (u16). The server
// takes them; an unknown ID changes nothing. All but the name are journalled. No reply body.
un16 modifyDNSServer(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theId = theReader.getUn32();
	const std::string theName = theReader.getConstStrPtr();
	const std::string theProxy = theReader.getConstStrPtr();
	const qvIPv6 theAddress = sxDHCPWire::getAddress(theReader);
	const un16 thePort = theReader.getUn16();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "server=" + std::to_string(theId) + " port=" + std::to_string(thePort) + " proxy=" + theProxy +
	                    " address=" + serverAddressText(theAddress);
	sxDataSet& theData = ioRequest.itsData;
	sxManagedServer* const theServer = findManaged(theData.itsDNSServers, theId);
	if (!theServer)
		return 0;
	theServer->itsName = theName;
	theServer->itsAddress = serverAddressText(theAddress);
	sxDNSContent& theContent = theData.itsDNSContent[theId];
	theContent.itsProxyName = theProxy;
	theContent.itsPort = thePort;
	return 0;
}

// RemoveDNSServer (0x20AC). Payload: server ID, save comment. The server goes with its zones. No
// reply body.
un16 removeDNSServer(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const std::string theComment = ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDataSet& theData = ioRequest.itsData;
	const sxManagedServer* const theServer = findManaged(theData.itsDNSServers, theId);
	if (!theServer)
		return 0;
	sxWire::addHistory(ioRequest, theServer->itsName, theId, kObjectTypeDNSServer, theComment, "remove server");
	eraseManaged(theData.itsDNSServers, theId);
	theData.itsDNSContent.erase(theId);
	theData.itsZones.erase(std::remove_if(theData.itsZones.begin(), theData.itsZones.end(),
	                                      [theId](const sxZone& inZone) { return inZone.itsServerId == theId; }),
	                       theData.itsZones.end());
	return 0;
}

// InitializeServer (0x20BE). Payload: server ID, a flag (u8); both journalled, nothing changes.
// No reply body.
un16 initializeServer(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const un8 theFlag = ioRequest.itsReader.getUn8();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "server=" + std::to_string(theId) + " flag=" + std::to_string(theFlag);
	return 0;
}

// ReloadZoneList (0x2087) and ReloadScopeList (0x20E3). Payload: server IDs (counted; their
// number and the IDs journalled; an expected payload names them as "servers"). No reply body.
un16 reloadServerLists(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::string theList;
	for (size_t i = 0; i < theIds.size(); ++i)
		theList += (i == 0 ? "" : ",") + std::to_string(theIds[i]);
	if (const un16 theCheck = ioRequest.checkPayload({{"servers", theList}}))
		return theCheck;
	ioRequest.itsNote = "servers=" + std::to_string(theIds.size());
	for (size_t i = 0; i < theIds.size(); ++i)
		ioRequest.itsNote += (i == 0 ? " ids=" : ",") + std::to_string(theIds[i]);
	return 0;
}

// ---- DHCP servers

// AddDHCPServer (0x20E0). Payload: name, proxy name, address, server type (u32), user name,
// password and enable password (compared with an expected payload's "user", "password" and
// "enablePassword" when one is given, else dropped: never kept or journalled), security (u32),
// custom-field values (counted). The server is kept under a new server ID, its address as the
// server record's first address, its proxy name as the record's first text, its state and its
// enabled flag the fixture's for new DHCP servers. Reply: the new ID, then the fixture's DHCP
// server log lines (counted).
un16 addDHCPServer(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	sxDHCPServer theServer;
	theServer.itsName = theReader.getConstStrPtr();
	theServer.itsTexts[0] = theReader.getConstStrPtr();
	theServer.itsAddress = sxDHCPWire::getAddress(theReader);
	theServer.itsServerType = theReader.getUn32();
	const std::string theUser = theReader.getConstStrPtr();
	const std::string thePassword = theReader.getConstStrPtr();
	const std::string theEnablePassword = theReader.getConstStrPtr();
	const un32 theSecurity = theReader.getUn32();
	theServer.itsCustomFields = sxDHCPWire::getCustomFieldValues(theReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (const un16 theCheck = ioRequest.checkPayload(
	        {{"user", theUser}, {"password", thePassword}, {"enablePassword", theEnablePassword}}))
		return theCheck;
	sxDataSet& theData = ioRequest.itsData;
	theServer.itsId = theData.newServerId();
	theServer.itsState = theData.itsServer.itsNewDHCPServerState;
	theServer.itsFlag = theData.itsServer.itsNewDHCPServerEnabled;
	ioRequest.itsNote = "server=" + std::to_string(theServer.itsId) + " type=" +
	                    std::to_string(theServer.itsServerType) + " proxy=" + theServer.itsTexts[0] +
	                    " address=" + serverAddressText(theServer.itsAddress) +
	                    " security=" + std::to_string(theSecurity) +
	                    " fields=" + std::to_string(theServer.itsCustomFields.size());
	theData.itsDHCPServers.push_back({theServer.itsId, theServer.itsName, serverAddressText(theServer.itsAddress)});
	ioRequest.itsWriter.putUn32(theServer.itsId);
	theData.itsDHCP.itsServers.push_back(std::move(theServer));
	putLines(ioRequest.itsWriter, theData.itsServer.itsDHCPServerLines);
	return 0;
}

// ModifyDHCPServer (0x20E1). Payload: server ID, name, proxy name, address. The server takes
// them as AddDHCPServer keeps them. Reply: the fixture's log lines of a changed DHCP server
// (counted; those of an added one when it gives none of their own); none for an unknown ID.
un16 modifyDHCPServer(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theId = theReader.getUn32();
	const std::string theName = theReader.getConstStrPtr();
	const std::string theProxy = theReader.getConstStrPtr();
	const qvIPv6 theAddress = sxDHCPWire::getAddress(theReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDataSet& theData = ioRequest.itsData;
	sxDHCPServer* const theServer = theData.itsDHCP.findServer(theId);
	if (!theServer)
	{
		putLines(ioRequest.itsWriter, {});
		return 0;
	}
	theServer->itsName = theName;
	theServer->itsTexts[0] = theProxy;
	theServer->itsAddress = theAddress;
	if (sxManagedServer* const theManaged = findManaged(theData.itsDHCPServers, theId))
	{
		theManaged->itsName = theName;
		theManaged->itsAddress = serverAddressText(theAddress);
	}
	putLines(ioRequest.itsWriter, theData.itsServer.itsDHCPServerChangeLines);
	return 0;
}

// RemoveDHCPServer (0x20E2). Payload: server ID, save comment. The server goes with its scope
// instances and their contents. Reply: the IDs of the scope instances removed (counted).
un16 removeDHCPServer(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const std::string theComment = ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDataSet& theData = ioRequest.itsData;
	sxDHCPData& theDHCP = theData.itsDHCP;
	std::vector<un32> theScopes;
	if (const sxDHCPServer* const theServer = theDHCP.findServer(theId))
	{
		sxWire::addHistory(ioRequest, theServer->itsName, theId, kObjectTypeDHCPServer, theComment, "remove server");
		for (const sxScope& theScope : theDHCP.itsScopes)
			if (theScope.itsServerId == theId)
				theScopes.push_back(theScope.itsId);
		for (const un32 theScope : theScopes)
			theDHCP.deleteScope(theScope);
		theDHCP.itsServers.erase(std::remove_if(theDHCP.itsServers.begin(), theDHCP.itsServers.end(),
		                                        [theId](const sxDHCPServer& inServer) { return inServer.itsId == theId; }),
		                         theDHCP.itsServers.end());
	}
	eraseManaged(theData.itsDHCPServers, theId);
	sxDHCPWire::putIds(ioRequest.itsWriter, theScopes);
	return 0;
}

// ---- addresses

// GetScopeContainingRange (0x208F). Payload: range ID. Reply: the scope instances whose range ID
// is the one asked, or whose addresses hold the whole of that range (counted), each: scope
// instance ID, range ID, DHCP server ID, server address, first and last address, name,
// description, enabled (u32), superscope, pool size, free addresses, the user's nine access flags.
un16 getScopeContainingRange(sxRequest& ioRequest)
{
	const un32 theRangeId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxIPRange* const theRange = ioRequest.itsData.findRange(theRangeId);
	std::vector<const sxScope*> theScopes;
	for (const sxScope& theScope : ioRequest.itsData.itsDHCP.itsScopes)
		if (theScope.itsRangeId == theRangeId ||
		    (theRange && !(theRange->itsFirst < theScope.itsFrom) && !(theScope.itsTo < theRange->itsLast)))
			theScopes.push_back(&theScope);
	qvNetWriter& theWriter = ioRequest.itsWriter;
	theWriter.putUn32(static_cast<un32>(theScopes.size()));
	for (const sxScope* const theScope : theScopes)
	{
		theWriter.putUn32(theScope->itsId);
		theWriter.putUn32(theScope->itsRangeId);
		theWriter.putUn32(theScope->itsServerId);
		sxDHCPWire::putAddress(theWriter, theScope->itsServerAddress);
		sxDHCPWire::putAddress(theWriter, theScope->itsFrom);
		sxDHCPWire::putAddress(theWriter, theScope->itsTo);
		theWriter.putString(theScope->itsName);
		theWriter.putString(theScope->itsDescription);
		theWriter.putUn32(theScope->itsEnabled);
		theWriter.putString(theScope->itsSuperscope);
		theWriter.putUn32(theScope->itsPoolSize);
		theWriter.putUn32(theScope->itsFreeAddresses);
		for (const bool theFlag : sxAccessOf(theScope->itsAccess, theScope->itsAccessByUser, ioRequest.userName()))
			sxWire::putFlag(theWriter, theFlag);
	}
	return 0;
}

// RemoveScopeMonitors (0x20EB). Payload: scope or range IDs (counted). Their monitors go, and
// the ranges named lose the monitoring flag (the eighth after their record). No reply body.
un16 removeScopeMonitors(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDataSet& theData = ioRequest.itsData;
	for (const un32 theId : theIds)
	{
		theData.itsIPAM.itsScopeMonitors.erase(theId);
		if (sxIPRange* const theRange = theData.findRange(theId))
			theRange->itsFlags[7] = false;
	}
	return 0;
}

// Ping (0x2071). Payload: addresses (counted). Reply: one row per address in the order asked, to
// the end of the body: the address, whether it answered (the fixture's ping answers), a u32 and
// two u16, all 0.
un16 ping(sxRequest& ioRequest)
{
	const un32 theCount = sxWire::getCount(ioRequest.itsReader, 16);
	std::vector<qvIPv6> theAddresses;
	for (un32 i = 0; i < theCount; ++i)
		theAddresses.push_back(sxDHCPWire::getAddress(ioRequest.itsReader));
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const std::set<qvIPv6>& theAnswers = ioRequest.itsData.itsIPAM.itsPingAnswers;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	for (const qvIPv6& theAddress : theAddresses)
	{
		sxDHCPWire::putAddress(theWriter, theAddress);
		sxWire::putFlag(theWriter, theAnswers.count(theAddress) != 0);
		theWriter.putUn32(0);
		theWriter.putUn16(0);
		theWriter.putUn16(0);
	}
	return 0;
}
}

namespace sxIPAMServerHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {0x2071, "vuzNOT_Ping", "Ping", sxAccess::reads, &ping},
	    {0x2087, "vuzNOT_ReloadZoneList", "ReloadZoneList", sxAccess::reads, &reloadServerLists, nullptr, "servers"},
	    {0x208F, "vuzNOT_GetScopeContainingRange", "GetScopeContainingRange", sxAccess::reads, &getScopeContainingRange},
	    {0x20AA, "vuzNOT_AddDNSServer", "AddDNSServer", sxAccess::changes, &addDNSServer},
	    {0x20AB, "vuzNOT_ModifyDNSServer", "ModifyDNSServer", sxAccess::changes, &modifyDNSServer},
	    {0x20AC, "vuzNOT_RemoveDNSServer", "RemoveDNSServer", sxAccess::changes, &removeDNSServer},
	    {0x20BE, "vuzNOT_InitializeServer", "InitializeServer", sxAccess::changes, &initializeServer},
	    {0x20E0, "vuzNOT_AddDHCPServer", "AddDHCPServer", sxAccess::changes, &addDHCPServer, nullptr, "user,password,enablePassword"},
	    {0x20E1, "vuzNOT_ModifyDHCPServer", "ModifyDHCPServer", sxAccess::changes, &modifyDHCPServer},
	    {0x20E2, "vuzNOT_RemoveDHCPServer", "RemoveDHCPServer", sxAccess::changes, &removeDHCPServer},
	    {0x20E3, "vuzNOT_ReloadScopeList", "ReloadScopeList", sxAccess::reads, &reloadServerLists, nullptr, "servers"},
	    {0x20EB, "vuzNOT_RemoveScopeMonitors", "RemoveScopeMonitors", sxAccess::changes, &removeScopeMonitors},
	};
	return sTypes;
}
}
