/*
 * Pins the wire format and the small conversions of the DHCP records. WireBytes builds a message
 * field by field, a qvNetReader reads it into a record, the record's members are checked, and a
 * qvDynamicNetWriter must produce the same bytes again. A table of qdWireCase entries runs this
 * for the record types and cuts each message at every length. Further tests cover how a policy is
 * read into a record already in use, counts the message cannot hold, values taken from options 81
 * and 51, and equality and defaults of the failover records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "netobjects/qvDynamicNetWriter.h"
#include "support/qvAssertionCapture.h"
#include "support/qvWireBytes.h"
#include "voskdns/qdNetTypes.h"

using qvtest::WireBytes;

namespace
{
template <typename T>
std::string qdWritten(const T& inRecord)
{
	qvDynamicNetWriter theWriter(64);
	theWriter << inRecord;
	// The length is passed explicitly because the records contain zero bytes, at which a plain C
	// string would end.
	return std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count());
}

// Reads the bytes into the record, which must use them up exactly.
template <typename T>
void qdReadAll(const std::string& inBytes, T& ioRecord)
{
	qvNetReader theReader(inBytes.data(), static_cast<un32>(inBytes.size()));
	theReader >> ioRecord;
	EXPECT_TRUE(theReader.good());
	// Without this check, a reader that skipped a trailing field would go unnoticed here.
	EXPECT_EQ(theReader.count(), theReader.size());
}

// Goes through the same WireBytes call as the fixtures, so the expected address has the very bytes
// that the reader is given.
qvIPv6 qdAddress(un8 inLast)
{
	const std::string theBytes = WireBytes().ipv6(inLast);
	return qvIPv6(reinterpret_cast<const un8*>(theBytes.data()));
}

// A type's wire form: a fixture written field by field, read into a fresh record and written back,
// and every shorter prefix of it refused.
struct qdWireCase
{
	const char* itsName;
	std::string itsBytes;
	// Reads the fixture, runs the case's checks and returns the bytes written back. The record
	// type is hidden inside the function, so cases for different types fit into one vector.
	std::function<std::string(const std::string&)> itsRoundTrip;
	// Only reads. It is called with truncated bytes and is expected to throw.
	std::function<void(const std::string&)> itsReadShort;
};

// The record type is named at each call, because it cannot be deduced from a lambda. inCheck is
// captured by value, since the returned case outlives this call.
template <typename T>
qdWireCase qdCase(const char* inName, const std::string& inBytes, std::function<void(const T&)> inCheck)
{
	return {inName, inBytes,
	        [inCheck](const std::string& inFixture) {
		        T theRecord;
		        qdReadAll(inFixture, theRecord);
		        inCheck(theRecord);
		        return qdWritten(theRecord);
	        },
	        [](const std::string& inFixture) {
		        T theRecord;
		        qvNetReader theReader(inFixture.data(), static_cast<un32>(inFixture.size()));
		        theReader >> theRecord;
	        }};
}

// Each list follows its own 32-bit count: one condition, two expressions, one address range. The
// fixture serves both the round trip and the test that reads into a policy already filled.
const std::string kPolicyFixture = WireBytes()
                                       .text("p1")
                                       .text("first policy")
                                       .u32(9)
                                       .flag(true)
                                       .u32(1)
                                       .u16(1).u16(2).u32(3).u32(4).u32(5).text("vendor").text("MSFT")
                                       .u32(2)
                                       .u32(7).u16(8)
                                       .u32(10).u16(11)
                                       .u32(1)
                                       .ipv4(10, 0, 0, 10).ipv4(10, 0, 0, 20)
                                       // members 1, 2, 5, 4, 3, 6: 2 and 5 set
                                       .flag(false).flag(true).flag(true).flag(false).flag(false).flag(false)
                                       .text("tail")
                                       .u16(2).u32(86400);
}

// A round trip alone would miss two fields swapped in both the reader and the writer, so each case
// also compares members with the values put on the wire. Members not compared there are still
// covered by the byte comparison.
TEST(qdNetTypes, EveryRecordReadsWhatItsWriterWrites)
{
	const std::vector<qdWireCase> theCases = {
	    qdCase<qdScopeError>("scope error", WireBytes().ipv4(10, 1, 2, 3).u16(20).text("no lease"),
	                         [](const qdScopeError& r) {
		                         EXPECT_EQ(r.address, qvIPv6(10, 1, 2, 3));
		                         EXPECT_EQ(r.code, 20);
		                         EXPECT_EQ(r.text, "no lease");
	                         }),
	    qdCase<qdFailoverRelationship>(
	        "failover relationship",
	        WireBytes()
	            .text("rel").text("dhcp1").text("dhcp2").text("s3cret")
	            .ipv6(1).ipv6(2)
	            .u32(3600).u8(50).u32(120).u16(1).u16(1).u16(4).u16(5)
	            .u32(2).ipv4(10, 0, 0, 0).ipv4(10, 1, 0, 0),
	        [](const qdFailoverRelationship& r) {
		        // The four texts differ, as do the two addresses, so a member filled from its
		        // neighbour's place shows.
		        EXPECT_EQ(r.name, "rel");
		        EXPECT_EQ(r.secondaryServer, "dhcp2");
		        EXPECT_EQ(r.address2, qdAddress(2));
		        EXPECT_EQ(r.mclt, 3600u);
		        EXPECT_EQ(r.percentage, 50u);
		        EXPECT_EQ(r.safePeriod, 120u);
		        EXPECT_EQ(r.failoverServerType, 1u);
		        EXPECT_EQ(r.failoverMode, 1u);
		        EXPECT_EQ(r.value2, 5u);
		        // Guards the index below. A failed ASSERT leaves only this check function, so the
		        // record is still written back and compared.
		        ASSERT_EQ(r.scopeAddresses.size(), 2u);
		        EXPECT_EQ(r.scopeAddresses[1], qvIPv6(10, 1, 0, 0));
	        }),
	    qdCase<qdServerInfo>("server description",
	                         WireBytes()
	                             .u32(4).text("a").ipv6(3).flag(true).text("b")
	                             .u8(5).u8(6).flag(true).u8(7).u8(8)
	                             .text("c").text("d").text("e").flag(true),
	                         [](const qdServerInfo& r) {
		                         // The bytes 5, 6, 7 and 8 travel as two pairs with a flag between
		                         // them, so byte2 is 6 and byte4 is 8.
		                         EXPECT_EQ(r.byte2, 6u);
		                         EXPECT_EQ(r.byte4, 8u);
		                         EXPECT_EQ(r.text5, "e");
		                         EXPECT_TRUE(r.flag3);
	                         }),
	    qdCase<qdPoolPermit>("pool permit", WireBytes().u16(1).u16(2).text("known clients"),
	                         [](const qdPoolPermit& r) { EXPECT_EQ(r.text, "known clients"); }),
	    qdCase<qdDHCPLogEntry>("log entry", WireBytes().u8(3).u32(1700000000).text("a").text("b").text("c").text("d"),
	                           [](const qdDHCPLogEntry& r) {
		                           EXPECT_EQ(r.value, 3);
		                           EXPECT_EQ(r.text4, "d");
	                           }),
	    qdCase<qdOptionClass>("option class", WireBytes().text("x").text("y").text("z"),
	                          [](const qdOptionClass& r) { EXPECT_EQ(r.text3, "z"); }),
	    qdCase<qdScopeOptionsReportEntry>("option report line",
	                                      WireBytes().text("scope A").ipv4(10, 0, 0, 0).text("3=10.0.0.1").flag(true),
	                                      [](const qdScopeOptionsReportEntry& r) {
		                                      EXPECT_EQ(r.text1, "scope A");
		                                      EXPECT_EQ(r.address, qvIPv6(10, 0, 0, 0));
		                                      EXPECT_EQ(r.text2, "3=10.0.0.1");
	                                      }),
	    qdCase<qdFailoverPeer>("failover peer",
	                           WireBytes()
	                               .text("peer").flag(false).text("10.0.0.1").u16(847).text("10.0.0.2").u16(647)
	                               .u32(60).u32(12).u32(1800).u16(255).u32(5),
	                           [](const qdFailoverPeer& r) {
		                           EXPECT_FALSE(r.role);
		                           // The first port differs from the second, 647, so mixing up the
		                           // two ends would show.
		                           EXPECT_EQ(r.port, 847);
		                           EXPECT_EQ(r.peerAddress, "10.0.0.2");
		                           EXPECT_EQ(r.mclt, 1800u);
		                           EXPECT_EQ(r.split, 255);
		                           EXPECT_EQ(r.loadBalanceMaxSeconds, 5u);
	                           }),
	    qdCase<qdReconcileEntry>("reconcile entry", WireBytes().ipv6(4).ipv6(5).u16(6),
	                             [](const qdReconcileEntry& r) {
		                             EXPECT_EQ(r.address2, qdAddress(5));
		                             EXPECT_EQ(r.value, 6);
	                             }),
	    qdCase<qdPolicy>("policy", kPolicyFixture,
	                     [](const qdPolicy& r) {
		                     EXPECT_EQ(r.description, "first policy");
		                     ASSERT_EQ(r.conditions.size(), 1u);
		                     EXPECT_EQ(r.conditions[0].text2, "MSFT");
		                     ASSERT_EQ(r.expressions.size(), 2u);
		                     EXPECT_EQ(r.expressions[1].value2, 11);
		                     ASSERT_EQ(r.addressRanges.size(), 1u);
		                     // The range travels as two addresses, the lower end first, so the
		                     // second one must arrive in to.
		                     EXPECT_EQ(r.addressRanges[0].to, qvIPv6(10, 0, 0, 20));
		                     // The wire holds 0 1 1 0 0 0. A reader that took the bytes in member
		                     // order would set flag3 instead of flag5.
		                     EXPECT_EQ((std::vector<bool>{r.flag1, r.flag2, r.flag3, r.flag4, r.flag5, r.flag6}),
		                               (std::vector<bool>{false, true, false, false, true, false}))
		                         << "the third byte of the flags is member 5";
		                     EXPECT_EQ(r.text, "tail");
		                     EXPECT_EQ(r.leaseDuration.kind, 2u);
		                     EXPECT_EQ(r.leaseDuration.seconds, 86400u);
	                     }),
	};
	for (const qdWireCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		EXPECT_EQ(theCase.itsRoundTrip(theCase.itsBytes), theCase.itsBytes);
		// Starts with an empty message and stops one byte before the full length, which reads
		// without an exception. Every cut must throw, including those that fall between two fields
		// or inside a count.
		for (size_t theCut = 0; theCut < theCase.itsBytes.size(); ++theCut)
			EXPECT_THROW(theCase.itsReadShort(theCase.itsBytes.substr(0, theCut)), std::out_of_range)
			    << "cut at " << theCut;
	}
}

TEST(qdNetTypes, PolicyFlagsTravelInTheOrderOneTwoFiveFourThreeSix)
{
	// Each member set alone lands in its own byte of the six, which the text and the lease
	// duration (1 + 2 + 4 bytes) follow.
	const int kBytePosition[6] = {0, 1, 4, 3, 2, 5};
	for (int theMember = 0; theMember < 6; ++theMember)
	{
		SCOPED_TRACE(theMember + 1);
		// A new policy each time, so the flags of earlier rounds cannot leak in. The pointers
		// below refer to this object and must list the flags in member order.
		qdPolicy thePolicy;
		bool* const theFlags[6] = {&thePolicy.flag1, &thePolicy.flag2, &thePolicy.flag3,
		                           &thePolicy.flag4, &thePolicy.flag5, &thePolicy.flag6};
		*theFlags[theMember] = true;
		const std::string theBytes = qdWritten(thePolicy);
		// 19 + 6 + 7. Ahead of the flags stand two empty texts of 1 byte, a 32-bit value, one flag
		// and three list counts of 4 bytes: 1 + 1 + 4 + 1 + 12 = 19. The size is asserted because
		// the loop indexes into the bytes.
		ASSERT_EQ(theBytes.size(), 32u);
		for (int b = 0; b < 6; ++b)
			EXPECT_EQ(theBytes[19 + b], b == kBytePosition[theMember] ? 1 : 0) << "byte " << b;
	}
}

TEST(qdNetTypes, PolicyReaderResizesConditionsAndExpressionsAndAppendsRanges)
{
	qdPolicy thePolicy;
	// Three conditions against one in the message, and no expressions against two, so one list has
	// to shrink and the other to grow.
	thePolicy.conditions.resize(3);
	thePolicy.conditions[0].text1 = "old";
	thePolicy.expressions.clear();
	thePolicy.addressRanges.push_back(qvIPRange(qvIPv6(1, 1, 1, 1), qvIPv6(1, 1, 1, 2)));
	qdReadAll(kPolicyFixture, thePolicy);
	ASSERT_EQ(thePolicy.conditions.size(), 1u) << "cut to the count received";
	EXPECT_EQ(thePolicy.conditions[0].text1, "vendor") << "overwritten in order";
	EXPECT_EQ(thePolicy.expressions.size(), 2u) << "grown to the count received";
	// Unlike the other two lists, the ranges are not replaced. Reading into a record that already
	// holds ranges keeps them in front, so a caller who wants only the received ones needs an
	// empty list first.
	ASSERT_EQ(thePolicy.addressRanges.size(), 2u) << "the ranges are appended";
	EXPECT_EQ(thePolicy.addressRanges[0].from, qvIPv6(1, 1, 1, 1));
}

TEST(qdNetTypes, PolicyCountsBeyondTheMessageFailBeforeResizing)
{
	// A count the rest of the message cannot hold fails like a short message, and nothing is
	// allocated or resized for it.
	struct countCase
	{
		const char* itsName;
		std::string itsBytes;
	};
	// The fields ahead of the first count. Each case goes on from here, with a count of 0 for the
	// lists before the one it tests.
	const std::string theHead = WireBytes().text("p").text("d").u32(0).flag(false);
	// The conditions claim 4294967295 entries with 4 bytes left. The expressions claim 268435456
	// with 6 bytes left, enough for one. The ranges claim three while two addresses, one range,
	// follow.
	const countCase theCases[] = {
	    {"conditions", WireBytes().raw(theHead).u32(0xFFFFFFFF).u16(1).u16(2)},
	    {"expressions", WireBytes().raw(theHead).u32(0).u32(0x10000000).u32(7).u16(8)},
	    {"address ranges", WireBytes().raw(theHead).u32(0).u32(0).u32(3).ipv4(10, 0, 0, 1).ipv4(10, 0, 0, 2)},
	};
	for (const countCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		qdPolicy thePolicy;
		// Starting with entries makes growth visible: a list resized to the false count would
		// exceed these sizes.
		thePolicy.conditions.resize(2);
		thePolicy.expressions.resize(4);
		qvNetReader theReader(theCase.itsBytes.data(), static_cast<un32>(theCase.itsBytes.size()));
		EXPECT_THROW(theReader >> thePolicy, std::out_of_range);
		EXPECT_FALSE(theReader.good());
		// At most, not exactly: in the later cases the conditions have a valid count of 0 and may
		// already have been cut to it.
		EXPECT_LE(thePolicy.conditions.size(), 2u);
		EXPECT_LE(thePolicy.expressions.size(), 4u);
		// One complete range is present in the last case, yet it must not be appended either: the
		// count is refused before the first entry is taken.
		EXPECT_TRUE(thePolicy.addressRanges.empty());
	}
}

TEST(qdNetTypes, DynamicDNSSettingsAndOption81)
{
	qdDHCPDDNSSettings theSettings;
	theSettings.itsBit01 = true;
	theSettings.itsBit40 = true;
	// The members stand for the bits in their names, in hexadecimal: 0x01 + 0x40 = 65.
	EXPECT_EQ(theSettings.getAsOption81(), 65u);
	EXPECT_EQ(theSettings.getOptionValueAsString(), "65");

	// The text is decimal: 18 is 0x10 + 0x02. The two bits set before are absent from it, so they
	// must be cleared and not merged.
	theSettings.setFromStringValue("18");
	EXPECT_FALSE(theSettings.itsBit01);
	EXPECT_TRUE(theSettings.itsBit02);
	EXPECT_FALSE(theSettings.itsBit04);
	EXPECT_TRUE(theSettings.itsBit10);
	EXPECT_FALSE(theSettings.itsBit40);
	EXPECT_EQ(theSettings.getAsOption81(), 18u);

	theSettings.setFromStringValue("");
	EXPECT_EQ(theSettings.getAsOption81(), 18u) << "an empty text keeps the members";
	theSettings.setFromStringValue("255");
	// 0x01 + 0x02 + 0x04 + 0x10 + 0x40 = 0x57, or 87. The bits 0x08, 0x20 and 0x80 of the 255 have
	// no member to hold them.
	EXPECT_EQ(theSettings.getAsOption81(), 0x57u) << "bits without a member are dropped";

	struct optionCase
	{
		const char* itsName;
		std::vector<qvFieldValue> itsOptions;
		un32 itsExpected;
	};
	const optionCase theCases[] = {
	    {"no option 81", {qvFieldValue("::51", "3600")}, 0x57},
	    {"option 81 with an empty value", {qvFieldValue("::81", "")}, 0x57},
	    {"the first option 81 counts", {qvFieldValue("::3", "4"), qvFieldValue("::81", "4"), qvFieldValue("::81", "1")}, 4},
	};
	for (const optionCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		qdDHCPDDNSSettings theFromOptions;
		// Sets all five members first, so a case that must leave the settings alone reads 0x57,
		// which differs from cleared settings.
		theFromOptions.setFromStringValue("255");
		theFromOptions.setFromOptions(theCase.itsOptions);
		EXPECT_EQ(theFromOptions.getAsOption81(), theCase.itsExpected);
	}
	EXPECT_THROW(theSettings.setFromStringValue("sixty-five"), std::invalid_argument);
}

TEST(qdNetTypes, LeaseDurationFromOption51)
{
	struct leaseCase
	{
		const char* itsName;
		std::vector<qvFieldValue> itsOptions;
		un32 itsKind;
		un32 itsSeconds;
	};
	// The kind is derived from the option: 0 when it is absent, with 8 * 86400 = 691200 seconds, 1
	// for the largest 32-bit value, and 2 for a limited time. In the last case the second entry
	// would give kind 1, so 60 seconds shows that the search stops at the first.
	const leaseCase theCases[] = {
	    {"no option 51: eight days", {qvFieldValue("::81", "1")}, 0, 691200},
	    {"unlimited", {qvFieldValue("::51", "4294967295")}, 1, 0xFFFFFFFF},
	    {"one day", {qvFieldValue("::51", "86400")}, 2, 86400},
	    {"the first option 51 counts", {qvFieldValue("::51", "60"), qvFieldValue("::51", "4294967295")}, 2, 60},
	};
	for (const leaseCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		qdPolicy::leaseDurationSettings theLease;
		// Values that no expected result shares as a pair. Without option 51 they must be
		// overwritten by the default, whereas the dynamic DNS settings keep their members when
		// option 81 is absent.
		theLease.kind = 2;
		theLease.seconds = 5;
		theLease.setFromOptions(theCase.itsOptions);
		EXPECT_EQ(theLease.kind, theCase.itsKind);
		EXPECT_EQ(theLease.seconds, theCase.itsSeconds);
	}
	qdPolicy::leaseDurationSettings theLease;
	// A leading number is not enough: the whole text has to be one, or the call throws.
	EXPECT_THROW(theLease.setFromOptions({qvFieldValue("::51", "1 day")}), std::invalid_argument);
}

TEST(qdNetTypes, ScopeErrorsCompareAddressAndCodeOnly)
{
	// The text is left out of the comparison, so two errors for the same address and code count as
	// equal however they are worded.
	const qdScopeError theError(qvIPv6(10, 0, 0, 1), 7, "first text");
	EXPECT_TRUE(theError == qdScopeError(qvIPv6(10, 0, 0, 1), 7, "another text"));
	EXPECT_FALSE(theError == qdScopeError(qvIPv6(10, 0, 0, 1), 8, "first text"));
	EXPECT_FALSE(theError == qdScopeError(qvIPv6(10, 0, 0, 2), 7, "first text"));
}

TEST(qdNetTypes, FailoverRelationshipPeerAndEquality)
{
	qdFailoverRelationship theRelationship;
	theRelationship.primaryServer = "alpha";
	theRelationship.secondaryServer = "beta";
	// Records failed assertions, so the test can count them and look for one by its text.
	qvAssertionCapture theCapture;
	theRelationship.failoverServerType = dhcpFailoverServerType_primaryServer;
	EXPECT_EQ(theRelationship.getPeerName(), "beta");
	theRelationship.failoverServerType = dhcpFailoverServerType_secondaryServer;
	EXPECT_EQ(theRelationship.getPeerName(), "alpha");
	// Neither of the two valid server types may trigger the assertion; this has to be checked
	// before the invalid one is tried.
	EXPECT_EQ(theCapture.count(), 0u);
	// Neither primary nor secondary. The assertion reports it, and the name returned is the one
	// for a secondary server, that is, the primary's.
	theRelationship.failoverServerType = 2;
	EXPECT_EQ(theRelationship.getPeerName(), "alpha");
	EXPECT_TRUE(theCapture.saw("serverType == dhcpFailoverServerType_secondaryServer"));

	theRelationship.scopeAddresses = {qvIPv6(10, 0, 0, 0)};
	qdFailoverRelationship theOther(theRelationship);
	EXPECT_TRUE(theOther == theRelationship);
	// Since this ID is compared but not sent, a relationship read from the wire can differ from
	// the one that was written.
	theOther.secondaryServerID = 12;
	EXPECT_FALSE(theOther == theRelationship) << "the secondary server's ID counts though it does not travel";
	// Undoes the changed ID, so the added scope is the only difference left.
	theOther = theRelationship;
	theOther.scopeAddresses.push_back(qvIPv6(10, 1, 0, 0));
	EXPECT_FALSE(theOther == theRelationship);
}

TEST(qdNetTypes, FailoverPeerFromANameAndWrittenAtOnce)
{
	const qdFailoverPeer thePeer("isc-peer");
	// Only the name was given, so the rest are the defaults: the role flag set, both addresses
	// empty and both ports 647. Among the numbers, mclt is 225, split 128 and
	// loadBalanceMaxSeconds 3.
	EXPECT_EQ(qdWritten(thePeer), std::string(WireBytes()
	                                              .text("isc-peer")
	                                              .flag(true)
	                                              .text("")
	                                              .u16(647)
	                                              .text("")
	                                              .u16(647)
	                                              .u32(30)
	                                              .u32(10)
	                                              .u32(225)
	                                              .u16(128)
	                                              .u32(3)));
	// Both ways of construction must agree on the defaults, or records made by one would not match
	// those made by the other.
	EXPECT_TRUE(qdFailoverPeer() == qdFailoverPeer(""));
}
