// The DHCP server requests: restarts, failover peers and the DHCP groups of an object.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "netrequests/qdNReqCreateDHCPGroup.h"
#include "netrequests/qdNReqDeleteDHCPGroup.h"
#include "netrequests/qdNReqDeleteFailoverPeer.h"
#include "netrequests/qdNReqGetFailoverPeers.h"
#include "netrequests/qdNReqGetGroupList.h"
#include "netrequests/qdNReqRestartServers.h"
#include "netrequests/qdNReqUpdateDHCPGroup.h"
#include "netrequests/qdNReqUpdateFailoverPeer.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "client/dhcprequests/qdDHCPBytes.h"

using qvtest::WireBytes;

namespace
{
// A peer built from a name, field by field in wire order.
std::string namedPeerBytes(const std::string& inName)
{
	// By position, the first 647 is the peer's own port, 225 its mclt, 128 its split and 3 its
	// loadBalanceMaxSeconds; the peer-b reply further down is decoded in the same order.
	return WireBytes().text(inName).flag(true).text("").u16(647).text("").u16(647).u32(30).u32(10).u32(225).u16(128).u32(3);
}

// Records the delegate calls so that a test can look at them after the reply has been read. Of a
// row's reservations it keeps just the number, and the unnamed parameters are dropped.
class GroupRows : public qdNReqGetGroupList::responseDelegate
{
public:
	void beginGroups(bool inValue) override { itsBegins.push_back(inValue); }
	void addGroup(un32 inID, const std::string& inName, un32, bool, bool inCanReadOptions, bool inCanWriteOptions, bool,
	              const std::vector<vuzReservationInfo>& inReservations) override
	{
		itsRows.push_back({inID, inName, inCanReadOptions, inCanWriteOptions, inReservations.size()});
	}

	struct Row
	{
		un32 itsID;
		std::string itsName;
		bool itsCanRead, itsCanWrite;
		size_t itsReservations;
	};
	std::vector<bool> itsBegins;
	std::vector<Row> itsRows;
};
}

TEST(qdGroups, GroupRowsGoToTheDelegateUntilTheReplyIsUsedUp)
{
	GroupRows theRows;
	qdNReqGetGroupList theOnlyBool(objectType_dhcpServer, 4, &theRows);
	EXPECT_EQ(qvtest::payloadOf(theOnlyBool), WireBytes().u32(3).u32(4).str());
	// The flag goes to beginGroups. No row count follows it: rows are read until the bytes run
	// out, so a reply of one flag is a complete, empty list.
	EXPECT_EQ(qvtest::feedReply(theOnlyBool, WireBytes().flag(true)), 0);
	EXPECT_EQ(theRows.itsBegins, std::vector<bool>{true});
	EXPECT_TRUE(theRows.itsRows.empty());

	vuzReservationInfo theReservation;
	theReservation.name = "printer";
	// Inside a row the reservations do carry a count, here 1, followed by that many records.
	const std::string theReservations = WireBytes().u32(1).raw(qdtest::recordBytes(theReservation));
	qvAssertionCapture theChecks;
	GroupRows theTwo;
	qdNReqGetGroupList theRequest(objectType_dhcpScope, 70, &theTwo);
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes()
	                                            .flag(false)
	                                            .u32(1).text("lab").u32(0).flag(false).flag(true).flag(true).flag(false).raw(theReservations)
	                                            .u32(2).text("ro").u32(0).flag(false).flag(false).flag(true).flag(false).u32(0)),
	          0);
	EXPECT_EQ(theTwo.itsBegins, std::vector<bool>{false});
	ASSERT_EQ(theTwo.itsRows.size(), 2u);
	EXPECT_EQ(theTwo.itsRows[0].itsName, "lab");
	EXPECT_EQ(theTwo.itsRows[0].itsReservations, 1u);
	// A row that may write options but not read them is reported and still delivered.
	EXPECT_EQ(theTwo.itsRows[1].itsID, 2u);
	EXPECT_TRUE(theTwo.itsRows[1].itsCanWrite);
	EXPECT_FALSE(theTwo.itsRows[1].itsCanRead);
	EXPECT_TRUE(theChecks.saw("!canWriteOptions || canReadOptions"));
	// The row "lab" may both read and write, so it passes the check; the single report comes from
	// "ro".
	EXPECT_EQ(theChecks.count(), 1u);

	// A row cut short fails the request; the rows before it were delivered.
	GroupRows theCut;
	qdNReqGetGroupList theShort(objectType_dhcpScope, 70, &theCut);
	// The row stops after two of its four flags, so the next read runs past the end. beginGroups
	// was called by then, but addGroup gets a row only when it is complete, so nothing of "lab" is
	// recorded.
	EXPECT_THROW(qvtest::feedReply(theShort, WireBytes().flag(true).u32(1).text("lab").u32(0).flag(true).flag(true)),
	             std::out_of_range);
	EXPECT_EQ(theCut.itsBegins.size(), 1u);
	EXPECT_TRUE(theCut.itsRows.empty());
}

TEST(qdGroups, CreateUpdateDeleteAndRestart)
{
	qdNReqCreateDHCPGroup theCreate(objectType_dhcpServer, 4, "lab", "the lab");
	// The ID is valid only after a reply was read; until then it is 0xFFFFFFFF.
	EXPECT_EQ(theCreate.getGroupID(), 0xFFFFFFFFu);
	EXPECT_EQ(qvtest::payloadOf(theCreate), WireBytes().u32(3).u32(4).text("lab").text("the lab").str());
	EXPECT_EQ(qvtest::feedReply(theCreate, WireBytes().u32(12)), 0);
	EXPECT_EQ(theCreate.getGroupID(), 12u);

	// The temporary unique_ptr keeps the request alive to the end of the comparison, so payloadOf
	// works on a live object.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqUpdateDHCPGroup>(12, "lab2", "x")),
	          WireBytes().u32(12).text("lab2").text("x").str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqDeleteDHCPGroup>(12, 1, "gone")),
	          WireBytes().u32(12).u8(1).text("gone").str());
	// The server list goes out as its count and then the IDs: 2, 4, 5.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqRestartServers>(std::vector<un32>{4, 5})),
	          WireBytes().u32(2).u32(4).u32(5).str());
}

TEST(qdFailoverPeers, APeerFromANameCarriesTheDefaults)
{
	EXPECT_EQ(qdtest::recordBytes(qdFailoverPeer("peer-a")), namedPeerBytes("peer-a"));

	qdFailoverPeer theNew("peer-a");
	// Just the port differs between the old and the new peer, so swapping the two records in the
	// payload would show as 847 in the wrong place.
	theNew.port = 847;
	qdNReqUpdateFailoverPeer theUpdate(6, qdFailoverPeer("peer-a"), theNew, "port");
	const std::string theChanged = WireBytes().text("peer-a").flag(true).text("").u16(847).text("").u16(647)
	                                   .u32(30).u32(10).u32(225).u16(128).u32(3);
	EXPECT_EQ(qvtest::payloadOf(theUpdate),
	          WireBytes().u32(6).raw(namedPeerBytes("peer-a")).raw(theChanged).text("port").str());
	qdNReqDeleteFailoverPeer theDelete(6, theNew, theNew, "gone");
	EXPECT_EQ(qvtest::payloadOf(theDelete), WireBytes().u32(6).raw(theChanged).raw(theChanged).text("gone").str());
}

TEST(qdFailoverPeers, GetFailoverPeersReplacesTheCallersVector)
{
	// The old entry shows that a reply with a count of 0 clears the vector. The request writes
	// into the caller's vector while reading, so the vector must outlive it.
	std::vector<qdFailoverPeer> thePeers{qdFailoverPeer("old")};
	qdNReqGetFailoverPeers theRequest(6, thePeers);
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(6).str());
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(0)), 0);
	EXPECT_TRUE(thePeers.empty());

	const std::string theOther = WireBytes().text("peer-b").flag(false).text("192.0.2.68").u16(847).text("192.0.2.67")
	                                 .u16(647).u32(3600).u32(5).u32(60).u16(50).u32(7);
	// The same request reads a second reply. Its two peers are the whole content afterwards, not
	// an addition to what was there.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(2).raw(namedPeerBytes("peer-a")).raw(theOther)), 0);
	ASSERT_EQ(thePeers.size(), 2u);
	EXPECT_EQ(thePeers[0], qdFailoverPeer("peer-a"));
	EXPECT_EQ(thePeers[1].name, "peer-b");
	EXPECT_FALSE(thePeers[1].role);
	EXPECT_EQ(thePeers[1].port, 847);
	EXPECT_EQ(thePeers[1].mclt, 60u);
	EXPECT_EQ(thePeers[1].split, 50);
	EXPECT_EQ(thePeers[1].loadBalanceMaxSeconds, 7u);
	// The count promises 1000 peers but the bytes hold one, so the second read throws. Neither
	// peer-b nor the two peers of the reply before stay behind: after a failure the caller sees an
	// empty vector.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(1000).raw(theOther)), std::out_of_range);
	EXPECT_TRUE(thePeers.empty());
}
