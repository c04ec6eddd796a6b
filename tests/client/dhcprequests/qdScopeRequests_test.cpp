// The scope requests: the conversions between the wire scope and the client's record, reading
// scope entries with their access flags, creating, changing, deleting and enabling scopes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "netrequests/qdNReqCreateScope.h"
#include "netrequests/qdNReqDeleteScopes.h"
#include "netrequests/qdNReqEnableScopes.h"
#include "netrequests/qdNReqGetScopes.h"
#include "netrequests/qdNReqUpdateScope.h"
#include "netrequests/qdScopeConversion.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

namespace
{
// A scope entry of a reply: the wire scope field by field, then the nine access flags.
std::string scopeEntry(std::uint32_t inID, const std::string& inName, std::uint32_t inPoolSize, std::uint32_t inFree,
                       std::uint16_t inFlags = 0x06)
{
	WireBytes theBytes;
	theBytes.ipv4(10, 0, inID & 0xFF, 0).ipv4(255, 255, 255, 0).u32(inID).u32(inID + 1000).u32(4).ipv6(67)
	    .text(inName).text("desc").u32(1).text("campus").u32(inPoolSize).u32(inFree).u32(77);
	// The lowest bit is written first, one byte for each flag. 0x06 sets the second and third
	// byte, 0x101 the first and the ninth.
	for (int i = 0; i < 9; ++i)
		theBytes.u8((inFlags >> i) & 1);
	return theBytes;
}

// Pool counts and two access flags are set to values unlike the defaults, so tests can tell
// whether a conversion or a reply left them alone. Both scope IDs stay unset, which is why
// kOfficeWire has 0xFFFFFFFF for them.
xwScope officeScope()
{
	xwScope theScope;
	theScope.fromAddress = qvIPAddress(10, 0, 0, 0);
	theScope.toAddress = qvIPAddress(255, 255, 255, 0);
	theScope.dhcpServerID = 4;
	theScope.name = "Office";
	theScope.description = "First floor";
	theScope.enabled = 1;
	theScope.superscope = "Campus";
	theScope.poolSize = 100;
	theScope.freePoolAddresses = 90;
	theScope.canReadOptions = true;
	theScope.accessFlag9 = true;
	return theScope;
}

// The payload form of officeScope: unknown IDs, pool counts and last value 0.
const std::string kOfficeWire = WireBytes()
                                    .ipv4(10, 0, 0, 0).ipv4(255, 255, 255, 0)
                                    .u32(0xFFFFFFFF).u32(0xFFFFFFFF).u32(4)
                                    .raw(std::string(16, '\0'))
                                    .text("Office").text("First floor").u32(1).text("Campus")
                                    .u32(0).u32(0).u32(0);
}

// Neither direction touches the pool counts, and the access flags exist only in the client's
// record. Code that needs either has to copy it separately, as reading the scopes does.
TEST(qdScopes, ConversionsCopyTheSameTenMembersBothWays)
{
	qvScope theWire;
	theWire.fromAddress = qvIPv6(qvIPAddress(10, 1, 0, 0));
	theWire.toAddress = qvIPv6(qvIPAddress(10, 1, 0, 255));
	theWire.scopeInstanceID = 300;
	theWire.ipRangeID = 60;
	theWire.dhcpServerID = 6;
	theWire.dhcpServerAddress = qvIPv6(qvIPAddress(192, 0, 2, 67));
	theWire.name = "Lab";
	theWire.description = "d";
	// A value above 1 shows that the number itself is copied and not reduced to 0 or 1.
	theWire.enabled = 5;
	theWire.superscope = "s";
	theWire.poolSize = 11;
	theWire.freePoolAddresses = 12;
	theWire.lastValue = 13;

	// Starts from a filled record, so the counts 100 and 90 and the two flags are there to be
	// overwritten by mistake.
	xwScope theScope = officeScope();
	toXwScope(theWire, theScope);
	EXPECT_EQ(theScope.fromAddress, qvIPAddress(10, 1, 0, 0));
	EXPECT_EQ(theScope.toAddress, qvIPAddress(10, 1, 0, 255));
	EXPECT_EQ(theScope.scopeInstanceID, 300u);
	EXPECT_EQ(theScope.ipRangeID, 60u);
	EXPECT_EQ(theScope.dhcpServerID, 6u);
	EXPECT_EQ(theScope.dhcpServerAddress, theWire.dhcpServerAddress);
	EXPECT_EQ(theScope.name, "Lab");
	EXPECT_EQ(theScope.description, "d");
	EXPECT_EQ(theScope.enabled, 5u);
	EXPECT_EQ(theScope.superscope, "s");
	EXPECT_EQ(theScope.poolSize, 100u) << "pool counts are left as they are";
	EXPECT_EQ(theScope.freePoolAddresses, 90u);
	EXPECT_TRUE(theScope.canReadOptions);
	EXPECT_TRUE(theScope.accessFlag9);

	// 1, 2 and 3 are found neither in theWire, which has 11, 12 and 13, nor in theScope, so a
	// copied member would be noticed.
	qvScope theBack;
	theBack.poolSize = 1;
	theBack.freePoolAddresses = 2;
	theBack.lastValue = 3;
	toqvScope(theScope, theBack);
	// The addresses went from IPv6 to IPv4 and back; they must still count as IPv4 afterwards and
	// equal the originals.
	EXPECT_TRUE(theBack.fromAddress.isIPv4());
	EXPECT_EQ(theBack.fromAddress, theWire.fromAddress);
	EXPECT_EQ(theBack.toAddress, theWire.toAddress);
	EXPECT_EQ(theBack.name, "Lab");
	EXPECT_EQ(theBack.scopeInstanceID, 300u);
	EXPECT_EQ(theBack.dhcpServerAddress, theWire.dhcpServerAddress);
	EXPECT_EQ(theBack.enabled, 5u);
	EXPECT_EQ(theBack.poolSize, 1u);
	EXPECT_EQ(theBack.freePoolAddresses, 2u);
	EXPECT_EQ(theBack.lastValue, 3u);
}

// The vector ends up with exactly as many entries as the reply has, whatever it held before, and
// entries that were already there are overwritten in place or dropped.
TEST(qdScopes, GetScopesResizesTheCallersVectorToTheReply)
{
	struct Case
	{
		size_t itsBefore;
		std::uint32_t itsReplied;
	};
	// The cases shrink 3 to 1, fill an empty vector, grow 1 to 3 and empty a vector of 2.
	for (const Case& theCase : {Case{3, 1}, Case{0, 2}, Case{1, 3}, Case{2, 0}})
	{
		SCOPED_TRACE(testing::Message() << theCase.itsBefore << " -> " << theCase.itsReplied);
		// Filled with office scopes, whose canReadOptions is true. Where entry 0 is reused, the
		// flags 0x101 have to turn it off, so a flag that is only ever set and not cleared would
		// fail.
		std::vector<xwScope> theScopes(theCase.itsBefore, officeScope());
		qdNReqGetScopes theRequest({300, 301}, theScopes);
		EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(2).u32(300).u32(301).str());
		WireBytes theReply;
		theReply.u32(theCase.itsReplied);
		for (std::uint32_t i = 0; i < theCase.itsReplied; ++i)
			theReply.raw(scopeEntry(300 + i, "s" + std::to_string(i), 50 + i, 40 + i, i == 0 ? 0x101 : 0x06));
		qvAssertionCapture theChecks;
		EXPECT_EQ(qvtest::feedReply(theRequest, theReply), 0);
		EXPECT_EQ(theChecks.count(), 0u);
		ASSERT_EQ(theScopes.size(), theCase.itsReplied);
		for (std::uint32_t i = 0; i < theCase.itsReplied; ++i)
		{
			EXPECT_EQ(theScopes[i].scopeInstanceID, 300 + i);
			// scopeEntry adds 1000 to the first ID, so the two IDs cannot be mistaken for each
			// other.
			EXPECT_EQ(theScopes[i].ipRangeID, 1300 + i);
			EXPECT_EQ(theScopes[i].name, "s" + std::to_string(i));
			// The cast keeps the low byte, as the mask in scopeEntry does: 300 becomes 44 and 301
			// becomes 45.
			EXPECT_EQ(theScopes[i].fromAddress, qvIPAddress(10, 0, static_cast<un8>(300 + i), 0));
			EXPECT_EQ(theScopes[i].poolSize, 50 + i) << "the replies copy the pool counts";
			EXPECT_EQ(theScopes[i].freePoolAddresses, 40 + i);
			// Entry 0 was sent with 0x101 and the others with 0x06, so the first and ninth flag
			// belong to entry 0 alone, and reading and writing options to the rest.
			EXPECT_EQ(theScopes[i].canReadOptions, i != 0);
			EXPECT_EQ(theScopes[i].canWriteOptions, i != 0);
			EXPECT_EQ(theScopes[i].accessFlag1, i == 0);
			EXPECT_EQ(theScopes[i].accessFlag9, i == 0);
		}
	}
}

TEST(qdScopes, GetScopesHoldsItsCountAgainstTheReplyBeforeResizing)
{
	std::vector<xwScope> theScopes(2, officeScope());
	qdNReqGetScopes theRequest({300}, theScopes);
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(0x00FFFFFF).raw(scopeEntry(300, "a", 1, 1))),
	             std::out_of_range);
	// The count 0x00FFFFFF claims 16777215 scopes where the bytes hold one. Resizing first would
	// build that many records before the mistake came to light.
	EXPECT_EQ(theScopes.size(), 2u) << "nothing was resized for a count the reply cannot hold";
	EXPECT_EQ(theScopes[0].name, "Office");
	// A count the bytes can hold but whose last entry is cut: the entries before it are filled.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes()
	                                               .u32(2)
	                                               .raw(scopeEntry(300, "a", 1, 1))
	                                               .raw(scopeEntry(301, "b", 1, 1).substr(0, 80))),
	             std::out_of_range);
	ASSERT_EQ(theScopes.size(), 2u);
	// "Office" has been overwritten, so a throw does not mean that the vector is unchanged. What
	// the second, cut entry holds is left open here.
	EXPECT_EQ(theScopes[0].name, "a");
}

// The scope of the reply is merged into the one given to the constructor: IDs and texts come from
// the server, pool counts and access flags stay with the caller's record.
TEST(qdScopes, CreateScopeKeepsTheGivenPoolCountsAndFlags)
{
	const std::vector<vuzCustomFieldValue> theValues{{11, "floor 1"}};
	qdNReqCreateScope theRequest(officeScope(), kNoObjectID, theValues, "new scope");
	// The scope holds the pool counts 100 and 90, yet zeros are sent for them, and its access
	// flags are not sent at all.
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes()
	                                             .raw(kOfficeWire)
	                                             .u32(kNoObjectID)
	                                             .u32(1).u32(11).text("floor 1")
	                                             .text("new scope")
	                                             .str());
	// Before a reply getScope() gives the scope as it was passed in, and the list of IDs is empty.
	EXPECT_EQ(theRequest.getScope().name, "Office");
	EXPECT_TRUE(theRequest.getValues().empty());

	// The created scope with the server's IDs and its own pool counts and flags, then two values,
	// then a surplus byte (no end-of-reply check here).
	qvAssertionCapture theChecks;
	// Ends after the last value without access flags, unlike the entries that scopeEntry builds
	// for reading scopes.
	const std::string theCreated = WireBytes()
	                                   .ipv4(10, 0, 0, 0).ipv4(255, 255, 255, 0).u32(302).u32(1302).u32(4).ipv6(67)
	                                   .text("Office").text("desc").u32(1).text("Campus").u32(7).u32(8).u32(77);
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().raw(theCreated).u32(2).u32(61).u32(62).u8(0)), 0);
	EXPECT_EQ(theChecks.count(), 0u);
	const xwScope& theScope = theRequest.getScope();
	EXPECT_EQ(theScope.scopeInstanceID, 302u);
	EXPECT_EQ(theScope.ipRangeID, 1302u);
	EXPECT_EQ(theScope.dhcpServerID, 4u);
	EXPECT_EQ(theScope.description, "desc");
	// The reply said 7 and 8; they are read over and not stored. GetScopes, by contrast, does copy
	// the counts of its reply.
	EXPECT_EQ(theScope.poolSize, 100u);
	EXPECT_EQ(theScope.freePoolAddresses, 90u);
	// These three are the settings of officeScope: the reply has no flags that could change them.
	EXPECT_TRUE(theScope.canReadOptions);
	EXPECT_FALSE(theScope.canWriteOptions);
	EXPECT_TRUE(theScope.accessFlag9);
	EXPECT_EQ(theRequest.getValues(), (std::vector<un32>{61, 62}));

	// The update sends the same scope form with zeroed pool counts, followed directly by the text.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqUpdateScope>(officeScope(), "change")),
	          WireBytes().raw(kOfficeWire).text("change").str());
}

TEST(qdScopes, DeleteAndEnable)
{
	// The 1 is there to show that the reply's IDs are added behind it.
	std::vector<un32> theGone{1};
	std::vector<un32> theChanged;
	qdNReqDeleteScopes theDelete({300, 301}, 1, 0, "bye", theGone, theChanged);
	EXPECT_EQ(qvtest::payloadOf(theDelete), WireBytes().u32(2).u32(300).u32(301).u8(1).u8(0).text("bye").str());
	qvAssertionCapture theChecks;
	// Two lists follow each other, each with its own count: 60 goes to the first vector, 61 and 62
	// to the second. The 9 behind them stays unread.
	EXPECT_EQ(qvtest::feedReply(theDelete, WireBytes().u32(1).u32(60).u32(2).u32(61).u32(62).u8(9)), 0);
	EXPECT_EQ(theChecks.count(), 0u) << "no end-of-reply check";
	EXPECT_EQ(theGone, (std::vector<un32>{1, 60})) << "appended";
	EXPECT_EQ(theChanged, (std::vector<un32>{61, 62}));
	// The first list is validly empty; the second claims three IDs where the bytes hold one.
	EXPECT_THROW(qvtest::feedReply(theDelete, WireBytes().u32(0).u32(3).u32(1)), std::out_of_range);

	// The IDs come last here, behind the byte and the text, while the delete request puts them
	// first.
	qdNReqEnableScopes theEnable(1, "on", {300});
	EXPECT_EQ(qvtest::payloadOf(theEnable), WireBytes().u8(1).text("on").u32(1).u32(300).str());
	// Four bytes are left over, and the request still succeeds, so whatever the server answers is
	// not available to the caller.
	EXPECT_EQ(qvtest::feedReply(theEnable, WireBytes().u32(5)), 0) << "nothing is read";
}
