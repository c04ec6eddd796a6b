/*
 * Turns the DHCP records into the byte stream of requests and replies and back. No field names or
 * tags are written, so meaning rests on order alone: where a record has both a put and a get
 * function, the two must handle the same fields in the same order and widths, and a change to one
 * needs the same change to the other. Lists of varying length are led by a 32-bit count, while
 * fixed-size arrays go without one. Larger records are built from the small helpers for addresses,
 * texts and flags.
 */
#include "sxDHCPWire.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxWire.h"

namespace
{
// Copies the text into a string of its own, so a filled record does not depend on the pointer the
// reader gave.
std::string wireText(qvNetReader& inReader)
{
	return inReader.getConstStrPtr();
}
}

namespace sxDHCPWire
{
// Writes the 16 address bytes as they are, with no family or length in front, so every address
// takes the same room in a record.
void putAddress(qvNetWriter& outWriter, const qvIPv6& inAddress)
{
	outWriter.putData(inAddress.getAddress(), 16);
}

qvIPv6 getAddress(qvNetReader& inReader)
{
	un8 theBytes[16];
	inReader.getData(theBytes, 16);
	return qvIPv6(theBytes);
}

std::vector<sxCustomFieldValue> getCustomFieldValues(qvNetReader& inReader)
{
	// The list gets its full size from the count first, then the loop fills the entries in place;
	// a count of 0 gives an empty list and reads nothing more.
	std::vector<sxCustomFieldValue> theValues(sxWire::getCount(inReader, kMinCustomFieldValueSize));
	for (sxCustomFieldValue& theValue : theValues)
	{
		theValue.itsField = inReader.getUn32();
		theValue.itsValue = wireText(inReader);
	}
	return theValues;
}

// The four unnamed texts are spread over the record: the first follows the addresses, the second
// the two numbers, and the last two the state. Access flags, custom fields, failover peers,
// definitions and option values are not part of it, so a reply that needs them has to add them
// itself.
void putServerInfo(qvNetWriter& outWriter, const sxDHCPServer& inServer)
{
	outWriter.putUn32(inServer.itsId);
	outWriter.putString(inServer.itsName);
	putAddress(outWriter, inServer.itsAddress);
	putAddress(outWriter, inServer.itsSecondAddress);
	outWriter.putString(inServer.itsTexts[0]);
	outWriter.putUn16(inServer.itsPort);
	outWriter.putUn32(inServer.itsServerType);
	outWriter.putUn32(inServer.itsServerSubType);
	outWriter.putUn32(inServer.itsNumbers[0]);
	outWriter.putUn32(inServer.itsNumbers[1]);
	outWriter.putString(inServer.itsTexts[1]);
	outWriter.putUn8(inServer.itsState);
	outWriter.putString(inServer.itsTexts[2]);
	outWriter.putString(inServer.itsTexts[3]);
	sxWire::putFlag(outWriter, inServer.itsFlag);
}

// The pool size and free count go out as stored and are not worked out from the pools here, so a
// pool change shows only once sxDHCPData::poolChanged has run for it.
void putScope(qvNetWriter& outWriter, const sxScope& inScope)
{
	putAddress(outWriter, inScope.itsFrom);
	putAddress(outWriter, inScope.itsTo);
	outWriter.putUn32(inScope.itsId);
	outWriter.putUn32(inScope.itsRangeId);
	outWriter.putUn32(inScope.itsServerId);
	putAddress(outWriter, inScope.itsServerAddress);
	outWriter.putString(inScope.itsName);
	outWriter.putString(inScope.itsDescription);
	outWriter.putUn32(inScope.itsEnabled);
	outWriter.putString(inScope.itsSuperscope);
	outWriter.putUn32(inScope.itsPoolSize);
	outWriter.putUn32(inScope.itsFreeAddresses);
	outWriter.putUn32(inScope.itsLastValue);
}

// Fills only what putScope writes. Access flags stay all true, and custom fields, properties and
// options stay empty, so putting the result in place of a stored scope would drop what that scope
// held of these.
sxScope getScope(qvNetReader& inReader)
{
	sxScope theScope;
	theScope.itsFrom = getAddress(inReader);
	theScope.itsTo = getAddress(inReader);
	theScope.itsId = inReader.getUn32();
	theScope.itsRangeId = inReader.getUn32();
	theScope.itsServerId = inReader.getUn32();
	theScope.itsServerAddress = getAddress(inReader);
	theScope.itsName = wireText(inReader);
	theScope.itsDescription = wireText(inReader);
	theScope.itsEnabled = inReader.getUn32();
	theScope.itsSuperscope = wireText(inReader);
	theScope.itsPoolSize = inReader.getUn32();
	theScope.itsFreeAddresses = inReader.getUn32();
	theScope.itsLastValue = inReader.getUn32();
	return theScope;
}

// Appends the nine access flags right after the plain scope record, without a count. They are the
// user's own set if the scope lists one, else the scope's general set. getScope does not read
// them, so it would stop in front of the first flag.
void putScopeWithAccess(qvNetWriter& outWriter, const sxScope& inScope, const std::string& inUser)
{
	putScope(outWriter, inScope);
	for (const bool theFlag : sxAccessOf(inScope.itsAccess, inScope.itsAccessByUser, inUser))
		sxWire::putFlag(outWriter, theFlag);
}

void putPool(qvNetWriter& outWriter, const sxPool& inPool)
{
	outWriter.putUn32(inPool.itsId);
	outWriter.putUn32(inPool.itsScopeId);
	putAddress(outWriter, inPool.itsStart);
	putAddress(outWriter, inPool.itsEnd);
	// Three texts in array order with no count; changing the array's size in sxPool would change
	// the record on both sides.
	for (const std::string& theText : inPool.itsTexts)
		outWriter.putString(theText);
}

sxPool getPool(qvNetReader& inReader)
{
	sxPool thePool;
	thePool.itsId = inReader.getUn32();
	thePool.itsScopeId = inReader.getUn32();
	thePool.itsStart = getAddress(inReader);
	thePool.itsEnd = getAddress(inReader);
	for (std::string& theText : thePool.itsTexts)
		theText = wireText(inReader);
	return thePool;
}

// A fixed record of 40 bytes: two IDs of 4 bytes and two addresses of 16.
void putExclusion(qvNetWriter& outWriter, const sxExclusion& inExclusion)
{
	outWriter.putUn32(inExclusion.itsId);
	outWriter.putUn32(inExclusion.itsScopeId);
	putAddress(outWriter, inExclusion.itsStart);
	putAddress(outWriter, inExclusion.itsEnd);
}

sxExclusion getExclusion(qvNetReader& inReader)
{
	sxExclusion theExclusion;
	theExclusion.itsId = inReader.getUn32();
	theExclusion.itsScopeId = inReader.getUn32();
	theExclusion.itsStart = getAddress(inReader);
	theExclusion.itsEnd = getAddress(inReader);
	return theExclusion;
}

// The address list sits in the middle of the record with its own count, so the place of the
// description and all after it depends on how many addresses there are. The option values of the
// reservation are not written.
void putReservation(qvNetWriter& outWriter, const sxReservation& inReservation)
{
	outWriter.putUn32(inReservation.itsId);
	outWriter.putUn32(inReservation.itsServerId);
	outWriter.putUn32(inReservation.itsScopeId);
	outWriter.putUn32(inReservation.itsNumber);
	outWriter.putString(inReservation.itsName);
	outWriter.putUn8(inReservation.itsClientIdType);
	outWriter.putString(inReservation.itsClientId);
	outWriter.putUn32(static_cast<un32>(inReservation.itsAddresses.size()));
	for (const qvIPv6& theAddress : inReservation.itsAddresses)
		putAddress(outWriter, theAddress);
	outWriter.putString(inReservation.itsDescription);
	outWriter.putString(inReservation.itsProtocol);
	outWriter.putString(inReservation.itsDDNSHostName);
	outWriter.putString(inReservation.itsFilename);
	outWriter.putString(inReservation.itsServerName);
	outWriter.putString(inReservation.itsNextServer);
}

sxReservation getReservation(qvNetReader& inReader)
{
	sxReservation theReservation;
	theReservation.itsId = inReader.getUn32();
	theReservation.itsServerId = inReader.getUn32();
	theReservation.itsScopeId = inReader.getUn32();
	theReservation.itsNumber = inReader.getUn32();
	theReservation.itsName = wireText(inReader);
	theReservation.itsClientIdType = inReader.getUn8();
	theReservation.itsClientId = wireText(inReader);
	// An address takes exactly 16 bytes, which is the entry size given with the count. The list
	// must be read to its end before the description can be.
	theReservation.itsAddresses.resize(sxWire::getCount(inReader, 16));
	for (qvIPv6& theAddress : theReservation.itsAddresses)
		theAddress = getAddress(inReader);
	theReservation.itsDescription = wireText(inReader);
	theReservation.itsProtocol = wireText(inReader);
	theReservation.itsDDNSHostName = wireText(inReader);
	theReservation.itsFilename = wireText(inReader);
	theReservation.itsServerName = wireText(inReader);
	theReservation.itsNextServer = wireText(inReader);
	return theReservation;
}

// The scope ID is left out, so the reader of a lease has to know from elsewhere which scope it
// belongs to.
void putLease(qvNetWriter& outWriter, const sxLease& inLease)
{
	putAddress(outWriter, inLease.itsAddress);
	for (const std::string& theText : inLease.itsTexts)
		outWriter.putString(theText);
	outWriter.putUn8(inLease.itsClientIdType);
	outWriter.putString(inLease.itsClientId);
}

void putFailoverPeer(qvNetWriter& outWriter, const sxFailoverPeer& inPeer)
{
	outWriter.putString(inPeer.itsName);
	sxWire::putFlag(outWriter, inPeer.itsRole);
	outWriter.putString(inPeer.itsAddress);
	outWriter.putUn16(inPeer.itsPort);
	outWriter.putString(inPeer.itsPeerAddress);
	outWriter.putUn16(inPeer.itsPeerPort);
	outWriter.putUn32(inPeer.itsValues[0]);
	outWriter.putUn32(inPeer.itsValues[1]);
	outWriter.putUn32(inPeer.itsValues[2]);
	// The fourth number is kept in 32 bits but travels in 16, so it must not exceed 65535; 65537
	// would go out as 1. The default of 128 fits.
	outWriter.putUn16(static_cast<un16>(inPeer.itsValues[3]));
	outWriter.putUn32(inPeer.itsValues[4]);
}

sxFailoverPeer getFailoverPeer(qvNetReader& inReader)
{
	sxFailoverPeer thePeer;
	thePeer.itsName = wireText(inReader);
	// Any byte other than 0 counts as true, here and for the other flags read in this way.
	thePeer.itsRole = inReader.getUn8() != 0;
	thePeer.itsAddress = wireText(inReader);
	thePeer.itsPort = inReader.getUn16();
	thePeer.itsPeerAddress = wireText(inReader);
	thePeer.itsPeerPort = inReader.getUn16();
	thePeer.itsValues[0] = inReader.getUn32();
	thePeer.itsValues[1] = inReader.getUn32();
	thePeer.itsValues[2] = inReader.getUn32();
	// Reads 16 bits to match the writer; reading 32 here would swallow half of the last number and
	// shift whatever follows.
	thePeer.itsValues[3] = inReader.getUn16();
	thePeer.itsValues[4] = inReader.getUn32();
	return thePeer;
}

// Each definition holds a counted picklist inside the counted list, so definitions differ in
// length and one can be passed over only by reading it through. An empty picklist still writes its
// count of 0.
void putFieldDefs(qvNetWriter& outWriter, const sxFieldDefs& inDefs)
{
	outWriter.putUn32(static_cast<un32>(inDefs.size()));
	for (const sxFieldDef& theDef : inDefs)
	{
		outWriter.putUn32(theDef.itsType);
		outWriter.putString(theDef.itsId);
		outWriter.putString(theDef.itsLabel);
		outWriter.putString(theDef.itsAuxText1);
		sxWire::putFlag(outWriter, theDef.itsAuxFlag);
		sxWire::putFlag(outWriter, theDef.itsMandatory);
		outWriter.putString(theDef.itsDefault);
		outWriter.putInt64(theDef.itsMinimum);
		outWriter.putInt64(theDef.itsMaximum);
		outWriter.putUn32(theDef.itsArrayMinimum);
		outWriter.putUn32(theDef.itsArrayMaximum);
		sxWire::putFlag(outWriter, theDef.itsTextOption);
		sxWire::putFlag(outWriter, theDef.itsRequireFQDN);
		outWriter.putString(theDef.itsAuxText2);
		outWriter.putUn32(static_cast<un32>(theDef.itsPicklist.size()));
		for (const std::string& theEntry : theDef.itsPicklist)
			outWriter.putString(theEntry);
	}
}

sxFieldDefs getFieldDefs(qvNetReader& inReader)
{
	sxFieldDefs theDefs(sxWire::getCount(inReader, kMinFieldDefSize));
	for (sxFieldDef& theDef : theDefs)
	{
		theDef.itsType = inReader.getUn32();
		theDef.itsId = wireText(inReader);
		theDef.itsLabel = wireText(inReader);
		theDef.itsAuxText1 = wireText(inReader);
		theDef.itsAuxFlag = inReader.getUn8() != 0;
		theDef.itsMandatory = inReader.getUn8() != 0;
		theDef.itsDefault = wireText(inReader);
		// The limits are signed 64-bit numbers, as the default maximum of 4294967295 does not fit
		// a signed 32-bit one.
		theDef.itsMinimum = inReader.getInt64();
		theDef.itsMaximum = inReader.getInt64();
		theDef.itsArrayMinimum = inReader.getUn32();
		theDef.itsArrayMaximum = inReader.getUn32();
		theDef.itsTextOption = inReader.getUn8() != 0;
		theDef.itsRequireFQDN = inReader.getUn8() != 0;
		theDef.itsAuxText2 = wireText(inReader);
		// The size given for a picklist entry is 1, as a text has no fixed length and even a very
		// short one is allowed.
		theDef.itsPicklist.resize(sxWire::getCount(inReader, 1));
		for (std::string& theEntry : theDef.itsPicklist)
			theEntry = wireText(inReader);
	}
	return theDefs;
}

void putFieldValue(qvNetWriter& outWriter, const sxFieldValue& inValue)
{
	outWriter.putString(inValue.itsId);
	outWriter.putString(inValue.itsValue);
	sxWire::putFlag(outWriter, inValue.itsFlag);
}

sxFieldValue getFieldValue(qvNetReader& inReader)
{
	sxFieldValue theValue;
	theValue.itsId = wireText(inReader);
	theValue.itsValue = wireText(inReader);
	theValue.itsFlag = inReader.getUn8() != 0;
	return theValue;
}

// The count leads the values in list order, so an empty list is just a 0 and still has to be
// written for the reader to stay in step.
void putFieldValues(qvNetWriter& outWriter, const sxFieldValues& inValues)
{
	outWriter.putUn32(static_cast<un32>(inValues.size()));
	for (const sxFieldValue& theValue : inValues)
		putFieldValue(outWriter, theValue);
}

sxFieldValues getFieldValues(qvNetReader& inReader)
{
	sxFieldValues theValues(sxWire::getCount(inReader, kMinFieldValueSize));
	for (sxFieldValue& theValue : theValues)
		theValue = getFieldValue(inReader);
	return theValues;
}

// Entries go out in ascending ID order, as the map keeps them. A map with no values for ID 3 and
// one value for ID 8 is written as 2, 3, 0, 8, 1 and then that value.
void putValueMap(qvNetWriter& outWriter, const sxValueMap& inMap)
{
	outWriter.putUn32(static_cast<un32>(inMap.size()));
	for (const auto& [theId, theValues] : inMap)
	{
		outWriter.putUn32(theId);
		putFieldValues(outWriter, theValues);
	}
}

sxValueMap getValueMap(qvNetReader& inReader)
{
	const un32 theCount = sxWire::getCount(inReader, kMinValueMapEntrySize);
	sxValueMap theMap;
	for (un32 i = 0; i < theCount; ++i)
	{
		// The ID is read in a statement of its own because C++ does not fix the order in which
		// call arguments are evaluated; with both reads inside emplace, the values could be taken
		// before the ID.
		const un32 theId = inReader.getUn32();
		// For a repeated ID the first list is kept, yet the later one is still read, so the reader
		// stays in step. IDs 5, 5 and 9 give a map of two entries.
		theMap.emplace(theId, getFieldValues(inReader));
	}
	return theMap;
}

// Keeps the order and any repeated IDs as they were sent; each ID takes 4 bytes.
std::vector<un32> getIds(qvNetReader& inReader)
{
	std::vector<un32> theIds(sxWire::getCount(inReader, 4));
	for (un32& theId : theIds)
		theId = inReader.getUn32();
	return theIds;
}

// The IDs 7 and 9 are written as 2, 7, 9, the form getIds reads.
void putIds(qvNetWriter& outWriter, const std::vector<un32>& inIds)
{
	outWriter.putUn32(static_cast<un32>(inIds.size()));
	for (const un32 theId : inIds)
		outWriter.putUn32(theId);
}
}
