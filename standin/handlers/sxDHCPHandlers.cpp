#include "handlers/sxDHCPHandlers.h"

#include <algorithm>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxDHCPWire.h"
#include "sxWire.h"

namespace
{
template <typename T>
void eraseById(std::vector<T>& ioList, un32 inId)
{
	ioList.erase(
	    std::remove_if(ioList.begin(), ioList.end(), [inId](const T& inEntry) { return inEntry.itsId == inId; }),
	    ioList.end());
}

// Stores a saved pool or exclusion: in place of the one with its ID, else under a new ID.
template <typename T>
un32 store(std::vector<T>& ioList, T inEntry, un32 inNewId)
{
	for (T& theEntry : ioList)
		if (theEntry.itsId == inEntry.itsId)
		{
			theEntry = std::move(inEntry);
			return theEntry.itsId;
		}
	inEntry.itsId = inNewId;
	ioList.push_back(std::move(inEntry));
	return inNewId;
}

// The byte list that ends the single-option payloads: a count, then one byte per entry.
void skipByteList(qvNetReader& inReader)
{
	const un32 theCount = sxWire::getCount(inReader, 1);
	for (un32 i = 0; i < theCount; ++i)
		inReader.getUn8();
}

// The object at one position of the three parallel ID lists of the single-option requests: the
// reservation where one is named there, else the scope, else the server.
sxOptionHolder* singleOptionHolder(sxDHCPData& ioData, const std::vector<un32>& inServers,
                                   const std::vector<un32>& inScopes, const std::vector<un32>& inReservations,
                                   size_t inIndex)
{
	const auto theAt = [inIndex](const std::vector<un32>& inIds) { return inIndex < inIds.size() ? inIds[inIndex] : kNoID; };
	if (theAt(inReservations) != kNoID)
		return ioData.findReservation(theAt(inReservations));
	if (theAt(inScopes) != kNoID)
		return ioData.findScope(theAt(inScopes));
	return ioData.findServer(theAt(inServers));
}

// The object log's entry of a change to a server, scope or reservation, under its name; none for
// an object the data set does not have.
void logChange(sxRequest& ioRequest, un32 inObjectType, un32 inId, const std::string& inComment,
               const std::string& inData)
{
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	const std::string* theName = nullptr;
	if (inObjectType == kObjectTypeDHCPServer)
	{
		if (const sxDHCPServer* const theServer = theData.findServer(inId))
			theName = &theServer->itsName;
	}
	else if (inObjectType == kObjectTypeDHCPScope)
	{
		if (const sxScope* const theScope = theData.findScope(inId))
			theName = &theScope->itsName;
	}
	else if (inObjectType == kObjectTypeDHCPReservation)
	{
		if (const sxReservation* const theReservation = theData.findReservation(inId))
			theName = &theReservation->itsName;
	}
	if (theName)
		sxWire::addHistory(ioRequest, *theName, inId, inObjectType, inComment, inData);
}

size_t longest(const std::vector<un32>& inA, const std::vector<un32>& inB, const std::vector<un32>& inC)
{
	return std::max({inA.size(), inB.size(), inC.size()});
}

const sxFieldDefs& noDefinitions()
{
	static const sxFieldDefs sNone;
	return sNone;
}

// ---- DHCP data and scopes

// GetDHCPData (0x2085). Payload: empty. Reply: the DHCP custom-field definitions (counted), then
// the servers (counted), each: its record, the user's eight access flags on it, its custom-field
// values (counted), its scopes (counted), each with the user's nine access flags.
un16 getDHCPData(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	sxWire::putCustomFields(theWriter, ioRequest.itsData.itsLoading, kObjectTypeDHCPServer);
	theWriter.putUn32(static_cast<un32>(theData.itsServers.size()));
	for (const sxDHCPServer& theServer : theData.itsServers)
	{
		sxDHCPWire::putServerInfo(theWriter, theServer);
		for (const bool theFlag : sxAccessOf(theServer.itsAccess, theServer.itsAccessByUser, ioRequest.userName()))
			sxWire::putFlag(theWriter, theFlag);
		sxWire::putCustomFieldValues(theWriter, theServer.itsCustomFields);
		const auto theOwn = [&theServer](const sxScope& inScope) { return inScope.itsServerId == theServer.itsId; };
		theWriter.putUn32(static_cast<un32>(std::count_if(theData.itsScopes.begin(), theData.itsScopes.end(), theOwn)));
		for (const sxScope& theScope : theData.itsScopes)
			if (theOwn(theScope))
				sxDHCPWire::putScopeWithAccess(theWriter, theScope, ioRequest.userName());
	}
	return 0;
}

// GetScopes (0x20E4). Payload: scope instance IDs (counted). Reply: the scopes that the IDs name,
// in the order asked (counted), each with the user's nine access flags; an unknown ID is left out.
un16 getScopes(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<const sxScope*> theScopes;
	for (const un32 theId : theIds)
		if (const sxScope* const theScope = ioRequest.itsData.itsDHCP.findScope(theId))
			theScopes.push_back(theScope);
	ioRequest.itsWriter.putUn32(static_cast<un32>(theScopes.size()));
	for (const sxScope* const theScope : theScopes)
		sxDHCPWire::putScopeWithAccess(ioRequest.itsWriter, *theScope, ioRequest.userName());
	return 0;
}

// CreateScope (0x604D). Payload: the scope, a server ID, custom-field values (counted), save
// comment. An expected payload names the scope's "from", "to", "name", "description", "enabled"
// and "server" (its own server ID), and its custom-field values as "fields" (ID=value, in payload
// order). The scope is kept under a new scope instance ID, with a new range ID unless it names
// one, on its own server, else on the server the payload names; the server's address replaces
// the one sent when the server is known. Reply: the scope as kept, then the IDs of the scope
// instances made (counted: the one new ID).
un16 createScope(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	sxScope theScope = sxDHCPWire::getScope(theReader);
	const un32 theServerId = theReader.getUn32();
	theScope.itsCustomFields = sxDHCPWire::getCustomFieldValues(theReader);
	theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::string theFields;
	for (const sxCustomFieldValue& theValue : theScope.itsCustomFields)
		theFields += (theFields.empty() ? "" : ",") + std::to_string(theValue.itsField) + "=" + theValue.itsValue;
	if (const un16 theCheck = ioRequest.checkPayload({{"from", theScope.itsFrom.dottedFormat(true)},
	                                                   {"to", theScope.itsTo.dottedFormat(true)},
	                                                   {"name", theScope.itsName},
	                                                   {"description", theScope.itsDescription},
	                                                   {"enabled", std::to_string(theScope.itsEnabled)},
	                                                   {"server", std::to_string(theScope.itsServerId)},
	                                                   {"fields", theFields}}))
		return theCheck;
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	theScope.itsId = theData.newScopeId();
	if (theScope.itsRangeId == kNoID)
		theScope.itsRangeId = theData.newRangeId();
	if (theScope.itsServerId == kNoID)
		theScope.itsServerId = theServerId;
	if (const sxDHCPServer* const theServer = theData.findServer(theScope.itsServerId))
		theScope.itsServerAddress = theServer->itsAddress;
	theData.itsScopes.push_back(theScope);
	sxDHCPWire::putScope(ioRequest.itsWriter, theScope);
	sxDHCPWire::putIds(ioRequest.itsWriter, {theScope.itsId});
	return 0;
}

// DeleteScopes (0x604F). Payload: scope instance IDs (counted), two flags (u8, journalled), save
// comment. Each scope named goes with its pools, exclusions, reservations and leases. Reply: the
// IDs of the scopes deleted (counted), then the IDs that named no scope (counted).
un16 deleteScopes(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const std::vector<un32> theIds = sxDHCPWire::getIds(theReader);
	const un8 theFirst = theReader.getUn8();
	const un8 theSecond = theReader.getUn8();
	theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "flags=" + std::to_string(theFirst) + "," + std::to_string(theSecond);
	std::vector<un32> theDeleted;
	std::vector<un32> theUnknown;
	for (const un32 theId : theIds)
		(ioRequest.itsData.itsDHCP.deleteScope(theId) ? theDeleted : theUnknown).push_back(theId);
	sxDHCPWire::putIds(ioRequest.itsWriter, theDeleted);
	sxDHCPWire::putIds(ioRequest.itsWriter, theUnknown);
	return 0;
}

// EnableScopes (0x6062). Payload: enable (u8), save comment, scope instance IDs (counted). The
// scopes named become enabled (1) or not (0). No reply body.
un16 enableScopes(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const bool theEnable = theReader.getUn8() != 0;
	theReader.getConstStrPtr();
	const std::vector<un32> theIds = sxDHCPWire::getIds(theReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	for (const un32 theId : theIds)
		if (sxScope* const theScope = ioRequest.itsData.itsDHCP.findScope(theId))
			theScope->itsEnabled = theEnable ? 1 : 0;
	return 0;
}

// ---- the contents of a scope

// GetScopeContents (0x6050). Payload: scope instance ID, four wanted flags (u8: pools,
// exclusions, reservations, leases), a flag (u8, journalled). Reply: for each kind wanted, in
// that order, the scope's entries of that kind (counted); none for an unknown scope.
un16 getScopeContents(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theScopeId = theReader.getUn32();
	bool theWanted[4];
	for (bool& theKind : theWanted)
		theKind = theReader.getUn8() != 0;
	const un8 theFlag = theReader.getUn8();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "flag=" + std::to_string(theFlag);
	const sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	const auto thePut = [&theWriter, theScopeId](bool inWanted, const auto& inList, auto inPut) {
		if (!inWanted)
			return;
		const auto theOwn = [theScopeId](const auto& inEntry) { return inEntry.itsScopeId == theScopeId; };
		theWriter.putUn32(static_cast<un32>(std::count_if(inList.begin(), inList.end(), theOwn)));
		for (const auto& theEntry : inList)
			if (theOwn(theEntry))
				inPut(theWriter, theEntry);
	};
	thePut(theWanted[0], theData.itsPools, &sxDHCPWire::putPool);
	thePut(theWanted[1], theData.itsExclusions, &sxDHCPWire::putExclusion);
	thePut(theWanted[2], theData.itsReservations, &sxDHCPWire::putReservation);
	thePut(theWanted[3], theData.itsLeases, &sxDHCPWire::putLease);
	return 0;
}

// SaveAddressPool (0x6051). Payload: the pool, a failover peer (its role flag journalled), two
// flags (u8, journalled), save comment. An expected payload names the peer's eleven fields in
// record order as "failoverPeer" and the two flags as "flags". The pool replaces the one with its
// ID, or is kept under a new ID; the pool sizes and free counts of the scopes follow (the old
// pool's addresses leave both figures of its scope, the new one's join both of its scope).
// Reply: its ID.
un16 saveAddressPool(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	sxPool thePool = sxDHCPWire::getPool(theReader);
	const sxFailoverPeer thePeer = sxDHCPWire::getFailoverPeer(theReader);
	const bool theRole = thePeer.itsRole;
	const un8 theFirst = theReader.getUn8();
	const un8 theSecond = theReader.getUn8();
	theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::string thePeerFields = thePeer.itsName + "," + (theRole ? "1" : "0") + "," + thePeer.itsAddress + "," +
	                            std::to_string(thePeer.itsPort) + "," + thePeer.itsPeerAddress + "," +
	                            std::to_string(thePeer.itsPeerPort);
	for (const un32 theValue : thePeer.itsValues)
		thePeerFields += "," + std::to_string(theValue);
	if (const un16 theCheck = ioRequest.checkPayload(
	        {{"failoverPeer", thePeerFields}, {"flags", std::to_string(theFirst) + "," + std::to_string(theSecond)}}))
		return theCheck;
	ioRequest.itsNote =
	    "flags=" + std::to_string(theFirst) + "," + std::to_string(theSecond) + " role=" + (theRole ? "1" : "0");
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	const auto theOld = std::find_if(theData.itsPools.begin(), theData.itsPools.end(),
	                                 [&thePool](const sxPool& inPool) { return inPool.itsId == thePool.itsId; });
	const bool theKnown = theOld != theData.itsPools.end();
	if (theKnown)
		theData.poolChanged(theOld->itsScopeId, sxAddressCount(theOld->itsStart, theOld->itsEnd), 0);
	theData.poolChanged(thePool.itsScopeId, 0, sxAddressCount(thePool.itsStart, thePool.itsEnd));
	ioRequest.itsWriter.putUn32(store(theData.itsPools, std::move(thePool), theKnown ? kNoID : theData.newPoolId()));
	return 0;
}

// DeleteAddressPool (0x6052). Payload: pool ID, a flag (u8, journalled), save comment. The pool's
// addresses leave its scope's pool size and free count. No reply body.
un16 deleteAddressPool(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theId = theReader.getUn32();
	const un8 theFlag = theReader.getUn8();
	theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "flag=" + std::to_string(theFlag);
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	for (const sxPool& thePool : theData.itsPools)
		if (thePool.itsId == theId)
			theData.poolChanged(thePool.itsScopeId, sxAddressCount(thePool.itsStart, thePool.itsEnd), 0);
	eraseById(theData.itsPools, theId);
	return 0;
}

// SaveExcludeRange (0x6053). Payload: the exclusion, save comment. It replaces the one with its
// ID, or is kept under a new ID. No reply body.
un16 saveExcludeRange(sxRequest& ioRequest)
{
	sxExclusion theExclusion = sxDHCPWire::getExclusion(ioRequest.itsReader);
	ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	const bool theKnown =
	    std::any_of(theData.itsExclusions.begin(), theData.itsExclusions.end(),
	                [&theExclusion](const sxExclusion& inExclusion) { return inExclusion.itsId == theExclusion.itsId; });
	store(theData.itsExclusions, theExclusion, theKnown ? kNoID : theData.newExclusionId());
	return 0;
}

// DeleteExcludeRange (0x6054). Payload: exclusion ID, save comment. No reply body.
un16 deleteExcludeRange(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	eraseById(ioRequest.itsData.itsDHCP.itsExclusions, theId);
	return 0;
}

std::vector<sxReservation> getReservations(qvNetReader& inReader)
{
	std::vector<sxReservation> theReservations(sxWire::getCount(inReader, sxDHCPWire::kMinReservationSize));
	for (sxReservation& theReservation : theReservations)
		theReservation = sxDHCPWire::getReservation(inReader);
	return theReservations;
}

// CreateReservation (0x6055). Payload: reservations (counted), save comment. Each is kept under
// a new ID in the scope it names. Reply: the new IDs in payload order (counted).
un16 createReservation(sxRequest& ioRequest)
{
	std::vector<sxReservation> theReservations = getReservations(ioRequest.itsReader);
	ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	std::vector<un32> theIds;
	for (sxReservation& theReservation : theReservations)
	{
		theReservation.itsId = theData.newReservationId();
		theIds.push_back(theReservation.itsId);
		theData.itsReservations.push_back(std::move(theReservation));
	}
	sxDHCPWire::putIds(ioRequest.itsWriter, theIds);
	return 0;
}

// SaveReservation (0x6056). Payload: reservations (counted), save comment. Each replaces the
// record of the stored reservation with its ID (its options stay); an unknown ID changes
// nothing. No reply body.
un16 saveReservation(sxRequest& ioRequest)
{
	std::vector<sxReservation> theReservations = getReservations(ioRequest.itsReader);
	ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	for (sxReservation& theReservation : theReservations)
		if (sxReservation* const theStored = ioRequest.itsData.itsDHCP.findReservation(theReservation.itsId))
		{
			static_cast<sxOptionHolder&>(theReservation) = static_cast<const sxOptionHolder&>(*theStored);
			*theStored = std::move(theReservation);
		}
	return 0;
}

// DeleteReservation (0x6057). Payload: reservation IDs (counted), save comment. No reply body.
un16 deleteReservation(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	for (const un32 theId : theIds)
		eraseById(ioRequest.itsData.itsDHCP.itsReservations, theId);
	return 0;
}

// DeleteLease (0x605E). Payload: scope instance ID, the lease's address (16 bytes). The scope's
// leases of that address go. No reply body.
un16 deleteLease(sxRequest& ioRequest)
{
	const un32 theScopeId = ioRequest.itsReader.getUn32();
	const qvIPv6 theAddress = sxDHCPWire::getAddress(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<sxLease>& theLeases = ioRequest.itsData.itsDHCP.itsLeases;
	theLeases.erase(std::remove_if(theLeases.begin(), theLeases.end(),
	                               [&](const sxLease& inLease) {
		                               return inLease.itsScopeId == theScopeId && inLease.itsAddress == theAddress;
	                               }),
	                theLeases.end());
	return 0;
}

// ---- definitions and property values

// GetServerPropertiesInfo (0x6042). Payload: DHCP server ID. Reply: the server's property
// definitions (counted; none for an unknown server).
un16 getServerPropertiesInfo(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxDHCPServer* const theServer = ioRequest.itsData.itsDHCP.findServer(theId);
	sxDHCPWire::putFieldDefs(ioRequest.itsWriter, theServer ? theServer->itsPropertyDefinitions : noDefinitions());
	return 0;
}

// GetScopePropertiesInfo (0x6045). Payload: kind (1 a DHCP server, 2 a scope instance), ID.
// Reply: the scope property definitions of the server, or of the scope's server (counted; none
// for an unknown object or kind).
un16 getScopePropertiesInfo(sxRequest& ioRequest)
{
	const un32 theKind = ioRequest.itsReader.getUn32();
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	const sxDHCPServer* theServer = nullptr;
	if (theKind == 1)
		theServer = theData.findServer(theId);
	else if (const sxScope* const theScope = theKind == 2 ? theData.findScope(theId) : nullptr)
		theServer = theData.findServer(theScope->itsServerId);
	sxDHCPWire::putFieldDefs(ioRequest.itsWriter, theServer ? theServer->itsScopePropertyDefinitions : noDefinitions());
	return 0;
}

// GetOptionsInfo (0x6058). Payload: DHCP server ID, two flags (u8, journalled). Reply: the
// server's option definitions (counted; none for an unknown server).
un16 getOptionsInfo(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const un8 theFirst = ioRequest.itsReader.getUn8();
	const un8 theSecond = ioRequest.itsReader.getUn8();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "flags=" + std::to_string(theFirst) + "," + std::to_string(theSecond);
	const sxDHCPServer* const theServer = ioRequest.itsData.itsDHCP.findServer(theId);
	sxDHCPWire::putFieldDefs(ioRequest.itsWriter, theServer ? theServer->itsOptionDefinitions : noDefinitions());
	return 0;
}

// The property values of the servers or scopes named, by ID; unknown IDs are left out.
template <typename Find>
sxValueMap propertiesOf(const std::vector<un32>& inIds, Find inFind)
{
	sxValueMap theMap;
	for (const un32 theId : inIds)
		if (const auto* const theObject = inFind(theId))
			theMap.emplace(theId, theObject->itsProperties);
	return theMap;
}

// GetServerProperties (0x6043). Payload: DHCP server IDs (counted). Reply: the value map of their
// properties.
un16 getServerProperties(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	sxDHCPWire::putValueMap(ioRequest.itsWriter,
	                        propertiesOf(theIds, [&theData](un32 inId) { return theData.findServer(inId); }));
	return 0;
}

// GetScopeProperties (0x6046). Payload: scope instance IDs (counted). Reply: the value map of
// their properties, the values of kNameProperty and kDescriptionProperty being the scope's name
// and description; where its server's scope property definitions have one of these two and the
// scope's properties do not, it comes first (flag 0). Unknown IDs are left out.
un16 getScopeProperties(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	sxValueMap theMap;
	for (const un32 theId : theIds)
	{
		const sxScope* const theScope = theData.findScope(theId);
		if (!theScope)
			continue;
		const auto theHas = [](const auto& inList, const char* inId) {
			return std::any_of(inList.begin(), inList.end(), [inId](const auto& inEntry) { return inEntry.itsId == inId; });
		};
		sxFieldValues theValues;
		if (const sxDHCPServer* const theServer = theData.findServer(theScope->itsServerId))
			for (const char* const theProperty : {kNameProperty, kDescriptionProperty})
				if (theHas(theServer->itsScopePropertyDefinitions, theProperty) &&
				    !theHas(theScope->itsProperties, theProperty))
					theValues.push_back({theProperty, std::string(), false});
		theValues.insert(theValues.end(), theScope->itsProperties.begin(), theScope->itsProperties.end());
		for (sxFieldValue& theValue : theValues)
			if (theValue.itsId == kNameProperty)
				theValue.itsValue = theScope->itsName;
			else if (theValue.itsId == kDescriptionProperty)
				theValue.itsValue = theScope->itsDescription;
		theMap.emplace(theId, std::move(theValues));
	}
	sxDHCPWire::putValueMap(ioRequest.itsWriter, theMap);
	return 0;
}

// SetServerProperties (0x6044). Payload: definitions (counted), the values to store (value map),
// the values as loaded (value map), save comment. The first map's lists replace the properties of
// the servers it names, each change in the object log with the save comment. Reply: whether a reload is wanted (u8): set when a server named has its
// fixture's propertiesReload.
un16 setServerProperties(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	sxDHCPWire::getFieldDefs(theReader);
	sxValueMap theValues = sxDHCPWire::getValueMap(theReader);
	sxDHCPWire::getValueMap(theReader);
	const std::string theComment = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	bool theReload = false;
	for (auto& [theId, theList] : theValues)
		if (sxDHCPServer* const theServer = ioRequest.itsData.itsDHCP.findServer(theId))
		{
			logChange(ioRequest, kObjectTypeDHCPServer, theId, theComment, "set properties");
			theServer->itsProperties = std::move(theList);
			theReload = theReload || theServer->itsPropertiesReload;
		}
	sxWire::putFlag(ioRequest.itsWriter, theReload);
	return 0;
}

// SetScopeProperties (0x6047). Payload: the values to store (value map), the values as loaded
// (value map), save comment. The first map's lists replace the properties of the scopes it
// names, the values of kNameProperty and kDescriptionProperty becoming the scope's name and
// description (a list without one keeps that text); each change in the object log with the
// save comment. Reply: a flag (u8), always 0.
un16 setScopeProperties(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	sxValueMap theValues = sxDHCPWire::getValueMap(theReader);
	sxDHCPWire::getValueMap(theReader);
	const std::string theComment = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	for (auto& [theId, theList] : theValues)
		if (sxScope* const theScope = ioRequest.itsData.itsDHCP.findScope(theId))
		{
			logChange(ioRequest, kObjectTypeDHCPScope, theId, theComment, "set properties");
			for (sxFieldValue& theValue : theList)
				if (theValue.itsId == kNameProperty)
					theScope->itsName = std::move(theValue.itsValue);
				else if (theValue.itsId == kDescriptionProperty)
					theScope->itsDescription = std::move(theValue.itsValue);
			theScope->itsProperties = std::move(theList);
			for (sxFieldValue& theValue : theScope->itsProperties)
				if (theValue.itsId == kNameProperty || theValue.itsId == kDescriptionProperty)
					theValue.itsValue.clear();
		}
	sxWire::putFlag(ioRequest.itsWriter, false);
	return 0;
}

// ---- options

// GetOptions (0x6059). Payload: object type (3 server, 7 scope, 9 reservation), object IDs
// (counted), a flag (u8, journalled), policy name (journalled whether given; the object's own
// options are answered). Reply: the objects' option tags as (ID, tag) pairs (counted), then the
// value map of their options; unknown objects are left out of both.
un16 getOptions(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theType = theReader.getUn32();
	const std::vector<un32> theIds = sxDHCPWire::getIds(theReader);
	const un8 theFlag = theReader.getUn8();
	const std::string thePolicy = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "flag=" + std::to_string(theFlag) + (thePolicy.empty() ? "" : " policy");
	std::map<un32, un32> theTags;
	sxValueMap theValues;
	for (const un32 theId : theIds)
		if (const sxOptionHolder* const theHolder = ioRequest.itsData.itsDHCP.findOptionHolder(theType, theId))
		{
			theTags.emplace(theId, theHolder->itsOptionsTag);
			theValues.emplace(theId, theHolder->itsOptions);
		}
	qvNetWriter& theWriter = ioRequest.itsWriter;
	theWriter.putUn32(static_cast<un32>(theTags.size()));
	for (const auto& [theId, theTag] : theTags)
	{
		theWriter.putUn32(theId);
		theWriter.putUn32(theTag);
	}
	sxDHCPWire::putValueMap(theWriter, theValues);
	return 0;
}

// SetOptions (0x605A). Payload: object type, (ID, tag) pairs (counted), definitions (counted), the
// values to store (value map), a second value map, save comment, a text. The objects of that
// type named by the pairs take their tags (of a key given twice, the first), those named by
// the first map their options, each in the object log with the save comment. No reply body.
un16 setOptions(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theType = theReader.getUn32();
	const un32 thePairCount = sxWire::getCount(theReader, 8);
	std::map<un32, un32> theTags;
	for (un32 i = 0; i < thePairCount; ++i)
	{
		const un32 theId = theReader.getUn32();
		theTags.emplace(theId, theReader.getUn32());
	}
	sxDHCPWire::getFieldDefs(theReader);
	sxValueMap theValues = sxDHCPWire::getValueMap(theReader);
	sxDHCPWire::getValueMap(theReader);
	const std::string theComment = theReader.getConstStrPtr();
	theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	for (const auto& [theId, theTag] : theTags)
		if (sxOptionHolder* const theHolder = theData.findOptionHolder(theType, theId))
			theHolder->itsOptionsTag = theTag;
	for (auto& [theId, theList] : theValues)
		if (sxOptionHolder* const theHolder = theData.findOptionHolder(theType, theId))
		{
			logChange(ioRequest, theType, theId, theComment, "set options");
			theHolder->itsOptions = std::move(theList);
		}
	return 0;
}

struct SingleOptionTarget
{
	un32 itsOption = 0;
	std::vector<un32> itsServers;
	std::vector<un32> itsScopes;
	std::vector<un32> itsReservations;
};

SingleOptionTarget getSingleOptionTarget(qvNetReader& inReader)
{
	SingleOptionTarget theTarget;
	theTarget.itsOption = inReader.getUn32();
	theTarget.itsServers = sxDHCPWire::getIds(inReader);
	theTarget.itsScopes = sxDHCPWire::getIds(inReader);
	theTarget.itsReservations = sxDHCPWire::getIds(inReader);
	return theTarget;
}

// GetSingleOption (0x6060). Payload: option number, DHCP server IDs, scope instance IDs and
// reservation IDs (three parallel counted lists), a byte list (counted). Reply: the values of
// that option (counted), of each position's object in turn (its reservation where one is named,
// else its scope, else its server); unknown objects and unset options add none.
un16 getSingleOption(sxRequest& ioRequest)
{
	const SingleOptionTarget theTarget = getSingleOptionTarget(ioRequest.itsReader);
	skipByteList(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxFieldValues theValues;
	const size_t theCount = longest(theTarget.itsServers, theTarget.itsScopes, theTarget.itsReservations);
	for (size_t i = 0; i < theCount; ++i)
	{
		const sxOptionHolder* const theHolder = singleOptionHolder(
		    ioRequest.itsData.itsDHCP, theTarget.itsServers, theTarget.itsScopes, theTarget.itsReservations, i);
		if (!theHolder)
			continue;
		const auto theOption = theHolder->itsSingleOptions.find(theTarget.itsOption);
		if (theOption != theHolder->itsSingleOptions.end())
			theValues.insert(theValues.end(), theOption->second.begin(), theOption->second.end());
	}
	sxDHCPWire::putFieldValues(ioRequest.itsWriter, theValues);
	return 0;
}

// SetSingleOption (0x6061). Payload: option number, the three parallel ID lists, values
// (counted), save comment, a byte list (counted). An expected payload names the option number as
// "option" and the values' texts as "value". Each position's object (as for GetSingleOption) takes
// the values as that option's, in the object log with the save comment. No reply body.
un16 setSingleOption(sxRequest& ioRequest)
{
	const SingleOptionTarget theTarget = getSingleOptionTarget(ioRequest.itsReader);
	const sxFieldValues theValues = sxDHCPWire::getFieldValues(ioRequest.itsReader);
	const std::string theComment = ioRequest.itsReader.getConstStrPtr();
	skipByteList(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::string theValueTexts;
	for (size_t i = 0; i < theValues.size(); ++i)
		theValueTexts += (i == 0 ? "" : ",") + theValues[i].itsValue;
	if (const un16 theCheck =
	        ioRequest.checkPayload({{"option", std::to_string(theTarget.itsOption)}, {"value", theValueTexts}}))
		return theCheck;
	const size_t theCount = longest(theTarget.itsServers, theTarget.itsScopes, theTarget.itsReservations);
	for (size_t i = 0; i < theCount; ++i)
		if (sxOptionHolder* const theHolder = singleOptionHolder(ioRequest.itsData.itsDHCP, theTarget.itsServers,
		                                                         theTarget.itsScopes, theTarget.itsReservations, i))
		{
			theHolder->itsSingleOptions[theTarget.itsOption] = theValues;
			const auto theAt = [i](const std::vector<un32>& inIds) { return i < inIds.size() ? inIds[i] : kNoID; };
			if (theAt(theTarget.itsReservations) != kNoID)
				logChange(ioRequest, kObjectTypeDHCPReservation, theAt(theTarget.itsReservations), theComment,
				          "set option");
			else if (theAt(theTarget.itsScopes) != kNoID)
				logChange(ioRequest, kObjectTypeDHCPScope, theAt(theTarget.itsScopes), theComment, "set option");
			else
				logChange(ioRequest, kObjectTypeDHCPServer, theAt(theTarget.itsServers), theComment, "set option");
		}
	return 0;
}

// ---- servers

// RestartServers (0x6063). Payload: DHCP server IDs (counted; their number journalled). No reply body.
un16 restartServers(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "servers=" + std::to_string(theIds.size());
	return 0;
}

// GetFailoverPeers (0x6068). Payload: DHCP server ID. Reply: the server's failover peers
// (counted; none for an unknown server).
un16 getFailoverPeers(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxDHCPServer* const theServer = ioRequest.itsData.itsDHCP.findServer(theId);
	const std::vector<sxFailoverPeer> theNone;
	const std::vector<sxFailoverPeer>& thePeers = theServer ? theServer->itsFailoverPeers : theNone;
	ioRequest.itsWriter.putUn32(static_cast<un32>(thePeers.size()));
	for (const sxFailoverPeer& thePeer : thePeers)
		sxDHCPWire::putFailoverPeer(ioRequest.itsWriter, thePeer);
	return 0;
}
}

namespace sxDHCPHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {0x2085, "vuzNOT_GetDHCPData", "GetDHCPData", sxAccess::reads, &getDHCPData},
	    {0x20E4, "vuzNOT_GetScopes", "GetScopes", sxAccess::reads, &getScopes},
	    {0x6042, "qdNOT_GetServerPropertiesInfo", "GetServerPropertiesInfo", sxAccess::reads, &getServerPropertiesInfo},
	    {0x6043, "qdNOT_GetServerProperties", "GetServerProperties", sxAccess::reads, &getServerProperties},
	    {0x6044, "qdNOT_SetServerProperties", "SetServerProperties", sxAccess::changes, &setServerProperties},
	    {0x6045, "qdNOT_GetScopePropertiesInfo", "GetScopePropertiesInfo", sxAccess::reads, &getScopePropertiesInfo},
	    {0x6046, "qdNOT_GetScopeProperties", "GetScopeProperties", sxAccess::reads, &getScopeProperties},
	    {0x6047, "qdNOT_SetScopeProperties", "SetScopeProperties", sxAccess::changes, &setScopeProperties},
	    {0x604D, "qdNOT_CreateScope", "CreateScope", sxAccess::changes, &createScope, nullptr,
	     "from,to,name,description,enabled,server,fields"},
	    {0x604F, "qdNOT_DeleteScopes", "DeleteScopes", sxAccess::changes, &deleteScopes},
	    {0x6050, "qdNOT_GetScopeContents", "GetScopeContents", sxAccess::reads, &getScopeContents},
	    {0x6051, "qdNOT_SaveAddressPool", "SaveAddressPool", sxAccess::changes, &saveAddressPool, nullptr, "failoverPeer,flags"},
	    {0x6052, "qdNOT_DeleteAddressPool", "DeleteAddressPool", sxAccess::changes, &deleteAddressPool},
	    {0x6053, "qdNOT_SaveExcludeRange", "SaveExcludeRange", sxAccess::changes, &saveExcludeRange},
	    {0x6054, "qdNOT_DeleteExcludeRange", "DeleteExcludeRange", sxAccess::changes, &deleteExcludeRange},
	    {0x6055, "qdNOT_CreateReservation", "CreateReservation", sxAccess::changes, &createReservation},
	    {0x6056, "qdNOT_SaveReservation", "SaveReservation", sxAccess::changes, &saveReservation},
	    {0x6057, "qdNOT_DeleteReservation", "DeleteReservation", sxAccess::changes, &deleteReservation},
	    {0x6058, "qdNOT_GetOptionsInfo", "GetOptionsInfo", sxAccess::reads, &getOptionsInfo},
	    {0x6059, "qdNOT_GetOptions", "GetOptions", sxAccess::reads, &getOptions},
	    {0x605A, "qdNOT_SetOptions", "SetOptions", sxAccess::changes, &setOptions},
	    {0x605E, "qdNOT_DeleteLease", "DeleteLease", sxAccess::changes, &deleteLease},
	    {0x6060, "qdNOT_GetSingleOption", "GetSingleOption", sxAccess::reads, &getSingleOption},
	    {0x6061, "qdNOT_SetSingleOption", "SetSingleOption", sxAccess::changes, &setSingleOption, nullptr, "option,value"},
	    {0x6062, "qdNOT_EnableScopes", "EnableScopes", sxAccess::changes, &enableScopes},
	    {0x6063, "qdNOT_RestartServer", "RestartServers", sxAccess::reads, &restartServers},
	    {0x6068, "qdNOT_GetFailoverPeers", "GetFailoverPeers", sxAccess::reads, &getFailoverPeers},
	};
	return sTypes;
}
}
