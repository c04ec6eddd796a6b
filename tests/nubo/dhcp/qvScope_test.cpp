/*
 * Fixes the exact bytes of scopes, scope infos, pools, scope groups and leases by writing a sample
 * object and comparing it with a byte vector built by hand; most are then read back. sampleScope
 * and scopeBytes belong together: the second spells out what the first has to produce, so a change
 * to one needs the same change in the other. Scopes and pools also have an older form with tests
 * of its own, and truncated input has to throw. A table settles which scope members count for
 * identity.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "dhcp/qvLease.h"
#include "dhcp/qvPool.h"
#include "dhcp/qvScope.h"
#include "dhcp/qvScopeGroup.h"
#include "dhcp/qvScopeInfo.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"

namespace
{
typedef std::vector<un8> Bytes;

Bytes written(const qvNetWriter& inWriter)
{
	return Bytes(inWriter.getBuffer(), inWriter.getBuffer() + inWriter.count());
}

// Builds expected byte vectors piece by piece.
struct Expect
{
	Bytes itsBytes;
	Expect& u8(un8 inValue)
	{
		itsBytes.push_back(inValue);
		return *this;
	}
	Expect& u32(un32 inValue)
	{
		// The high byte goes first, so 0x01020304 becomes 1, 2, 3, 4. The cast keeps the low eight
		// bits of each shifted value.
		for (int theShift = 24; theShift >= 0; theShift -= 8)
			itsBytes.push_back(static_cast<un8>(inValue >> theShift));
		return *this;
	}
	Expect& text(const char* inText)
	{
		// The + 1 takes the closing zero along, so an empty text still adds one byte.
		itsBytes.insert(itsBytes.end(), inText, inText + std::strlen(inText) + 1);
		return *this;
	}
	// An IPv4-mapped address.
	Expect& v4(un8 inA, un8 inB, un8 inC, un8 inD)
	{
		const Bytes thePrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, inA, inB, inC, inD};
		itsBytes.insert(itsBytes.end(), thePrefix.begin(), thePrefix.end());
		return *this;
	}
};

qvScope sampleScope()
{
	// The numbers all differ from one another, so two members swapped on the wire show up in the
	// bytes.
	qvScope theScope;
	theScope.fromAddress = qvIPv6("10.1.2.0");
	theScope.toAddress = qvIPv6("10.1.2.255");
	theScope.scopeInstanceID = 7;
	theScope.ipRangeID = 8;
	theScope.dhcpServerID = 9;
	theScope.dhcpServerAddress = qvIPv6("10.0.0.1");
	theScope.name = "office";
	theScope.description = "floor 2";
	theScope.enabled = 1;
	theScope.superscope = "";
	theScope.poolSize = 200;
	theScope.freePoolAddresses = 150;
	theScope.localID = 42;
	theScope.lastValue = 3;
	return theScope;
}

// Appends to the caller's object and returns it, so that the lists of a scope info can be chained
// behind the scope. The sample's localID of 42 has no place here because it does not travel.
Expect& scopeBytes(Expect& ioExpect)
{
	return ioExpect.v4(10, 1, 2, 0)
	    .v4(10, 1, 2, 255)
	    .u32(7)
	    .u32(8)
	    .u32(9)
	    .v4(10, 0, 0, 1)
	    .text("office")
	    .text("floor 2")
	    .u32(1)
	    .text("")
	    .u32(200)
	    .u32(150)
	    .u32(3);
}
}

TEST(qvScope, WireFormKeepsThirteenMembers)
{
	const qvScope theScope = sampleScope();
	qvDynamicNetWriter theWriter(64);
	theWriter << theScope;
	Expect theExpect;
	EXPECT_EQ(written(theWriter), scopeBytes(theExpect).itsBytes);

	qvScope theRead;
	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	theReader >> theRead;
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_TRUE(qvScope::areIdentical(theRead, theScope));
	// areIdentical ignores the three ids and the server address, so they need checks of their own.
	EXPECT_EQ(theRead.scopeInstanceID, 7u);
	EXPECT_EQ(theRead.ipRangeID, 8u);
	EXPECT_EQ(theRead.dhcpServerID, 9u);
	EXPECT_EQ(theRead.dhcpServerAddress, qvIPv6("10.0.0.1"));
	EXPECT_EQ(theRead.lastValue, 3u);
	// The member between the counts and the last value does not travel.
	EXPECT_EQ(theRead.localID, kUndefinedScopeID);

	// The 92 bytes are cut at 0, 9, 18 and so on up to 90. That ends the data inside an address at
	// 9, inside a text at 63 and inside a number at 81, and each time the read has to throw.
	for (un32 theCut = 0; theCut < theWriter.count(); theCut += 9)
	{
		qvNetReader theShort(theWriter.getBuffer(), theCut);
		qvScope theTarget;
		EXPECT_THROW(theShort >> theTarget, std::out_of_range) << theCut;
	}
}

TEST(qvScope, OlderWireFormSendsNoLastValue)
{
	// The older form has the same length: the last value travels as 0 and is not taken when read.
	qvDynamicNetWriter theWriter(64);
	writeOlderForm(theWriter, sampleScope());
	Expect theOlder;
	theOlder.v4(10, 1, 2, 0)
	    .v4(10, 1, 2, 255)
	    .u32(7)
	    .u32(8)
	    .u32(9)
	    .v4(10, 0, 0, 1)
	    .text("office")
	    .text("floor 2")
	    .u32(1)
	    .text("")
	    .u32(200)
	    .u32(150)
	    .u32(0);
	EXPECT_EQ(written(theWriter), theOlder.itsBytes);

	// Each form reads the other's scopes.
	Expect theCurrent;
	scopeBytes(theCurrent);
	qvScope theFromCurrent;
	// 11 is neither the 3 in the bytes nor the default 0. Finding it again after the read shows
	// that the older reader passes over the last four bytes without storing them.
	theFromCurrent.lastValue = 11;
	qvNetReader theReader(theCurrent.itsBytes.data(), static_cast<un32>(theCurrent.itsBytes.size()));
	readOlderForm(theReader, theFromCurrent);
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_EQ(theFromCurrent.lastValue, 11u);
	EXPECT_EQ(theFromCurrent.dhcpServerID, 9u);
	EXPECT_EQ(theFromCurrent.freePoolAddresses, 150u);
	EXPECT_EQ(theFromCurrent.name, "office");

	qvScope theFromOlder;
	qvNetReader theOlderReader(theOlder.itsBytes.data(), static_cast<un32>(theOlder.itsBytes.size()));
	theOlderReader >> theFromOlder;
	EXPECT_EQ(theOlderReader.count(), theOlderReader.size());
	EXPECT_EQ(theFromOlder.lastValue, 0u);
	EXPECT_EQ(theFromOlder.superscope, "");

	// One byte less leaves three of the last number's four bytes. The throw shows that the older
	// reader does consume the value it discards.
	qvNetReader theShort(theOlder.itsBytes.data(), static_cast<un32>(theOlder.itsBytes.size() - 1));
	EXPECT_THROW(readOlderForm(theShort, theFromOlder), std::out_of_range);
}

TEST(qvPool, OlderWireFormCarriesTwoTexts)
{
	qvPool thePool;
	thePool.fromAddress = qvIPv6("10.1.2.10");
	thePool.toAddress = qvIPv6("10.1.2.20");
	thePool.text1 = "a";
	thePool.text2 = "b";
	thePool.text3 = "c";
	qvDynamicNetWriter theWriter(64);
	writeOlderForm(theWriter, thePool);
	Expect theExpect;
	theExpect.v4(10, 1, 2, 10).v4(10, 1, 2, 20).text("a").text("b");
	EXPECT_EQ(written(theWriter), theExpect.itsBytes);

	// Two pools back to back: the reader takes exactly two texts for each.
	theExpect.v4(10, 1, 2, 30).v4(10, 1, 2, 40).text("").text("y");
	qvNetReader theReader(theExpect.itsBytes.data(), static_cast<un32>(theExpect.itsBytes.size()));
	// Both targets start as copies with text3 set to c, so an empty text3 afterwards shows that
	// the reader clears it. This differs from the scope's last value, which the older reader
	// leaves alone.
	qvPool theFirst = thePool;
	qvPool theSecond = thePool;
	readOlderForm(theReader, theFirst);
	readOlderForm(theReader, theSecond);
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_EQ(theFirst.text1, "a");
	EXPECT_EQ(theFirst.text2, "b");
	EXPECT_EQ(theFirst.text3, "");
	EXPECT_EQ(theSecond.fromAddress, qvIPv6("10.1.2.30"));
	EXPECT_EQ(theSecond.toAddress, qvIPv6("10.1.2.40"));
	EXPECT_EQ(theSecond.text1, "");
	EXPECT_EQ(theSecond.text2, "y");
	EXPECT_EQ(theSecond.text3, "");
}

TEST(qvScope, DefaultsAreTheUndefinedIDs)
{
	const qvScope theScope;
	EXPECT_EQ(theScope.scopeInstanceID, 0xFFFFFFFFu);
	EXPECT_EQ(theScope.ipRangeID, 0xFFFFFFFFu);
	EXPECT_EQ(theScope.dhcpServerID, 0xFFFFFFFFu);
	EXPECT_EQ(theScope.enabled, 0u);
	EXPECT_EQ(theScope.lastValue, 0u);
	EXPECT_EQ(theScope.fromAddress, qvIPv6());
}

TEST(qvScope, AreIdentical)
{
	const qvScope theBase = sampleScope();
	struct Case
	{
		const char* itsName;
		// A plain function pointer is enough because none of the lambdas captures anything; a row
		// that captured a local variable would not compile.
		void (*itsChange)(qvScope&);
		bool itsIdentical;
	};
	// [[qvMagic]] matches any text as a name or description, here office and floor 2, but as a
	// superscope it is compared like other text. Changes to the ids and the server address leave
	// two scopes identical, while a change to the last value does not.
	const Case kCases[] = {
	    {"unchanged", [](qvScope&) {}, true},
	    {"other instance id", [](qvScope& s) { s.scopeInstanceID = 1; }, true},
	    {"other range, server and server address",
	     [](qvScope& s) {
		     s.ipRangeID = 1;
		     s.dhcpServerID = 2;
		     s.dhcpServerAddress = qvIPv6("10.9.9.9");
	     },
	     true},
	    {"magic name", [](qvScope& s) { s.name = "[[qvMagic]]"; }, true},
	    {"magic description", [](qvScope& s) { s.description = "[[qvMagic]]"; }, true},
	    {"other name", [](qvScope& s) { s.name = "lab"; }, false},
	    {"other description", [](qvScope& s) { s.description = "x"; }, false},
	    {"magic superscope", [](qvScope& s) { s.superscope = "[[qvMagic]]"; }, false},
	    {"enabled", [](qvScope& s) { s.enabled = 0; }, false},
	    {"from", [](qvScope& s) { s.fromAddress = qvIPv6("10.1.2.1"); }, false},
	    {"to", [](qvScope& s) { s.toAddress = qvIPv6("10.1.2.254"); }, false},
	    {"pool size", [](qvScope& s) { s.poolSize = 1; }, false},
	    {"free", [](qvScope& s) { s.freePoolAddresses = 1; }, false},
	    {"last value", [](qvScope& s) { s.lastValue = 0; }, false},
	};
	for (const auto& theCase : kCases)
	{
		qvScope theOther = theBase;
		theCase.itsChange(theOther);
		EXPECT_EQ(qvScope::areIdentical(theBase, theOther), theCase.itsIdentical) << theCase.itsName;
		// Tested both ways round, because the magic text may stand on either side.
		EXPECT_EQ(qvScope::areIdentical(theOther, theBase), theCase.itsIdentical) << theCase.itsName;
	}
}

TEST(qvScopeInfo, WireFormWithPoolsExclusionsAndReservations)
{
	qvPool thePool;
	thePool.fromAddress = qvIPv6("10.1.2.10");
	thePool.toAddress = qvIPv6("10.1.2.20");
	thePool.text1 = "a";
	thePool.text2 = "";
	thePool.text3 = "c";
	qv::Reservation theReservation;
	theReservation.name = "printer";
	theReservation.addresses = {qvIPv6("10.1.2.5")};
	theReservation.clientIdentifier = qv::ClientIdentifier("aa-bb-cc-dd-ee-ff", qv::ClientIdentifier::MAC, true);
	theReservation.text1 = "t1";
	theReservation.text6 = "t6";
	const qvScopeInfo theInfo(sampleScope(), {thePool}, {qvIPRange(qvIPv6("10.1.2.30"), qvIPv6("10.1.2.40"))},
	                          {theReservation});

	qvDynamicNetWriter theWriter(64);
	theWriter << theInfo;
	Expect theExpect;
	// The scope is followed by pools, exclusions and reservations, each list behind a four-byte
	// count. Pools carry three texts here, against two in the older form, and a reservation sends
	// its identifier after its six texts.
	scopeBytes(theExpect)
	    .u32(1)
	    .v4(10, 1, 2, 10)
	    .v4(10, 1, 2, 20)
	    .text("a")
	    .text("")
	    .text("c")
	    .u32(1)
	    .v4(10, 1, 2, 30)
	    .v4(10, 1, 2, 40)
	    .u32(1)
	    .text("printer")
	    .u32(1)
	    .v4(10, 1, 2, 5)
	    .text("t1")
	    .text("")
	    .text("")
	    .text("")
	    .text("")
	    .text("t6")
	    .u8(80)
	    .text("AA:BB:CC:DD:EE:FF");
	EXPECT_EQ(written(theWriter), theExpect.itsBytes);

	qvScopeInfo theRead;
	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	theReader >> theRead;
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_TRUE(qvScope::areIdentical(theRead, theInfo));
	ASSERT_EQ(theRead.pools.size(), 1u);
	EXPECT_EQ(theRead.pools[0].toAddress, qvIPv6("10.1.2.20"));
	EXPECT_EQ(theRead.pools[0].text3, "c");
	ASSERT_EQ(theRead.exclusions.size(), 1u);
	EXPECT_EQ(theRead.exclusions[0], qvIPRange(qvIPv6("10.1.2.30"), qvIPv6("10.1.2.40")));
	ASSERT_EQ(theRead.reservations.size(), 1u);
	EXPECT_EQ(theRead.reservations[0].name, "printer");
	EXPECT_EQ(theRead.reservations[0].clientIdentifier.getValue(), "AA:BB:CC:DD:EE:FF");
	EXPECT_EQ(theRead.reservations[0].text6, "t6");
}

TEST(qvScopeInfo, HugeCountsFromThePeerFailWithoutHugeAllocations)
{
	Expect theExpect;
	// The count claims 4294967295 pools, but only 16 bytes follow. One pool needs two addresses of
	// 16 bytes each, so the first one already fails to read.
	scopeBytes(theExpect).u32(0xFFFFFFFF).v4(1, 2, 3, 4);
	qvScopeInfo theRead;
	qvNetReader theReader(theExpect.itsBytes.data(), static_cast<un32>(theExpect.itsBytes.size()));
	EXPECT_THROW(theReader >> theRead, std::out_of_range);
	// Reserving space for the claimed count would take many gigabytes before the missing data was
	// noticed. The small capacity shows that the count alone does not decide how much is
	// allocated.
	EXPECT_LT(theRead.pools.capacity(), 16u);

	Expect theRanges;
	scopeBytes(theRanges).u32(0).u32(0x7FFFFFFF);
	// No pools, then 2147483647 exclusions with not one byte behind the count: the read has to
	// throw before space is set aside for them.
	qvNetReader theRangeReader(theRanges.itsBytes.data(), static_cast<un32>(theRanges.itsBytes.size()));
	EXPECT_THROW(theRangeReader >> theRead, std::out_of_range);
	EXPECT_EQ(theRead.exclusions.capacity(), 0u);
}

TEST(qvScopeGroup, WireForm)
{
	qvScopeGroup theGroup;
	theGroup.groupID = 0x01020304;
	theGroup.fromAddress = qvIPv6("192.168.0.0");
	theGroup.toAddress = qvIPv6("192.168.0.255");
	theGroup.serverID = 5;
	theGroup.name = "g";
	theGroup.groupType = 6;
	theGroup.description = "d";
	qvDynamicNetWriter theWriter(16);
	theWriter << theGroup;
	Expect theExpect;
	theExpect.u32(0x01020304).v4(192, 168, 0, 0).v4(192, 168, 0, 255).u32(5).text("g").u32(6).text("d");
	EXPECT_EQ(written(theWriter), theExpect.itsBytes);

	qvScopeGroup theRead;
	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	theReader >> theRead;
	EXPECT_EQ(theRead.groupID, 0x01020304u);
	EXPECT_EQ(theRead.toAddress, qvIPv6("192.168.0.255"));
	EXPECT_EQ(theRead.groupType, 6u);
	EXPECT_EQ(theRead.description, "d");
	EXPECT_EQ(theReader.count(), theReader.size());
}

TEST(qvLease, WireFormAndEquality)
{
	qvLeaseEx theLease;
	theLease.address = qvIPv6("2001:db8::5");
	theLease.name = "host";
	theLease.text2 = "2";
	theLease.expiry = "INACTIVE";
	theLease.text4 = "4";
	theLease.text5 = "5";
	theLease.clientIdentifier = qv::ClientIdentifier("00:01:00:01 7", qv::ClientIdentifier::DUID, true);
	theLease.extraAddress = qvIPv6("10.0.0.9");

	qvDynamicNetWriter theWriter(16);
	theWriter << theLease;
	Expect theExpect;
	// This is no IPv4-mapped address, so the v4 helper with its FF FF prefix cannot build it.
	const Bytes kAddress = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
	theExpect.itsBytes = kAddress;
	theExpect.text("host").text("2").text("INACTIVE").text("4").text("5").u8(1).text("00:01:00:01\t7").v4(10, 0, 0, 9);
	EXPECT_EQ(written(theWriter), theExpect.itsBytes);

	qvLeaseEx theRead;
	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	theReader >> theRead;
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_TRUE(theRead == theLease);
	EXPECT_EQ(theRead.clientIdentifier.getIAID(), 7u);
	EXPECT_TRUE(theRead.clientIdentifier.hasIAID());
	EXPECT_EQ(theRead.extraAddress, qvIPv6("10.0.0.9"));

	qvLease theOther = theRead;
	theOther.text4 = "x";
	EXPECT_TRUE(theOther != theRead);
	// The fresh copy undoes the changed text, which leaves the identifier as the only difference
	// in the next comparison.
	theOther = theRead;
	theOther.clientIdentifier = qv::ClientIdentifier("00:01:00:02", qv::ClientIdentifier::DUID, true);
	EXPECT_FALSE(theOther == theRead);

	// A received DUID that is empty cannot be read.
	Expect theEmptyDUID;
	theEmptyDUID.itsBytes = kAddress;
	theEmptyDUID.text("").text("").text("").text("").text("").u8(1).text("");
	qvLease theTarget;
	qvNetReader theEmptyReader(theEmptyDUID.itsBytes.data(), static_cast<un32>(theEmptyDUID.itsBytes.size()));
	// The bytes are complete, so this is not the out_of_range of a short buffer. Type 1 with
	// nothing but a closing zero is refused for its content, and the whole lease fails with it.
	EXPECT_THROW(theEmptyReader >> theTarget, qvException);
}
