// The DHCP option and property requests: definition lists, value maps by object, the map of u32
// pairs, and one option across servers, scopes and reservations.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "netrequests/qdNReqDeleteFilteredScopeOption.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqGetScopeProperties.h"
#include "netrequests/qdNReqGetScopePropertiesInfo.h"
#include "netrequests/qdNReqGetServerProperties.h"
#include "netrequests/qdNReqGetServerPropertiesInfo.h"
#include "netrequests/qdNReqGetSingleOption.h"
#include "netrequests/qdNReqReplaceFilteredScopeOption.h"
#include "netrequests/qdNReqSelectFilteredScopeOption.h"
#include "netrequests/qdNReqSetOptions.h"
#include "netrequests/qdNReqSetScopeProperties.h"
#include "netrequests/qdNReqSetServerProperties.h"
#include "netrequests/qdNReqSetSingleOption.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "client/dhcprequests/qdDHCPBytes.h"

using qdtest::valueBytes;
using qvtest::WireBytes;

namespace
{
// Two objects: 9 with one value, 3 with two; written in ascending key order.
const qdFieldValueMap kTwoObjects = {{9, {qvFieldValue("::51", "86400")}},
                                     {3, {qvFieldValue("::3", "10.0.0.1", true), qvFieldValue("::6", "10.0.0.2")}}};
// Written out by hand, not derived from kTwoObjects, so a change to one must be made in the other.
// Layout: u32 entry count, then for each entry its key, its value count and the values. The map
// literal names 9 first while these bytes put 3 first, which is how the payload comparisons below
// catch a wrong order.
const std::string kTwoObjectsBytes = WireBytes()
                                         .u32(2)
                                         .u32(3).u32(2).raw(valueBytes("::3", "10.0.0.1", true)).raw(valueBytes("::6", "10.0.0.2"))
                                         .u32(9).u32(1).raw(valueBytes("::51", "86400"));
}

// One list is handed to four requests in turn, so each step starts from what the last one left:
// "old", then two definitions, then none, then two again, then none after the refused reply.
TEST(qdOptionLists, DefinitionListsReplaceTheCallersList)
{
	// A full reply: u32 2 and two definitions. It is fed once as it stands and once with a surplus
	// byte behind it.
	const std::string theTwo =
	    WireBytes().u32(2).raw(qdtest::textDefBytes("::3", "Router")).raw(qdtest::textDefBytes("::6", "DNS"));
	// If the reply were appended, "old" would make the size 3 below and would still be at the
	// front.
	qvFieldDefList theDefs{qdtest::textDef("old", "Old")};

	qdNReqGetOptionsInfo theOptions(4, true, false, theDefs);
	// The two bools travel as one byte each in constructor order, so true, false gives 1, 0;
	// swapping them would show.
	EXPECT_EQ(qvtest::payloadOf(theOptions), WireBytes().u32(4).u8(1).u8(0).str());
	EXPECT_EQ(qvtest::feedReply(theOptions, theTwo), 0);
	ASSERT_EQ(theDefs.size(), 2u);
	EXPECT_EQ(theDefs.front(), qdtest::textDef("::3", "Router"));
	EXPECT_EQ(theDefs.back().getLabel(), "DNS");

	qdNReqGetServerPropertiesInfo theServer(4, theDefs);
	EXPECT_EQ(qvtest::payloadOf(theServer), WireBytes().u32(4).str());
	// The list still holds Router and DNS here, so only a clear done for a zero count can empty
	// it.
	EXPECT_EQ(qvtest::feedReply(theServer, WireBytes().u32(0)), 0);
	EXPECT_TRUE(theDefs.empty());

	// In place before the next request is constructed, because its kind check has to be caught
	// from the constructor on. Kind 2 leaves the count at 0.
	qvAssertionCapture theChecks;
	qdNReqGetScopePropertiesInfo theScope(2, 70, theDefs);
	EXPECT_EQ(qvtest::payloadOf(theScope), WireBytes().u32(2).u32(70).str());
	EXPECT_EQ(theChecks.count(), 0u);
	// A kind other than 1 or 2 is reported and still sent.
	qdNReqGetScopePropertiesInfo theOdd(3, 70, theDefs);
	// Asked before payloadOf runs, so the report must come from the constructor and not from
	// writing the payload.
	EXPECT_TRUE(theChecks.saw("(inType == 1) || (inType == 2)"));
	EXPECT_EQ(qvtest::payloadOf(theOdd), WireBytes().u32(3).u32(70).str());
	// The reply check reports under the DHCP requests' source, and the list is filled all the same.
	{
		qvtest::LogCapture theLog(6);
		// The surplus zero byte leaves count() one short of size() after both definitions are
		// read. The check reports this, yet feedReply still returns 0.
		EXPECT_EQ(qvtest::feedReply(theOdd, theTwo + std::string(1, '\0')), 0);
		EXPECT_TRUE(theLog.contains("File: common/netrequests/qdNetRequest, line: "));
	}
	EXPECT_EQ(theDefs.size(), 2u);
	EXPECT_TRUE(theChecks.saw("inReader.good() && (inReader.count() == inReader.size())"));
	// A count the reply cannot hold fails before anything is appended.
	EXPECT_THROW(qvtest::feedReply(theOdd, WireBytes().u32(0x01000000).raw(qdtest::textDefBytes("x", "X"))),
	             std::out_of_range);
	// The count 0x01000000 claims 16777216 definitions where the bytes hold one. The two entries
	// from the previous reply are gone too, so the list is cleared before the count is refused.
	EXPECT_TRUE(theDefs.empty());
}

// The same map goes through both get requests: it starts with keys 3 and 9, is emptied, takes keys
// 70 and 71, and is emptied again by the refused reply.
TEST(qdOptionLists, PropertyValueMapsAreReplacedAndAscendingOnTheWire)
{
	qdFieldValueMap theValues = kTwoObjects;
	qdNReqGetServerProperties theServers({4, 5}, theValues);
	EXPECT_EQ(qvtest::payloadOf(theServers), WireBytes().u32(2).u32(4).u32(5).str());
	EXPECT_EQ(qvtest::feedReply(theServers, WireBytes().u32(0)), 0);
	EXPECT_TRUE(theValues.empty()) << "emptied even when the reply holds no entries";

	qdNReqGetScopeProperties theScopes({70}, theValues);
	EXPECT_EQ(qvtest::payloadOf(theScopes), WireBytes().u32(1).u32(70).str());
	// A repeated key keeps its first list.
	EXPECT_EQ(qvtest::feedReply(theScopes, WireBytes()
	                                           .u32(3)
	                                           .u32(70).u32(1).raw(valueBytes("name", "first"))
	                                           .u32(71).u32(0)
	                                           .u32(70).u32(1).raw(valueBytes("name", "second"))),
	          0);
	// Three entries arrive but 70 comes twice, so two keys remain.
	ASSERT_EQ(theValues.size(), 2u);
	ASSERT_EQ(theValues[70].size(), 1u);
	EXPECT_EQ(theValues[70].front().getValue(), "first");
	// An entry with a value count of 0 still creates its key, so an object without values differs
	// from one that was not in the reply.
	EXPECT_TRUE(theValues[71].empty());
	// Entry count and value count are each held against what is left.
	EXPECT_THROW(qvtest::feedReply(theScopes, WireBytes().u32(1).u32(70).u32(0x7FFFFFFF).raw(valueBytes("a", "b"))),
	             std::out_of_range);
	// The entry count 1 fits the reply, the value count 0x7FFFFFFF does not. Key 70 is not left
	// behind with an empty or partial list, and the entries of the reply before are gone as well.
	EXPECT_TRUE(theValues.empty());

	const qvFieldDefList theDefs{qdtest::textDef("name", "Name")};
	// The empty third argument is still written, as a bare u32 0 between the map and the text;
	// dropping it would shift all that follows.
	qdNReqSetServerProperties theSetServer(theDefs, kTwoObjects, {}, "props");
	EXPECT_EQ(qvtest::payloadOf(theSetServer), WireBytes()
	                                               .u32(1).raw(qdtest::textDefBytes("name", "Name"))
	                                               .raw(kTwoObjectsBytes)
	                                               .u32(0)
	                                               .text("props")
	                                               .str());
	// The result is a single byte here, unlike the u32 results of the filtered scope option
	// requests.
	EXPECT_EQ(qvtest::feedReply(theSetServer, WireBytes().u8(1)), 0);
	EXPECT_EQ(theSetServer.getResult(), 1);

	// The scope form has no list between map and text, so its payload is one u32 shorter there
	// than the server form.
	qdNReqSetScopeProperties theSetScope({}, kTwoObjects, "scope");
	EXPECT_EQ(qvtest::payloadOf(theSetScope), WireBytes().u32(0).raw(kTwoObjectsBytes).text("scope").str());
	// Before a reply the result reads 0, so the 2 below can only come from the reply.
	EXPECT_EQ(theSetScope.getResult(), 0);
	EXPECT_EQ(qvtest::feedReply(theSetScope, WireBytes().u8(2)), 0);
	EXPECT_EQ(theSetScope.getResult(), 2);
	// An empty reply has no result byte to read, which throws instead of leaving the former result
	// standing unnoticed.
	EXPECT_THROW(qvtest::feedReply(theSetScope, ""), std::out_of_range);
}

// The reply carries two maps one after the other, first the u32 pairs and then the values by
// object, and each has its own count.
TEST(qdOptionLists, OptionsPerObjectWithTheirPairMap)
{
	// The pair 1, 1 does not occur in the reply, so it shows that the map is replaced and not
	// merged.
	qdNumberMap theNumbers{{1, 1}};
	qdFieldValueMap theValues = kTwoObjects;
	qdNReqGetOptions theGet(objectType_dhcpScope, {70, 71}, false, theNumbers, theValues, "guests");
	EXPECT_EQ(qvtest::payloadOf(theGet), WireBytes().u32(7).u32(2).u32(70).u32(71).u8(0).text("guests").str());
	// A repeated pair key keeps its first value.
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes()
	                                        .u32(3).u32(70).u32(5).u32(71).u32(6).u32(70).u32(9)
	                                        .u32(1).u32(70).u32(1).raw(valueBytes("::51", "3600"))),
	          0);
	// The pairs arrive as 70 to 5, 71 to 6, 70 to 9. The third meets an existing key and is
	// dropped, so 70 stays at 5.
	EXPECT_EQ(theNumbers, (qdNumberMap{{70, 5}, {71, 6}}));
	ASSERT_EQ(theValues.size(), 1u);
	EXPECT_EQ(theValues[70].front(), qvFieldValue("::51", "3600"));

	qvAssertionCapture theChecks;
	qdNReqGetOptions theNone(objectType_dhcpServer, {}, true, theNumbers, theValues, "");
	// An empty ID list is reported by the constructor but not refused: the payload still goes out
	// with a count of 0.
	EXPECT_TRUE(theChecks.saw("!inObjectIDs.empty()"));
	EXPECT_EQ(qvtest::payloadOf(theNone), WireBytes().u32(3).u32(0).u8(1).text("").str());
	// Two zero counts are a whole reply, and each one clears its own map.
	EXPECT_EQ(qvtest::feedReply(theNone, WireBytes().u32(0).u32(0)), 0);
	EXPECT_TRUE(theNumbers.empty());
	EXPECT_TRUE(theValues.empty());

	// Listed with 9 before 2, while the expected payload has 2, 20 ahead of 9, 90, so the
	// ascending order is tested for the pair map too.
	const qdNumberMap theSent{{9, 90}, {2, 20}};
	qdNReqSetOptions theSet(objectType_dhcpReservation, theSent, {qdtest::textDef("::51", "Lease")}, kTwoObjects, {},
	                        "opts", "");
	EXPECT_EQ(qvtest::payloadOf(theSet), WireBytes()
	                                         .u32(9)
	                                         .u32(2).u32(2).u32(20).u32(9).u32(90)
	                                         .u32(1).raw(qdtest::textDefBytes("::51", "Lease"))
	                                         .raw(kTwoObjectsBytes)
	                                         .u32(0)
	                                         .text("opts")
	                                         .text("")
	                                         .str());
}

// Both option requests can be built from single IDs or from lists. A single ID is written as a
// list of one, so both forms share one layout.
TEST(qdOptionLists, SingleOptionIDListsAndTheirServerBytes)
{
	qvFieldValueList theValues{qvFieldValue("kept", "1")};
	qdNReqGetSingleOption theOne(51, 4, 70, kNoObjectID, theValues);
	const std::string thePayload = qvtest::payloadOf(theOne);
	// kNoObjectID is sent as an ordinary list element with count 1, not as an empty list. The
	// server ID is 4 here as well as the trailing byte; the requests with servers 1, 2 and 3 below
	// show that this byte does not follow the ID.
	EXPECT_EQ(thePayload, WireBytes()
	                          .u32(51).u32(1).u32(4).u32(1).u32(70).u32(1).u32(kNoObjectID)
	                          .u32(1).u8(4)
	                          .str());
	// Compared with raw hex as well, so that the ending does not rest on the WireBytes helper
	// alone.
	EXPECT_EQ(thePayload.substr(thePayload.size() - 5), qvtest::fromHex("00000001 04"));
	// The values are appended.
	EXPECT_EQ(qvtest::feedReply(theOne, WireBytes().u32(1).raw(valueBytes("::51", "86400"))), 0);
	// "kept" is still in front: this request adds to the caller's list, while the definition list
	// requests replace it.
	ASSERT_EQ(theValues.size(), 2u);
	EXPECT_EQ(theValues.back(), qvFieldValue("::51", "86400"));

	qdNReqGetSingleOption theLists(81, {1, 2}, {70}, {}, theValues);
	// The empty reservation list is written as a count of 0, and two servers give the ending u32 2
	// with two bytes.
	EXPECT_EQ(qvtest::payloadOf(theLists),
	          WireBytes().u32(81).u32(2).u32(1).u32(2).u32(1).u32(70).u32(0).u32(2).u8(4).u8(4).str());

	// Three server IDs end the payload with u32 3 and three bytes 4, whatever the other lists hold.
	qdNReqSetSingleOption theSetLists(81, {1, 2, 3}, {70}, {kNoObjectID, 8}, {qvFieldValue("::81", "18")}, "ddns");
	EXPECT_EQ(qvtest::payloadOf(theSetLists), WireBytes()
	                                              .u32(81)
	                                              .u32(3).u32(1).u32(2).u32(3)
	                                              .u32(1).u32(70)
	                                              .u32(2).u32(kNoObjectID).u32(8)
	                                              .u32(1).raw(valueBytes("::81", "18"))
	                                              .text("ddns")
	                                              .u32(3).u8(4).u8(4).u8(4)
	                                              .str());
	// In the set requests the values and the text stand between the ID lists and the server bytes,
	// so the server bytes stay last in both kinds of request.
	qdNReqSetSingleOption theSetOne(51, 4, 70, kNoObjectID, qvFieldValue("::51", "3600"), "lease");
	EXPECT_EQ(qvtest::payloadOf(theSetOne), WireBytes()
	                                            .u32(51).u32(1).u32(4).u32(1).u32(70).u32(1).u32(kNoObjectID)
	                                            .u32(1).raw(valueBytes("::51", "3600"))
	                                            .text("lease")
	                                            .u32(1).u8(4)
	                                            .str());
}

// Select returns a list of IDs, delete and replace a u32 result; all three payloads begin with the
// two IDs and the filter text.
TEST(qdOptionLists, FilteredScopeOptions)
{
	std::vector<un32> theIDs{1};
	qdNReqSelectFilteredScopeOption theSelect(3, 4, "filter", theIDs);
	EXPECT_EQ(qvtest::payloadOf(theSelect), WireBytes().u32(3).u32(4).text("filter").str());
	EXPECT_EQ(qvtest::feedReply(theSelect, WireBytes().u32(2).u32(5).u32(6)), 0);
	// The 1 given beforehand stays in front of 5 and 6, so a caller who reuses the vector has to
	// clear it first.
	EXPECT_EQ(theIDs, (std::vector<un32>{1, 5, 6}));

	qdNReqDeleteFilteredScopeOption theDelete(3, 4, "filter", 1, "c");
	EXPECT_EQ(qvtest::payloadOf(theDelete), WireBytes().u32(3).u32(4).text("filter").u8(1).text("c").str());
	EXPECT_EQ(qvtest::feedReply(theDelete, WireBytes().u32(17)), 0);
	EXPECT_EQ(theDelete.getResult(), 17u);

	// The replacement text comes right after the filter text. Both are plain texts, so the
	// differing strings are what reveals a swap.
	qdNReqReplaceFilteredScopeOption theReplace(3, 4, "filter", "new", 0, "c");
	EXPECT_EQ(qvtest::payloadOf(theReplace), WireBytes().u32(3).u32(4).text("filter").text("new").u8(0).text("c").str());
	EXPECT_EQ(qvtest::feedReply(theReplace, WireBytes().u32(2)), 0);
	EXPECT_EQ(theReplace.getResult(), 2u);
}
