// The requests on what lies inside a scope: its pools, exclusions, reservations and leases.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "netrequests/qdNReqCreateLeases.h"
#include "netrequests/qdNReqCreateReservation.h"
#include "netrequests/qdNReqDeleteAddressPool.h"
#include "netrequests/qdNReqDeleteExcludeRange.h"
#include "netrequests/qdNReqDeleteLease.h"
#include "netrequests/qdNReqDeleteReservation.h"
#include "netrequests/qdNReqGetScopeContents.h"
#include "netrequests/qdNReqSaveAddressPool.h"
#include "netrequests/qdNReqSaveExcludeRange.h"
#include "netrequests/qdNReqSaveReservation.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "client/dhcprequests/qdDHCPBytes.h"

using qvtest::WireBytes;

namespace
{
// All but the ID is fixed, so two pools in a list differ in that field alone.
vuzAddressPoolInfo aPool(un32 inID)
{
	return vuzAddressPoolInfo(inID, 7, qvIPAddress(10, 0, 0, 10), qvIPAddress(10, 0, 0, 90), "p", "", "");
}

// Members not set here keep their defaults, and those defaults are part of the expected bytes
// wherever this record is written.
vuzReservationInfo aReservation(un32 inID, const std::string& inName)
{
	vuzReservationInfo theReservation;
	theReservation.reservationId = inID;
	theReservation.name = inName;
	theReservation.clientIdentifier = "01:02:03:04:05:06";
	theReservation.addresses = {qvIPAddress(10, 0, 0, 20)};
	return theReservation;
}

// The address is kept in its IPv6 form although it starts as IPv4, so a comparison with an IPv4
// address has to go through asIPAddress().
qvLease aLease(un8 inLast, const std::string& inName)
{
	qvLease theLease;
	theLease.address = qvIPv6(qvIPAddress(10, 0, 0, inLast));
	theLease.name = inName;
	theLease.expiry = "INACTIVE";
	return theLease;
}

// Builds a list as the payloads and replies carry it, a u32 count followed by the records. The
// overload of recordBytes picks the layout for T, so the same template serves pools, exclusions,
// reservations and leases.
template <typename T>
std::string listBytes(const std::vector<T>& inRecords)
{
	WireBytes theBytes;
	theBytes.u32(static_cast<std::uint32_t>(inRecords.size()));
	for (const T& theRecord : inRecords)
		theBytes.raw(qdtest::recordBytes(theRecord));
	return theBytes;
}
}

// The pointers given to the constructor decide two things that must agree: the flags in the
// payload and the lists read from the reply. The reply has no marks telling the kinds apart, so a
// disagreement would read one kind's bytes as another's.
TEST(qdScopeContents, WantedFlagsFollowTheGivenVectorsAndOnlyThoseKindsAreRead)
{
	const std::string kPools = listBytes(std::vector<vuzAddressPoolInfo>{aPool(1), aPool(2)});
	const std::string kExclusions =
	    listBytes(std::vector<vuzExclusionInfo>{vuzExclusionInfo(5, 7, qvIPAddress(10, 0, 0, 30), qvIPAddress(10, 0, 0, 31))});
	const std::string kReservations = listBytes(std::vector<vuzReservationInfo>{aReservation(8, "printer")});
	const std::string kLeases = listBytes(std::vector<qvLease>{aLease(5, "laptop"), aLease(6, "phone")});

	struct Case
	{
		bool itsPools, itsExclusions, itsReservations, itsLeases;
	};
	// Each kind occurs both wanted and unwanted. The third case leaves a gap in the middle: with
	// exclusions off, the reservations must be read right behind the pools.
	for (const Case& theCase : {Case{false, false, false, true}, Case{true, false, false, false},
	                            Case{true, false, true, true}, Case{true, true, true, true},
	                            Case{false, true, true, false}})
	{
		SCOPED_TRACE(testing::Message() << theCase.itsPools << theCase.itsExclusions << theCase.itsReservations
		                                << theCase.itsLeases);
		std::vector<vuzAddressPoolInfo> thePools;
		std::vector<vuzExclusionInfo> theExclusions;
		std::vector<vuzReservationInfo> theReservations;
		std::vector<qvLease> theLeases;
		// A null pointer is the only way to say that a kind is not wanted; an empty vector still
		// asks for it.
		qdNReqGetScopeContents theRequest(0x0A0B0C0D, false, theCase.itsPools ? &thePools : nullptr,
		                                  theCase.itsExclusions ? &theExclusions : nullptr,
		                                  theCase.itsReservations ? &theReservations : nullptr,
		                                  theCase.itsLeases ? &theLeases : nullptr);
		// The ID has four different bytes, so a wrong byte order shows. The closing byte is the
		// constructor's second argument: it comes before the vectors there but after the four
		// flags on the wire.
		EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes()
		                                             .u32(0x0A0B0C0D)
		                                             .flag(theCase.itsPools)
		                                             .flag(theCase.itsExclusions)
		                                             .flag(theCase.itsReservations)
		                                             .flag(theCase.itsLeases)
		                                             .u8(0)
		                                             .str());
		// Put together in the fixed order pools, exclusions, reservations, leases, with nothing at
		// all for an unwanted kind, not even a count of 0.
		std::string theReply;
		if (theCase.itsPools)
			theReply += kPools;
		if (theCase.itsExclusions)
			theReply += kExclusions;
		if (theCase.itsReservations)
			theReply += kReservations;
		if (theCase.itsLeases)
			theReply += kLeases;
		// Catches the end-of-reply check: a list skipped by mistake would leave bytes over and
		// raise the count.
		qvAssertionCapture theChecks;
		EXPECT_EQ(qvtest::feedReply(theRequest, theReply), 0);
		EXPECT_EQ(theChecks.count(), 0u) << "the reply was read to its end";
		EXPECT_EQ(thePools.size(), theCase.itsPools ? 2u : 0u);
		EXPECT_EQ(theExclusions.size(), theCase.itsExclusions ? 1u : 0u);
		EXPECT_EQ(theReservations.size(), theCase.itsReservations ? 1u : 0u);
		// ASSERT, because the lines below index into the vector and must not run when it is too
		// short.
		ASSERT_EQ(theLeases.size(), theCase.itsLeases ? 2u : 0u);
		if (theCase.itsLeases)
		{
			EXPECT_EQ(theLeases[1], aLease(6, "phone"));
			EXPECT_EQ(theLeases[0].address.asIPAddress(), qvIPAddress(10, 0, 0, 5));
		}
		if (theCase.itsReservations)
		{
			EXPECT_EQ(theReservations[0].name, "printer");
		}
	}
}

// The vectors are not cleared together at the start but one by one as reading gets to them, so
// after a failed reply the later kinds still hold what they had before.
TEST(qdScopeContents, EachGivenVectorIsEmptiedWhenItsKindIsReached)
{
	std::vector<vuzAddressPoolInfo> thePools{aPool(1), aPool(2)};
	// Three default records, which a reply that is refused at this kind must still remove.
	std::vector<vuzExclusionInfo> theExclusions(3);
	std::vector<qvLease> theLeases{aLease(1, "old")};
	qdNReqGetScopeContents theRequest(7, true, &thePools, &theExclusions, nullptr, &theLeases);
	// The null third pointer gives the 0 among the flags, and the true argument gives the last 1.
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(7).u8(1).u8(1).u8(0).u8(1).u8(1).str());

	// Zero pools empty the pool vector; the exclusion list ends early, so the leases keep theirs.
	const std::string theExclusion = qdtest::recordBytes(vuzExclusionInfo(5, 7, qvIPAddress(10, 0, 0, 30),
	                                                                       qvIPAddress(10, 0, 0, 31)));
	// The exclusion count says 2 but the bytes hold one record. The count is refused as a whole,
	// so not even the complete first exclusion is read.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(0).u32(2).raw(theExclusion)), std::out_of_range);
	EXPECT_TRUE(thePools.empty());
	EXPECT_TRUE(theExclusions.empty()) << "a count beyond the bytes left reads nothing";
	ASSERT_EQ(theLeases.size(), 1u);
	EXPECT_EQ(theLeases[0].name, "old");

	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(0).u32(1).raw(theExclusion).u32(1).raw(
	                                               qdtest::recordBytes(aLease(9, "cut")).substr(0, 20))),
	             std::out_of_range);
	// The exclusion count is right this time, so that kind is filled and stays filled although the
	// lease behind it is cut to 20 bytes.
	EXPECT_EQ(theExclusions.size(), 1u);
	EXPECT_TRUE(theLeases.size() <= 1u) << "the kind being read is at most partly filled";
}

TEST(qdScopeContents, ReservationsAreCreatedSavedAndDeleted)
{
	// Two IDs that no reply contains, so what is left of them would show.
	std::vector<un32> theIDs{99, 98};
	qdNReqCreateReservation theNone({}, "nothing", theIDs);
	EXPECT_EQ(qvtest::payloadOf(theNone), WireBytes().u32(0).text("nothing").str());
	EXPECT_EQ(qvtest::feedReply(theNone, WireBytes().u32(0)), 0);
	EXPECT_TRUE(theIDs.empty()) << "emptied even when the reply holds no IDs";

	// Neither record has an ID of its own yet; the IDs come back in the reply.
	const std::vector<vuzReservationInfo> theRecords{aReservation(kNoObjectID, "a"), aReservation(kNoObjectID, "b")};
	qdNReqCreateReservation theCreate(theRecords, "two", theIDs);
	EXPECT_EQ(qvtest::payloadOf(theCreate), WireBytes().raw(listBytes(theRecords)).text("two").str());
	EXPECT_EQ(qvtest::feedReply(theCreate, WireBytes().u32(2).u32(41).u32(40)), 0);
	// 41 before 40: the IDs keep the order of the reply and are not sorted.
	EXPECT_EQ(theIDs, (std::vector<un32>{41, 40}));
	// A count beyond the reply fails before anything is reserved, the vector already emptied.
	EXPECT_THROW(qvtest::feedReply(theCreate, WireBytes().u32(0x40000000).u32(1)), std::out_of_range);
	// 0x40000000 IDs of four bytes make 0x100000000 bytes, which is 0 in 32 bits. A size check
	// that multiplied in that width would let this count through.
	EXPECT_TRUE(theIDs.empty());

	// Dereferencing the pointer gives payloadOf an lvalue, and the request lives until the end of
	// the whole expression. Saving sends the records in the same layout as creating does.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqSaveReservation>(theRecords, "both")),
	          WireBytes().raw(listBytes(theRecords)).text("both").str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqDeleteReservation>(std::vector<un32>{41, 40}, "gone")),
	          WireBytes().u32(2).u32(41).u32(40).text("gone").str());
}

TEST(qdScopeContents, PoolExclusionAndLeasePayloads)
{
	qdNReqSaveAddressPool theSave(aPool(kNoObjectID), qdFailoverPeer("peer-a"), true, true, "pool");
	// Only the name of the peer is given; all its other fields are the defaults of qdFailoverPeer,
	// so changing a default there changes this payload. The pool comes first, then the peer, the
	// two bools and the text.
	EXPECT_EQ(qvtest::payloadOf(theSave), WireBytes()
	                                          .raw(qdtest::recordBytes(aPool(kNoObjectID)))
	                                          .text("peer-a").flag(true).text("").u16(647).text("").u16(647)
	                                          .u32(30).u32(10).u32(225).u16(128).u32(3)
	                                          .u8(1).u8(1).text("pool")
	                                          .str());
	// Until a reply arrives, the ID is the one of the pool that was given.
	EXPECT_EQ(theSave.getPoolID(), kNoObjectID);
	qvAssertionCapture theChecks;
	// The reply's ID replaces the given one. The zero byte behind it is left unread and not
	// reported, in contrast to the scope contents request.
	EXPECT_EQ(qvtest::feedReply(theSave, WireBytes().u32(401).u8(0)), 0);
	EXPECT_EQ(theChecks.count(), 0u) << "no end-of-reply check";
	EXPECT_EQ(theSave.getPoolID(), 401u);

	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqDeleteAddressPool>(12, true, "pool")),
	          WireBytes().u32(12).u8(1).text("pool").str());
	const vuzExclusionInfo theExclusion(kNoObjectID, 7, qvIPAddress(10, 0, 0, 30), qvIPAddress(10, 0, 0, 31));
	// The record is spelled out field by field here instead of through recordBytes, so its layout
	// is checked on its own too.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqSaveExcludeRange>(theExclusion, "ex")),
	          WireBytes()
	              .u32(kNoObjectID).u32(7).ipv4(10, 0, 0, 30).ipv4(10, 0, 0, 31).text("ex").str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqDeleteExcludeRange>(13, "ex")),
	          WireBytes().u32(13).text("ex").str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqDeleteLease>(7, qvIPAddress(10, 0, 0, 5))),
	          qvtest::fromHex("00000007 00000000 00000000 0000FFFF 0A000005"));
	const std::vector<qvLease> theLeases{aLease(5, "laptop")};
	// Unlike its neighbours that save or delete pools and exclusions, this request ends with its
	// records and carries no text.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqCreateLeases>(3, theLeases)),
	          WireBytes().u32(3).raw(listBytes(theLeases)).str());
}
