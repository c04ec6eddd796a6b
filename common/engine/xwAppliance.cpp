/*
 * Reads an appliance from the XML of a command answer, judges whether it can be reached, and
 * writes it back as XML. The reading constructor checks the identity first, then the address, and
 * turns the type and status texts into numbers through the two static lookups. isAccessible() then
 * combines the state with the initialization flag. The writer puts out only reference, name and
 * address, so the type, servers and state don't survive a round trip.
 */
#include "engine/xwAppliance.h"

#include <tinyxml.h>

#include "datastruct/qvObjReference.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLUtil.h"
#include "util/qvXMLWriter.h"

namespace
{
// The position of a text is its applianceState value, so "Updating" at index 4 is state_updating.
// A new state needs its text at the matching place and a higher kLastState, which bounds both
// lookups.
const char* const kStateTexts[] = {"Unknown", "OK", "Unreachable", "Out of date", "Updating", "Uninitialized", "Down"};
constexpr un32 kLastState = 6;

bool equalNoCase(const std::string& inA, const char* inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB, false) == 0;
}
}

xwAppliance::xwAppliance() = default;

xwAppliance::xwAppliance(un32 inID, const std::string& inName, const qvIPv6& inAddress)
    : itsID(inID), itsName(inName), itsAddress(inAddress)
{
}

xwAppliance::xwAppliance(const TiXmlElement* inElement)
{
	const std::optional<std::string> theRef = qvXMLUtil::findString(*inElement, "ref");
	const std::optional<std::string> theName = qvXMLUtil::findString(*inElement, "name");
	if (!theRef || !theName)
		throw qvException(2049, "Missing required field in XML node for appliance");
	// The name is stored before the other checks, because their error messages quote it.
	itsName = *theName;
	const qvObjReference theReference(*theRef);
	if (theReference.getType() != objectType_appliance || theReference.getID() == qvObjReference::kUndefinedID)
		throw qvException(2049, "Object reference of appliance \"$a\" is invalid", 'a', itsName);
	itsID = theReference.getID();
	const std::optional<std::string> theAddress = qvXMLUtil::findString(*inElement, "address");
	if (theAddress)
	{
		// A missing address is accepted and leaves the member at its default, while one that is
		// present must parse and be legal, or the whole appliance is rejected.
		qvIPv6 theParsed;
		if (!theParsed.set(*theAddress) || !theParsed.isLegal())
			throw qvException(2049, "IP address of appliance \"$a\" is invalid", 'a', itsName);
		itsAddress = theParsed;
	}
	itsDNSServerID = kNoObjectID;
	itsDHCPServerID = kNoObjectID;
	if (const TiXmlElement* const theServers = inElement->FirstChildElement("servers"))
		for (const TiXmlElement* theChild = theServers->FirstChildElement(); theChild;
		     theChild = theChild->NextSiblingElement())
		{
			// Children with another element name are skipped. If two references name servers of
			// the same kind, the later one wins.
			if (!equalNoCase(theChild->ValueStr(), "ref"))
				continue;
			const qvObjReference theServer(qvXMLUtil::strValueDef(theChild, ""));
			if (theServer.getType() == objectType_dnsServer)
				itsDNSServerID = theServer.getID();
			else if (theServer.getType() == objectType_dhcpServer)
				itsDHCPServerID = theServer.getID();
		}
	itsType = getApplianceTypeFromString(qvXMLUtil::findString(*inElement, "type").value_or("Unknown"));
	// An answer without this element counts as initialized, so needsToBeInitialized() is true only
	// on an explicit false.
	itsServerInitialized = qvXMLUtil::boolValueDef(inElement->FirstChildElement("serverInitialized"), true);
	itsState = getApplianceStateFromString(qvXMLUtil::findString(*inElement, "status").value_or("Unknown"));
}

un32 xwAppliance::getApplianceTypeFromString(const std::string& inText)
{
	if (equalNoCase(inText, "DDI"))
		return type_ddi;
	if (equalNoCase(inText, "Caching"))
		return type_caching;
	qvAssert(equalNoCase(inText, "Unknown"));
	return type_unknown;
}

un32 xwAppliance::getApplianceStateFromString(const std::string& inText)
{
	for (un32 i = 0; i <= kLastState; ++i)
		if (equalNoCase(inText, kStateTexts[i]))
			return i;
	qvAssert(false);
	return state_unknown;
}

std::string xwAppliance::getStateAsString() const
{
	qvAssert(itsState <= kLastState);
	// The bound is tested again so that a number outside the table yields the empty text instead
	// of reading past its end.
	return itsState <= kLastState ? kStateTexts[itsState] : "";
}

bool xwAppliance::isAccessible() const
{
	// An unknown state and "Down" count as accessible too; unreachable, out of date, updating and
	// uninitialized don't.
	return itsServerInitialized && (itsState == state_unknown || itsState == state_ok || itsState == state_down);
}

qvXMLWriter& operator<<(qvXMLWriter& ioWriter, const xwAppliance& inAppliance)
{
	ioWriter.doWriteStartElement("appliance");
	ioWriter.writeElementString("ref", qvObjReference(objectType_appliance, inAppliance.itsID).asString().c_str());
	ioWriter.writeElementString("name", inAppliance.itsName.c_str());
	// An address that is not legal is left out, which the reading constructor takes as no address.
	if (inAppliance.itsAddress.isLegal())
		ioWriter.writeElementString("address", inAppliance.itsAddress.dottedFormat(true).c_str());
	ioWriter.doWriteEndElement();
	return ioWriter;
}
