// The DHCP server requests: restarts and the DHCP groups of an object.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "netrequests/qdNReqCreateDHCPGroup.h"
#include "netrequests/qdNReqDeleteDHCPGroup.h"
#include "netrequests/qdNReqGetGroupList.h"
#include "netrequests/qdNReqRestartServers.h"
#include "netrequests/qdNReqUpdateDHCPGroup.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "client/dhcprequests/qdDHCPBytes.h"

using qvtest::WireBytes;

namespace
{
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
	EXPECT_EQ(qvtest::feedReply(theOnlyBool, WireBytes().flag(true)), 0);
	EXPECT_EQ(theRows.itsBegins, std::vector<bool>{true});
	EXPECT_TRUE(theRows.itsRows.empty());

	vuzReservationInfo theReservation;
	theReservation.name = "printer";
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
	EXPECT_EQ(theChecks.count(), 1u);

	// A row cut short fails the request; the rows before it were delivered.
	GroupRows theCut;
	qdNReqGetGroupList theShort(objectType_dhcpScope, 70, &theCut);
	EXPECT_THROW(qvtest::feedReply(theShort, WireBytes().flag(true).u32(1).text("lab").u32(0).flag(true).flag(true)),
	             std::out_of_range);
	EXPECT_EQ(theCut.itsBegins.size(), 1u);
	EXPECT_TRUE(theCut.itsRows.empty());
}

TEST(qdGroups, CreateUpdateDeleteAndRestart)
{
	qdNReqCreateDHCPGroup theCreate(objectType_dhcpServer, 4, "lab", "the lab");
	EXPECT_EQ(theCreate.getGroupID(), 0xFFFFFFFFu);
	EXPECT_EQ(qvtest::payloadOf(theCreate), WireBytes().u32(3).u32(4).text("lab").text("the lab").str());
	EXPECT_EQ(qvtest::feedReply(theCreate, WireBytes().u32(12)), 0);
	EXPECT_EQ(theCreate.getGroupID(), 12u);

	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqUpdateDHCPGroup>(12, "lab2", "x")),
	          WireBytes().u32(12).text("lab2").text("x").str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqDeleteDHCPGroup>(12, 1, "gone")),
	          WireBytes().u32(12).u8(1).text("gone").str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<qdNReqRestartServers>(std::vector<un32>{4, 5})),
	          WireBytes().u32(2).u32(4).u32(5).str());
}
