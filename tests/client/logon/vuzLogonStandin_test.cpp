// The log-on, session and user requests of the client against the real stand-in central server,
// over encrypted connections: one stand-in for the suite, as no case changes its data.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <memory>
#include <ostream>

#include "netrequests/vuzNReqGetSessionInfo.h"
#include "netrequests/vuzNReqGetUserConfiguration.h"
#include "netrequests/vuzNReqGetUserPrivileges.h"
#include "netrequests/vuzNReqGetUsersAndGroups.h"
#include "netrequests/vuzNReqLogin.h"
#include "netrequests/vuzNReqReconnect.h"
#include "netrequests/vuzNReqSendMessage.h"
#include "netrequests/vuzNReqWho.h"
#include "users/xwUserInfo.h"
#include "vuzLogonStandin.h"

namespace
{
class vuzLogonStandin : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		sStandin = new qvtest::StandinProcess(QV_STANDIN_BINARY, logontest::standinOptions());
		// A failed assertion only leaves this function. The pointer stays set, which is why
		// SetUp() also asks whether the process is running.
		ASSERT_TRUE(sStandin->start());
	}
	static void TearDownTestSuite()
	{
		delete sStandin;
		// Reset so that SetUp() can never meet a pointer to the deleted process, for instance when
		// the suite is run repeatedly in one program.
		sStandin = nullptr;
	}
	void SetUp() override
	{
		// A stand-in that did not start fails every case with its output.
		ASSERT_NE(sStandin, nullptr);
		ASSERT_TRUE(sStandin->running());
	}

	// Static because googletest makes a new fixture object for each case, while the process has to
	// outlast them all.
	static qvtest::StandinProcess* sStandin;
};
qvtest::StandinProcess* vuzLogonStandin::sStandin = nullptr;

// The privileges as gUser holds them.
struct Privileges
{
	// The order matters: privilegesOfTheUser() and the table of cases fill the members by
	// position. The three access flags come first, then the three module admin flags in the same
	// order of modules, then the system-wide admin and the appliances.
	bool itsDNSAccess, itsIPAMAccess, itsDHCPAccess, itsDNSAdmin, itsIPAMAdmin, itsDHCPAdmin, itsAdmin, itsAppliance;
	std::array<bool, 5> itsFurther;
	// Compares every member, the five further flags included, so one EXPECT_EQ covers the whole
	// set.
	bool operator==(const Privileges&) const = default;
};

// Copies the flags out of the global gUser, so the result is a snapshot that a later request does
// not change.
Privileges privilegesOfTheUser()
{
	return {gUser.canAccessDNS(),  gUser.canAccessIPAM(), gUser.canAccessDHCP(), gUser.canAdminDNS(),
	        gUser.canAdminIPAM(),  gUser.canAdminDHCP(),  gUser.isAdmin(),       gUser.canAdminAppliances(),
	        gUser.getFurtherPrivileges()};
}

// Used by googletest to print both sides of a failed comparison. Each module shows its access
// digit and then its admin digit: the user dhcpadmin reads "DNS 00 IPAM 10 DHCP 11 admin 0
// appliance 0", followed by the further flags.
std::ostream& operator<<(std::ostream& ioStream, const Privileges& inPrivileges)
{
	ioStream << "DNS " << inPrivileges.itsDNSAccess << inPrivileges.itsDNSAdmin << " IPAM " << inPrivileges.itsIPAMAccess
	         << inPrivileges.itsIPAMAdmin << " DHCP " << inPrivileges.itsDHCPAccess << inPrivileges.itsDHCPAdmin
	         << " admin " << inPrivileges.itsAdmin << " appliance " << inPrivileges.itsAppliance << " further";
	for (const bool theFlag : inPrivileges.itsFurther)
		ioStream << ' ' << theFlag;
	return ioStream;
}
}

TEST_F(vuzLogonStandin, ConnectsEncryptedAndLogsOnWithTheConnectionsKeepAliveAndTimeOut)
{
	qvConnectionInfo theInfo;
	qvtest::HandlerPtr theHandler = logontest::connect(*sStandin, &theInfo);
	ASSERT_TRUE(theHandler);
	EXPECT_EQ(theInfo.itsProtocolVersion, 4128);
	EXPECT_EQ(theInfo.itsBuildVersion, "8.2.0.77");
	EXPECT_TRUE(theInfo.itsHasFingerPrint);
	EXPECT_EQ(theInfo.itsPlatform, 12u);
	EXPECT_TRUE(vuzNReqLogin::isEncrypted(theHandler.get()));

	// Both values must be set before the log-on runs, because the request sends them in its
	// payload. The log line awaited below has to repeat exactly these two numbers.
	theHandler->setHelloValue(80000);
	theHandler->setTimeoutValue(240000);
	// Start values that differ from the expected ones, so the checks after the request prove that
	// the reply wrote both the text and the flag.
	std::string theText = "before";
	bool theFlag = false;
	vuzNReqLogin theLogin("alice", "alice-secret-1", vuzClientType_commandLine, false, theText, theFlag);
	std::string theError;
	ASSERT_EQ(qvtest::runRequest(*theHandler, theLogin, &theError), 0) << theError;
	EXPECT_EQ(theText, "Welcome, operator.");
	EXPECT_TRUE(theFlag);
	// The stand-in's side of the connection takes both values from the payload.
	EXPECT_TRUE(sStandin->waitForLog(
	    "Logged on \"alice\" from [127.0.0.1]: keep-alive 80000 ms, time-out 240000 ms."));
	// "alice" and "alice-secret-1" with their terminators, client type, keep-alive, time-out, flag.
	const std::vector<std::string> theLines = logontest::journalLines(*sStandin, "Login");
	// The size of 34 adds up from 5 + 1 bytes for the name, 14 + 1 for the password and 13 for the
	// four remaining fields. The last line is the one to check, as other cases may have logged on
	// before.
	ASSERT_FALSE(theLines.empty());
	EXPECT_NE(theLines.back().find("user=\"alice\" type=0x0001 name=Login size=34 result=0"), std::string::npos)
	    << theLines.back();
}

TEST_F(vuzLogonStandin, SessionRecordOfTheLoggedOnUser)
{
	const un32 theBefore = static_cast<un32>(std::time(nullptr));
	qvtest::HandlerPtr theHandler = logontest::loggedOn(*sStandin, "alice", "alice-secret-1");
	ASSERT_TRUE(theHandler);
	const un32 theAfter = static_cast<un32>(std::time(nullptr));
	// Both forms of the request have to deliver the same record.
	for (const bool theRefresh : {false, true})
	{
		// The record is emptied first, otherwise the second pass could succeed on the values left
		// by the first.
		gUser.setSessionInfo(vuzSessionInfo());
		un32 theFirst = 0;
		un32 theSecond = 0;
		// The request writes straight into the session record of gUser, which is why the checks
		// below can read it back from there.
		vuzNReqGetSessionInfo theRequest(theRefresh, gUser.getSessionInfo(), theFirst, theSecond);
		std::string theError;
		ASSERT_EQ(qvtest::runRequest(*theHandler, theRequest, &theError), 0) << theError;
		const vuzSessionInfo& theSession = gUser.getSessionInfo();
		EXPECT_EQ(theSession.userId, 7u);
		EXPECT_EQ(gUser.getCurrentUserName(), "alice");
		EXPECT_GE(theSession.loginTime.getTimeAsSecSince1970(), theBefore);
		EXPECT_LE(theSession.loginTime.getTimeAsSecSince1970(), theAfter);
		EXPECT_EQ(theSession.clientAddress.dottedFormat(), "127.0.0.1");
		// The user's groups, their names, the client type.
		EXPECT_EQ(theSession.values, (std::vector<un32>{3, 4}));
		EXPECT_EQ(theSession.texts, (std::vector<std::string>{"Ops", "All"}));
		EXPECT_EQ(theSession.value1, 2u);
		EXPECT_TRUE(theSession.isAdmin);
		EXPECT_TRUE(theSession.flag2);
		EXPECT_EQ(theSession.properties.count(), 2u);
		EXPECT_EQ(theSession.properties.getString("Locale"), "en");
		EXPECT_EQ(theSession.properties.getString("theme"), "dark");
		// Both numbers began at 0, so they can only come from the reply.
		EXPECT_EQ(theFirst, 258u);
		EXPECT_EQ(theSecond, 0xFFFFFFFFu);
	}
	const std::vector<std::string> theLines = logontest::journalLines(*sStandin, "GetSessionInfo");
	// The loop alone adds two lines; cases that ran earlier may have added more. The last line
	// belongs to the pass with theRefresh set.
	ASSERT_GE(theLines.size(), 2u);
	EXPECT_NE(theLines.back().find("size=1 result=0"), std::string::npos) << theLines.back();
}

// The admin flag of a module only with access to it; reply 10 is the DHCP admin, reply 11 the IPAM
// admin; the session's admin flag follows the system-wide admin.
TEST_F(vuzLogonStandin, PrivilegesIntoTheLoggedOnUser)
{
	// One row for each user, with the flags in the order of Privileges; empty braces stand for
	// five further flags that are all false. Alice comes first with everything granted, so bob's
	// empty row also shows that a reply takes flags away and does not merely add them.
	const struct
	{
		const char* itsUser;
		const char* itsPassword;
		Privileges itsPrivileges;
	} kCases[] = {
	    {"alice", "alice-secret-1", {true, true, true, true, true, true, true, true, {true, true, true, true, true}}},
	    {"bob", "bob-secret-2", {false, false, false, false, false, false, false, false, {}}},
	    {"dnsnoaccess", "pw-11", {false, true, true, false, false, false, true, false, {true, false, true, false, true}}},
	    {"dhcpadmin", "pw-12", {false, true, true, false, false, true, false, false, {}}},
	    {"ipamadmin", "pw-13", {false, true, true, false, true, false, false, true, {}}},
	    {"noaccess", "pw-14", {false, false, false, false, false, false, false, false, {}}},
	};
	for (const auto& theCase : kCases)
	{
		qvtest::HandlerPtr theHandler = logontest::loggedOn(*sStandin, theCase.itsUser, theCase.itsPassword);
		ASSERT_TRUE(theHandler) << theCase.itsUser;
		un32 theFirst = 0;
		un32 theSecond = 0;
		// gUser is global and still holds the previous user, so the session record and the
		// privileges are both fetched anew before anything is compared.
		vuzNReqGetSessionInfo theSession(false, gUser.getSessionInfo(), theFirst, theSecond);
		ASSERT_EQ(qvtest::runRequest(*theHandler, theSession), 0) << theCase.itsUser;
		vuzNReqGetUserPrivileges thePrivileges;
		ASSERT_EQ(qvtest::runRequest(*theHandler, thePrivileges), 0) << theCase.itsUser;
		EXPECT_EQ(gUser.getCurrentUserName(), theCase.itsUser);
		EXPECT_EQ(privilegesOfTheUser(), theCase.itsPrivileges) << theCase.itsUser;
		EXPECT_EQ(gUser.getSessionInfo().isAdmin, theCase.itsPrivileges.itsAdmin) << theCase.itsUser;
	}
}

// Asked by bob, who has no privileges at all: the list does not depend on them.
TEST_F(vuzLogonStandin, UsersAndGroups)
{
	qvtest::HandlerPtr theHandler = logontest::loggedOn(*sStandin, "bob", "bob-secret-2");
	ASSERT_TRUE(theHandler);
	std::vector<vuzUserInfo> theUsers;
	std::vector<vuzGroupInfo> theGroups;
	vuzNReqGetUsersAndGroups theRequest(&theUsers, &theGroups);
	ASSERT_EQ(qvtest::runRequest(*theHandler, theRequest), 0);
	// The sizes are asserted, not just expected, because the checks below index into the vectors
	// and a shorter list would be read past its end.
	ASSERT_EQ(theUsers.size(), 6u);
	const vuzUserInfo& theAlice = theUsers[0];
	EXPECT_EQ(theAlice.value1, 70u);
	EXPECT_EQ(theAlice.userId, 7u);
	EXPECT_EQ(theAlice.name, "alice");
	EXPECT_EQ(theAlice.value2, 2u);
	EXPECT_EQ(theAlice.text1, "t5");
	EXPECT_EQ(theAlice.fullName, "Alice Example");
	EXPECT_EQ(theAlice.text2, "t7");
	EXPECT_EQ(theAlice.description, "Operator");
	EXPECT_EQ(theAlice.text3, "t9");
	EXPECT_EQ(theAlice.lastLogin.getTimeAsSecSince1970(), 1700000000u);
	// A user who never logged on.
	EXPECT_EQ(theUsers[1].userId, 9u);
	EXPECT_EQ(theUsers[1].name, "bob");
	// A time of 0 marks the missing log-on, unlike alice's 1700000000 above.
	EXPECT_EQ(theUsers[1].lastLogin.getTimeAsSecSince1970(), 0u);
	EXPECT_EQ(theUsers[5].name, "noaccess");

	ASSERT_EQ(theGroups.size(), 2u);
	EXPECT_EQ(theGroups[0].value1, 30u);
	EXPECT_EQ(theGroups[0].groupId, 3u);
	EXPECT_EQ(theGroups[0].name, "Ops");
	EXPECT_EQ(theGroups[0].description, "Operators");
	EXPECT_TRUE(theGroups[0].flag1);
	EXPECT_FALSE(theGroups[0].flag2);
	EXPECT_EQ(theGroups[1].groupId, 4u);
	EXPECT_EQ(theGroups[1].description, "");
	EXPECT_FALSE(theGroups[1].flag1);
	EXPECT_TRUE(theGroups[1].flag2);
}

TEST_F(vuzLogonStandin, UserConfigurationPairs)
{
	qvtest::HandlerPtr theHandler = logontest::loggedOn(*sStandin, "alice", "alice-secret-1");
	ASSERT_TRUE(theHandler);
	qvProperties theProperties;
	// One entry that the reply does not mention and one that it replaces. With Columns and Zone
	// arriving, the count is 2 + 2 - 1 = 3.
	theProperties.putString("Kept", "yes");
	theProperties.putString("zone", "old.example.");
	vuzNReqGetUserConfiguration theRequest(7, theProperties);
	ASSERT_EQ(qvtest::runRequest(*theHandler, theRequest), 0);
	EXPECT_EQ(theProperties.count(), 3u);
	// The TAB in a value arrives as it was stored; the key replaces one that differs in case only.
	EXPECT_EQ(theProperties.getString("Columns"), "name\ttype");
	EXPECT_EQ(theProperties.getString("Zone"), "example.com.");
	EXPECT_EQ(theProperties.getString("Kept"), "yes");

	// A user without a configuration: nothing arrives, the properties stay as they were.
	vuzNReqGetUserConfiguration theNone(9, theProperties);
	ASSERT_EQ(qvtest::runRequest(*theHandler, theNone), 0);
	// The same properties are passed again on purpose: an empty reply must neither clear them nor
	// add to them.
	EXPECT_EQ(theProperties.count(), 3u);
}

TEST_F(vuzLogonStandin, ReconnectOfTwoServersSendsTwoPayloadsOfFiveBytes)
{
	qvtest::HandlerPtr theHandler = logontest::loggedOn(*sStandin, "alice", "alice-secret-1");
	ASSERT_TRUE(theHandler);
	// Counted beforehand because the journal is shared by the suite; only the lines after this
	// position belong to this case.
	const size_t theEarlier = logontest::journalLines(*sStandin, "Reconnect").size();
	// The result depends on the pair, not on the number alone: server 5 succeeds with the DNS flag
	// and fails without it, and server 6 the other way round.
	const struct
	{
		un32 itsId;
		bool itsDNS;
		bool itsResult;
	} kServers[] = {{5, true, true}, {6, false, true}, {5, false, false}, {6, true, false}};
	// One request object serves all four runs. The first two succeed and the last two do not, so a
	// result left over from an earlier run would show.
	vuzNReqReconnect theRequest;
	for (const auto& theServer : kServers)
	{
		theRequest.reconnect(theServer.itsId, theServer.itsDNS);
		// The request itself returns 0 even when the server could not be reconnected; that outcome
		// is in the reply and is read with getResult().
		ASSERT_EQ(qvtest::runRequest(*theHandler, theRequest), 0) << theServer.itsId;
		EXPECT_EQ(theRequest.getResult(), theServer.itsResult) << theServer.itsId << " " << theServer.itsDNS;
	}
	const std::vector<std::string> theLines = logontest::journalLines(*sStandin, "Reconnect");
	// Four runs give four lines, each with 4 bytes for the number and 1 for the flag.
	ASSERT_EQ(theLines.size(), theEarlier + 4);
	for (size_t i = theEarlier; i < theLines.size(); ++i)
		EXPECT_NE(theLines[i].find("size=5 result=0"), std::string::npos) << theLines[i];
}

TEST_F(vuzLogonStandin, MessageToAllUsers)
{
	qvtest::HandlerPtr theHandler = logontest::loggedOn(*sStandin, "alice", "alice-secret-1");
	ASSERT_TRUE(theHandler);
	vuzNReqSendMessage theRequest("Maintenance at noon");
	ASSERT_EQ(qvtest::runRequest(*theHandler, theRequest), 0);
	const std::vector<std::string> theLines = logontest::journalLines(*sStandin, "SendMessage");
	ASSERT_FALSE(theLines.empty());
	// "Maintenance at noon" has 19 characters, and its terminator makes 20 bytes.
	EXPECT_NE(theLines.back().find("size=20 result=0"), std::string::npos) << theLines.back();
}

TEST_F(vuzLogonStandin, WrongCredentialsAreRefusedWithTheStandinsText)
{
	qvtest::HandlerPtr theHandler = logontest::connect(*sStandin);
	ASSERT_TRUE(theHandler);
	// A wrong password, the right one with a character too many, an empty one, and a valid
	// password under an unknown name. All four get the same code and text, so the answer does not
	// tell which part was wrong.
	const struct
	{
		const char* itsUser;
		const char* itsPassword;
	} kCases[] = {{"alice", "wrong"}, {"alice", "alice-secret-12"}, {"alice", ""}, {"nobody", "alice-secret-1"}};
	// All attempts share one connection, so each refusal must leave it open for the next.
	for (const auto& theCase : kCases)
	{
		std::string theText;
		std::string theReplyText = "untouched";
		EXPECT_EQ(logontest::logOn(*theHandler, theCase.itsUser, theCase.itsPassword, &theText, &theReplyText), 16394)
		    << theCase.itsUser << "/" << theCase.itsPassword;
		EXPECT_NE(theText.find("The user name or the password is not valid."), std::string::npos) << theText;
		// A refused log-on has no reply to read.
		EXPECT_EQ(theReplyText, "untouched");
	}
	// Still not logged on.
	vuzNReqGetUserPrivileges thePrivileges;
	EXPECT_EQ(qvtest::runRequest(*theHandler, thePrivileges), 770);
}

TEST_F(vuzLogonStandin, RequestsBeforeTheLogOnAreRefusedWith770)
{
	qvtest::HandlerPtr theHandler = logontest::connect(*sStandin);
	ASSERT_TRUE(theHandler);
	// Every privilege is granted beforehand, so a refused request that still touched them would
	// show in the check at the end.
	gUser.setUserPriv(true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
	                  true);
	// A default record has kNoObjectID as its user, which is what must still be there after the
	// refusals.
	gUser.setSessionInfo(vuzSessionInfo());
	std::vector<vuzSessionInfo> theSessions;
	un32 theFirst = 0;
	un32 theSecond = 0;
	std::vector<vuzUserInfo> theUsers;
	std::vector<vuzGroupInfo> theGroups;
	qvProperties theProperties;
	// Kept out of the array below because the server has to be set with reconnect() before the
	// request is run.
	vuzNReqReconnect theReconnect;
	theReconnect.reconnect(5, true);
	// The requests write to the targets declared above, which therefore must outlive them; the
	// order of declaration sees to that. Running them through the base class lets one loop check
	// them all, and getName() tells which one failed.
	std::unique_ptr<qvNetRequest> theRequests[] = {
	    std::make_unique<vuzNReqWho>(theSessions),
	    std::make_unique<vuzNReqGetSessionInfo>(false, gUser.getSessionInfo(), theFirst, theSecond),
	    std::make_unique<vuzNReqGetUserPrivileges>(),
	    std::make_unique<vuzNReqGetUsersAndGroups>(&theUsers, &theGroups),
	    std::make_unique<vuzNReqSendMessage>("hello"),
	    std::make_unique<vuzNReqGetUserConfiguration>(7, theProperties),
	};
	for (const std::unique_ptr<qvNetRequest>& theRequest : theRequests)
		EXPECT_EQ(qvtest::runRequest(*theHandler, *theRequest), 770) << theRequest->getName();
	EXPECT_EQ(qvtest::runRequest(*theHandler, theReconnect), 770);
	// The targets are as they were.
	EXPECT_TRUE(theSessions.empty());
	EXPECT_EQ(gUser.getSessionInfo().userId, kNoObjectID);
	EXPECT_TRUE(gUser.canAccessDNS());
	EXPECT_TRUE(theUsers.empty());
	EXPECT_EQ(theProperties.count(), 0u);
}
