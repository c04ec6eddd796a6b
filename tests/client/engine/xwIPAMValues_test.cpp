/*
 * Checks value types that need no filled DNS cache: address ranges with their equality and common
 * prefix, appliances read from and written to XML, and the sync flag of a replication group. Each
 * test builds its objects directly and compares fields or texts. The appliance tests go through
 * TinyXML in both directions, and faulty input must end in an exception with an exact message.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "engine/xwAppliance.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwZoneReplicationGroup.h"
#include "messages/qvException.h"
#include "util/qvXMLTinyWriter.h"

TEST(IPAMRange, DefaultRangeAndRootRanges)
{
	xwIPAMRange theRange(0);
	EXPECT_EQ(theRange.from, qvIPv6(10, 0, 0, 0));
	EXPECT_EQ(theRange.to, qvIPv6(10, 255, 255, 255));
	EXPECT_EQ(theRange.rangeId, kNoObjectID);
	EXPECT_EQ(theRange.value2, kNoObjectID);
	EXPECT_TRUE(theRange.itsTitle.empty());
	EXPECT_TRUE(theRange.isIPv4());
	theRange.updateTitle();
	EXPECT_FALSE(theRange.itsTitle.empty());

	// Both ends must match exactly: a range that stops one address short of the IPv4 space is not
	// a root range. The IPv4 space in mapped form and the full IPv6 space both count.
	EXPECT_FALSE(xwIPAMRange::isRootRange(qvIPv6("::ffff:0.0.0.0"), qvIPv6("::ffff:255.255.255.254")));
	EXPECT_TRUE(xwIPAMRange::isRootRange(qvIPv6("::ffff:0.0.0.0"), qvIPv6("::ffff:255.255.255.255")));
	EXPECT_TRUE(xwIPAMRange::isRootRange(qvIPv6("::"), qvIPv6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")));
}

TEST(IPAMRange, EqualityIgnoresBlocksCountersAndFlagSix)
{
	ipamRange theWire;
	theWire.rangeId = 12;
	theWire.from = qvIPv6(10, 1, 0, 0);
	theWire.to = qvIPv6(10, 1, 255, 255);
	const xwIPAMRange theRange(theWire, {{1, "x"}}, true, true, true, true, true, true, false, false);
	struct equalCase
	{
		const char* itsName;
		void (*itsChange)(xwIPAMRange&);
		bool itsEqual;
	};
	// Each row changes one thing. The lambdas capture nothing, which lets them convert to the
	// plain function pointer in the struct. The flag names count from 1 and the array from 0, so
	// access flag 6 is element 5.
	const equalCase theCases[] = {
	    {"access flag 6", [](xwIPAMRange& r) { r.itsAccessFlags[5] = false; }, true},
	    {"address blocks", [](xwIPAMRange& r) { r.addressBlocks.resize(2); }, true},
	    {"counters", [](xwIPAMRange& r) { r.utilization1 = 7; r.utilization2 = 9; }, true},
	    {"first value", [](xwIPAMRange& r) { r.value1 = 3; }, true},
	    {"access flag 5", [](xwIPAMRange& r) { r.itsAccessFlags[4] = false; }, false},
	    {"custom-field text", [](xwIPAMRange& r) { r.itsCustomFields[0].value = "y"; }, false},
	    {"title", [](xwIPAMRange& r) { r.itsTitle += "x"; }, false},
	    {"locked", [](xwIPAMRange& r) { r.locked = true; }, false},
	    {"flag 9", [](xwIPAMRange& r) { r.itsFlag9 = false; }, false},
	};
	for (const equalCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// A fresh copy for each row, so that an earlier change cannot make a later comparison
		// fail.
		xwIPAMRange theOther(theRange);
		theCase.itsChange(theOther);
		EXPECT_EQ(theOther == theRange, theCase.itsEqual);
		EXPECT_EQ(theOther != theRange, !theCase.itsEqual);
	}
}

TEST(IPAMRange, CommonPrefix)
{
	const std::tuple<const char*, const char*, const char*> theCases[] = {
	    {"10.0.0.0", "10.0.255.255", "10.0."},
	    {"2001:db8::1", "2001:db8::ffff", "2001:db8::"},
	    {"10.1.2.3", "10.1.2.3", "10.1.2."},
	    {"10.0.0.0", "192.168.0.0", ""},
	};
	for (const auto& [theFrom, theTo, theExpected] : theCases)
	{
		SCOPED_TRACE(theFrom);
		// Text without a colon is dotted IPv4 and gets the ::ffff: prefix, so that it is parsed as
		// a mapped address.
		const qvIPv6 theFirst = std::string(theFrom).find(':') == std::string::npos
		                            ? qvIPv6(std::string("::ffff:") + theFrom)
		                            : qvIPv6(theFrom);
		const qvIPv6 theLast = std::string(theTo).find(':') == std::string::npos ? qvIPv6(std::string("::ffff:") + theTo)
		                                                                         : qvIPv6(theTo);
		EXPECT_EQ(xwIPAMRange::getCommonPrefix(theFirst, theLast), theExpected);
	}
}

namespace
{
// The document lives only as long as this call, so the returned appliance must not depend on its
// nodes.
xwAppliance readAppliance(const std::string& inXML)
{
	TiXmlDocument theDocument;
	theDocument.Parse(inXML.c_str());
	return xwAppliance(theDocument.RootElement());
}
}

TEST(Appliance, XMLReader)
{
	// A reference holds an object type and an ID, so {#27-#4} is appliance 4. Among the servers,
	// type 2 fills the DNS ID and type 3 the DHCP ID. A later entry of the same type replaces the
	// earlier one, which is why 13 and not 11 remains, and the tag REF is read like ref.
	const xwAppliance theAppliance = readAppliance(
	    "<appliance><ref>{#27-#4}</ref><name>edge</name><address>10.0.0.9</address><type>ddi</type>"
	    "<servers><ref>{#2-#11}</ref><REF>{#3-#12}</REF><ref>{#2-#13}</ref></servers>"
	    "<status>down</status></appliance>");
	EXPECT_EQ(theAppliance.itsID, 4u);
	EXPECT_EQ(theAppliance.itsName, "edge");
	EXPECT_EQ(theAppliance.itsAddress, qvIPv6(10, 0, 0, 9));
	EXPECT_EQ(theAppliance.itsType, 1u);
	EXPECT_EQ(theAppliance.itsDNSServerID, 13u);
	EXPECT_EQ(theAppliance.itsDHCPServerID, 12u);
	EXPECT_TRUE(theAppliance.itsServerInitialized);
	EXPECT_EQ(theAppliance.itsState, 6u);
	EXPECT_EQ(theAppliance.getStateAsString(), "Down");
	EXPECT_TRUE(theAppliance.isAccessible());
	EXPECT_FALSE(readAppliance("<appliance><ref>{#27-#4}</ref><name>e</name><status>Updating</status></appliance>")
	                 .isAccessible());
	EXPECT_TRUE(readAppliance("<appliance><ref>{#27-#4}</ref><name>e</name><serverInitialized>0</serverInitialized>"
	                          "</appliance>")
	                .needsToBeInitialized());

	const std::pair<const char*, const char*> theFaults[] = {
	    {"<appliance><name>e</name></appliance>", "Missing required field in XML node for appliance"},
	    {"<appliance><ref>{#2-#4}</ref><name>e</name></appliance>", "Object reference of appliance \"e\" is invalid"},
	    {"<appliance><ref>{#27-#4}</ref><name>e</name><address>10.0.0.300</address></appliance>",
	     "IP address of appliance \"e\" is invalid"},
	};
	for (const auto& [theXML, theMessage] : theFaults)
	{
		SCOPED_TRACE(theXML);
		try
		{
			readAppliance(theXML);
			// Without this, a reader that accepted the faulty XML would let the row pass
			// unnoticed.
			ADD_FAILURE() << "no exception";
		}
		catch (const qvException& theException)
		{
			EXPECT_EQ(theException.code(), 2049);
			EXPECT_EQ(std::string(theException.what()), std::string(theMessage) + ".");
		}
	}
}

TEST(Appliance, XMLWriter)
{
	xwAppliance theAppliance(4, "edge", qvIPv6(10, 0, 0, 9));
	TiXmlDocument theDocument;
	{
		// The inner block ends the writer's life before the document is printed.
		qvXMLTinyWriter theWriter(theDocument);
		theWriter << theAppliance;
	}
	TiXmlPrinter thePrinter;
	// Stream printing leaves out line breaks and indentation, so the output can be compared as one
	// exact string.
	thePrinter.SetStreamPrinting();
	theDocument.Accept(&thePrinter);
	EXPECT_EQ(std::string(thePrinter.CStr()),
	          "<appliance><ref>{#27-#4}</ref><name>edge</name><address>10.0.0.9</address></appliance>");
	EXPECT_EQ(xwAppliance::getApplianceTypeFromString("CACHING"), 2u);
}

TEST(ZoneReplicationGroup, InSyncFlagIsSetByAMemberInSync)
{
	xwZoneReplicationGroup theGroup("g", qvObjReference(objectType_zoneReplicationGroup, 3));
	theGroup.addZone({10, false, true});
	EXPECT_FALSE(theGroup.itsInSync);
	// Zone 11 sets the flag through its second value, and zone 12, added after it, does not clear
	// it again. The third value of zone 10 had no effect on the flag.
	theGroup.addZones({{11, true, false}, {12, false, false}});
	EXPECT_TRUE(theGroup.itsInSync);
	EXPECT_EQ(theGroup.itsMembers.size(), 3u);
}
