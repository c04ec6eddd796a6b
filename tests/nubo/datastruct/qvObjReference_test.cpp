/*
 * Checks how object references are written as text, read back from braced and REST style texts,
 * and looked up by type name. Most of the tests walk a table of inputs with expected outputs.
 * Reading hands its results back through a reference and a name, so the rows state both even where
 * reading fails. The type table is checked from number to name first and then from name back to
 * number, and the last test turns lists of IDs into references of one type.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "datastruct/qvObjReference.h"
#include "util/qvStringUtils.h"

namespace
{
// Takes the type as a plain number, so that a row can give it in the same form as the texts do,
// such as 4 for "{#4-#17}".
qvObjReference ref(int32 inType, un32 inID)
{
	return qvObjReference(static_cast<objectType>(inType), inID);
}
}

TEST(qvObjReference, TextForm)
{
	// A default reference holds the ID 0xFFFFFFFF but writes it as #0, so its text equals that of
	// ref(0, 0). With type 4 the same ID is written out in full as 4294967295.
	EXPECT_EQ(qvObjReference().asString(), "{#0-#0}");
	EXPECT_EQ(kInvalidReference.asString(), "{#0-#0}");
	EXPECT_EQ(ref(0, 0).asString(), "{#0-#0}");
	EXPECT_EQ(ref(0, 5).asString(), "{#0-#5}");
	EXPECT_EQ(ref(4, 0xFFFFFFFF).asString(), "{#4-#4294967295}");
	EXPECT_EQ(ref(25, 1).asString(), "{#25-#1}");
	EXPECT_EQ(qvObjReference().getType(), objectType_unknown);
	EXPECT_EQ(qvObjReference().getID(), 0xFFFFFFFFu);
}

TEST(qvObjReference, ReadsReferenceTexts)
{
	constexpr un32 kNoID = 0xFFFFFFFF;
	struct Case
	{
		const char* itsText;
		// False stands for malformed text. Such rows still expect type 0, no ID and an empty name,
		// because a failed read resets its outputs.
		bool itsResult;
		int32 itsType;
		un32 itsID;
		const char* itsName;
	};
	// The first hyphen divides type from object, so "my-zone.example." stays whole. After the
	// slash of a REST text, anything that is not a plain number is a name, less one leading tilde:
	// "~~x" gives "~x". If the part before the slash is no known type, reading still succeeds and
	// the whole text becomes the name, as with "41/17".
	const Case kCases[] = {
	    {"", true, 0, kNoID, ""},
	    // Braced forms: type by number or by name (any case), id by number or an object name.
	    {"{#4-#17}", true, 4, 17, ""},
	    {"{DNSZone-#17}", true, 4, 17, ""},
	    {"{dnszone-#17}", true, 4, 17, ""},
	    {"{DNSZone-a.b.}", true, 4, kNoID, "a.b."},
	    {"{DNSZone-my-zone.example.}", true, 4, kNoID, "my-zone.example."},
	    {"{#40-#4294967295}", true, 40, kNoID, ""},
	    {"{#8-}", true, 8, kNoID, ""},
	    {"{-#9}", true, 0, 9, ""},
	    {"{Unknown-#3}", true, 0, 3, ""},
	    {"{#41-#1}", false, 0, kNoID, ""},
	    {"{Zone-#1}", false, 0, kNoID, ""},
	    {"{#x-#1}", false, 0, kNoID, ""},
	    {"{#4-#x}", false, 0, kNoID, ""},
	    {"{#4-#4294967296}", false, 0, kNoID, ""},
	    {"{#4#17}", false, 0, kNoID, ""},
	    {"{#4-#17", false, 0, kNoID, ""},
	    {"{}", false, 0, kNoID, ""},
	    // REST forms: collection name (any case) or type number, then the id or a name.
	    {"DNSZones/17", true, 4, 17, ""},
	    {"dnszones/17", true, 4, 17, ""},
	    {"4/17", true, 4, 17, ""},
	    {"IPAMRecords/5", true, 8, 5, ""},
	    {"Policies/2", true, 38, 2, ""},
	    {"DNSZones/~a.b.", true, 4, kNoID, "a.b."},
	    {"DNSZones/a.b.", true, 4, kNoID, "a.b."},
	    {"DNSZones/~~x", true, 4, kNoID, "~x"},
	    {"DNSZones/17/extra", true, 4, kNoID, "17/extra"},
	    {"41/17", true, 0, kNoID, "41/17"},
	    {"Zones/17", true, 0, kNoID, "Zones/17"},
	    {"DNSZone/17", true, 0, kNoID, "DNSZone/17"},
	    {"a.b.example.", true, 0, kNoID, "a.b.example."},
	};
	for (const auto& theCase : kCases)
	{
		// Type 3 and the name "old" are expected by no row, so an output that the call leaves
		// untouched shows up as a failure.
		qvObjReference theReference = ref(3, 3);
		std::string theName = "old";
		EXPECT_EQ(qvObjReference::stringToObjectReference(theCase.itsText, theReference, theName), theCase.itsResult)
		    << theCase.itsText;
		EXPECT_EQ(theReference.getType(), theCase.itsType) << theCase.itsText;
		EXPECT_EQ(theReference.getID(), theCase.itsID) << theCase.itsText;
		EXPECT_EQ(theName, theCase.itsName) << theCase.itsText;

		// The text constructor takes only references by id that read without fault.
		const qvObjReference theConstructed{std::string(theCase.itsText)};
		// "{#8-}" carries no name and so gives type 8 without an ID. "DNSZones/a.b." reads well
		// too, but it names its object, so the constructor falls back to kInvalidReference.
		if (theCase.itsResult && std::string(theCase.itsName).empty())
			EXPECT_EQ(theConstructed, ref(theCase.itsType, theCase.itsID)) << theCase.itsText;
		else
			EXPECT_EQ(theConstructed, kInvalidReference) << theCase.itsText;
	}

	// Read directly, an empty type part keeps the type the reference had.
	qvObjReference theReference = ref(6, 1);
	std::string theName;
	// Type 6 survives here, whereas stringToObjectReference gave type 0 for the same text in the
	// table above.
	EXPECT_TRUE(qvObjReference::parseObjectReference("{-#9}", theReference, theName));
	EXPECT_EQ(theReference, ref(6, 9));
	// The REST form is refused at this level, although stringToObjectReference accepts the same
	// text.
	EXPECT_FALSE(qvObjReference::parseObjectReference("DNSZones/17", theReference, theName));
	// The written text reads back.
	EXPECT_EQ(qvObjReference(ref(27, 123456).asString()), ref(27, 123456));
}

TEST(qvObjReference, ObjectTypeTable)
{
	struct Case
	{
		int32 itsType;
		// The three spellings of a type are independent: type 8 is IPAddress by name, IPAMRecords
		// in REST and "IP Address" in its description.
		const char* itsName;
		const char* itsRest;
		const char* itsDescription;
		const char* itsPlural;
	};
	// The numbers 41 and -1 lie outside the table and must fall back to Unknown, just like the
	// unnamed row 15 inside it.
	const Case kCases[] = {
	    {0, "Unknown", "Unknown", "Unknown", "Unknown"},
	    {1, "Suite", "Suite", "Stellix", "Stellix"},
	    {4, "DNSZone", "DNSZones", "DNS Zone", "DNS Zones"},
	    {8, "IPAddress", "IPAMRecords", "IP Address", "IP Addresses"},
	    {15, "Unknown", "Unknown", "Unknown", "Unknown"},
	    {32, "ZoneReplicationGroup", "ZoneReplicationGroups", "Zone Replication Group", "Zone Replication Groups"},
	    {38, "Policy", "Policies", "Policy", "Policys"},
	    {40, "Service", "Services", "Service", "Services"},
	    {41, "Unknown", "Unknown", "Unknown", "Unknown"},
	    {-1, "Unknown", "Unknown", "Unknown", "Unknown"},
	};
	for (const auto& theCase : kCases)
	{
		const auto theType = static_cast<objectType>(theCase.itsType);
		EXPECT_EQ(qvObjReference::getObjectTypeName(theType), theCase.itsName) << theCase.itsType;
		EXPECT_EQ(qvObjReference::getRestTypeName(theType), theCase.itsRest) << theCase.itsType;
		EXPECT_EQ(qvObjReference::getObjectTypeDescription(theType, false), theCase.itsDescription)
		    << theCase.itsType;
		EXPECT_EQ(qvObjReference::getObjectTypeDescription(theType, true), theCase.itsPlural) << theCase.itsType;
		const qvObjReference theReference(theType, 1);
		EXPECT_EQ(theReference.typeName(), theCase.itsName);
		EXPECT_EQ(theReference.typeDescription(true), theCase.itsPlural);
	}

	// Every row's names lead back to it, except the unnamed row 15.
	for (int32 i = 1; i < kObjectTypeCount; ++i)
	{
		if (i == 15)
			continue;
		// Reset in each round, so that a match from the row before cannot pass for this one.
		objectType theFound = objectType_unknown;
		ASSERT_TRUE(qvObjReference::findObjectTypeName(kObjectType[i][0], theFound));
		EXPECT_EQ(theFound, i);
		// Changing the letter case of the stored name first shows that the lookup ignores case.
		ASSERT_TRUE(qvObjReference::findRestTypeName(qvStringUtils::uppercase(kObjectType[i][1]), theFound));
		EXPECT_EQ(theFound, i);
		ASSERT_TRUE(qvObjReference::findObjectTypeDescription(qvStringUtils::lowercase(kObjectType[i][2]), theFound));
		EXPECT_EQ(theFound, i);
	}
	// A failed lookup returns false and leaves its output alone, which is only visible when
	// starting from a type other than unknown. DNSZone is a type name, yet neither a REST name nor
	// a description.
	objectType theType = objectType_dnsView;
	EXPECT_FALSE(qvObjReference::findObjectTypeName("Zone", theType));
	EXPECT_FALSE(qvObjReference::findRestTypeName("DNSZone", theType));
	EXPECT_FALSE(qvObjReference::findObjectTypeDescription("DNSZone", theType));
	EXPECT_EQ(theType, objectType_dnsView);
	EXPECT_TRUE(qvObjReference::findObjectTypeName("unknown", theType));
	EXPECT_EQ(theType, objectType_unknown);
	// The type is returned directly, so an unrecognised text gives the same result as "unknown"
	// would. Callers that must tell the two apart need the finders above.
	EXPECT_EQ(qvObjReference::stringToObjectType("dhcpscope"), objectType_dhcpScope);
	EXPECT_EQ(qvObjReference::stringToObjectType("nothing"), objectType_unknown);

	// The name lists: 40 names (row 15 absent, "Unknown" once), sorted without regard to case.
	for (const auto& theNames : {qvObjReference::getObjectTypeNames(), qvObjReference::getRestTypeNames(),
	                             qvObjReference::getObjectTypeDescriptions()})
	{
		// Types 0 to 40 make 41 rows, and leaving out row 15 gives 40.
		EXPECT_EQ(theNames.size(), 40u);
		EXPECT_EQ(std::count(theNames.begin(), theNames.end(), "Unknown"), 1);
		EXPECT_TRUE(std::is_sorted(theNames.begin(), theNames.end(), qvStringUtils::lowercase_compare()));
	}
	const auto theNames = qvObjReference::getObjectTypeNames();
	EXPECT_EQ(theNames.front(), "AddressSpace");
	EXPECT_EQ(theNames.back(), "ZoneReplicationGroup");
}

TEST(qvObjReference, ReferencesFromIDs)
{
	// The old entry must disappear, as the call replaces the list instead of adding to it. Order
	// and repeated IDs are kept, so 5, 7, 5 gives three references.
	std::vector<qvObjReference> theReferences = {ref(1, 1)};
	qvObjReference::fromObjIDVector(objectType_range, {5, 7, 5}, theReferences);
	ASSERT_EQ(theReferences.size(), 3u);
	EXPECT_EQ(theReferences[0], ref(6, 5));
	EXPECT_EQ(theReferences[1], ref(6, 7));
	EXPECT_EQ(theReferences[2], ref(6, 5));
	qvObjReference::fromObjIDVector(objectType_range, {}, theReferences);
	EXPECT_TRUE(theReferences.empty());
}
