// XML commands and the pushed message end to end: the client's classes over a logged-on
// connection to the real qvstandin, loaded with the demo data set or a small fixture.
#include <gtest/gtest.h>

#include <json/json.h>
#include <tinyxml.h>

#include <functional>
#include <vector>

#include "messages/qvException.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/vuzNReqLogin.h"
#include "netrequests/vuzNReqSendMessage.h"
#include "netrequests/xwNResMessage.h"
#include "netrequests/xwXMLSession.h"
#include "support/qvRawRequest.h"
#include "support/qvStandinProcess.h"
#include "threads/qvThread.h"
#include "util/qvJsonUtils.h"
#include "util/qvMessageReporter.h"
#include "util/qvProperties.h"
#include "util/qvXMLUtil.h"
#include "util/qvXPathUtil.h"

namespace
{
// Bounds each single wait in run(). A request that gets no reply costs up to two of these, one for
// the reply and one after the cancel.
constexpr un32 kReplyTimeout = 10000;

// Runs the request within bounds: 0 or the failure's code, its text in outText.
un16 run(qvNetObjectHandler& inHandler, qvNetRequest& ioRequest, std::string* outText = nullptr)
{
	ioRequest.execute(&inHandler);
	if (!ioRequest.waitFor(kReplyTimeout))
	{
		// The callers keep their requests in local variables, so a cancelled request gets a second
		// bounded wait to come to its end before it goes out of scope.
		ioRequest.cancel();
		ioRequest.waitFor(kReplyTimeout);
		ADD_FAILURE() << ioRequest.getName() << " got no reply";
	}
	// The text is copied on success as well as on failure, so a caller can put it into an
	// assertion message without asking first how the request ended.
	if (outText)
		*outText = ioRequest.getErrorMessage().buildMessage();
	// Zero must mean success alone. A request that failed without setting a code is therefore
	// reported as 0xFFFF.
	return ioRequest.successful() ? 0 : (ioRequest.getErrorCode() != 0 ? ioRequest.getErrorCode() : 0xFFFF);
}

// A connection that logged on as the user and is marked so, as the client's log-on does. With
// inMessages it accepts the pushed message, as the client's log-on sets it up.
qvtest::HandlerPtr logOn(const qvtest::StandinProcess& inStandin, const std::string& inUser,
                         const std::string& inPassword, bool inMessages)
{
	qvConnectionInfo theInfo;
	qvtest::HandlerPtr theHandler(inStandin.connect(theInfo));
	// A failed connection comes back as an empty pointer and adds no failure here; the callers
	// assert on the result.
	if (!theHandler)
		return theHandler;
	// The factory is in place before the log-on is sent, so there is no moment when the connection
	// is logged on but cannot yet build a pushed message.
	if (inMessages)
		theHandler->setResponseFactory({{xwNResMessage::kType, &xwNResMessage::Make_xwNResMessage}});
	std::string theText;
	bool theFlag = false;
	vuzNReqLogin theLogin(inUser, inPassword, vuzClientType_commandLine, false, theText, theFlag);
	std::string theError;
	if (run(*theHandler, theLogin, &theError) != 0)
	{
		ADD_FAILURE() << "log-on of " << inUser << ": " << theError;
		// The failure is already recorded, but ADD_FAILURE does not stop the test. The empty
		// pointer lets the caller's assertion do that.
		theHandler.reset();
	}
	else
		theHandler->setConnectionAuthenticated(true);
	return theHandler;
}

// Waits for the next message of the reporter (5 s by default).
bool nextMessage(int& outLevel, std::string& outText, int inSteps = 100)
{
	qvMessage theMessage;
	// A message ends the loop at once; only an empty poll costs 50 ms. So 100 steps wait about 5 s
	// and 10 steps about half a second.
	for (int i = 0; i < inSteps; ++i)
	{
		if (qvMessageReporter::getFirstMessage(outLevel, theMessage))
		{
			outText = theMessage.buildMessage();
			return true;
		}
		qvThread::sleep(50);
	}
	return false;
}

// Throws away what earlier tests left in the reporter, which is reached through static calls and
// so is shared by the whole process. It stops at the first empty poll, and the bound of 1000 keeps
// it from running on if messages keep arriving.
void drainMessages()
{
	int theLevel = 0;
	qvMessage theMessage;
	for (int i = 0; i < 1000 && qvMessageReporter::getFirstMessage(theLevel, theMessage); ++i)
	{
	}
}

// Starts two server processes once for the whole suite. The tests of the demo data share the one
// administrator connection to sDemo, while the tests that need other users log on to sSmall with
// connections of their own. State changed through sAdmin is therefore visible to the tests that
// follow.
class xwXMLCommandsStandin : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		sDemo = new qvtest::StandinProcess(QV_STANDIN_BINARY,
		                                   qvtest::StandinOptions(std::string(QV_STANDIN_FIXTURE_DIR) + "/demo.json"));
		sSmall = new qvtest::StandinProcess(
		    QV_STANDIN_BINARY, qvtest::StandinOptions(std::string(QV_XMLCOMMANDS_FIXTURE_DIR) + "/xmlcommands.json"));
		// Both processes must be up before the log-on below, because logOn() connects straight
		// away.
		ASSERT_TRUE(sDemo->start());
		ASSERT_TRUE(sSmall->start());
		// release() hands the connection over to the raw static pointer, so from here on
		// TearDownTestSuite has to free it.
		sAdmin = logOn(*sDemo, "admin", "demo-admin-password", false).release();
		ASSERT_NE(sAdmin, nullptr);
	}
	static void TearDownTestSuite()
	{
		// Uses the deleter that HandlerPtr would have applied, and closes the connection while the
		// process at its other end still exists.
		qvtest::HandlerDeleter()(sAdmin);
		sAdmin = nullptr;
		delete sDemo;
		delete sSmall;
	}

	static qvtest::StandinProcess* sDemo;
	static qvtest::StandinProcess* sSmall;
	static qvNetObjectHandler* sAdmin;
};
qvtest::StandinProcess* xwXMLCommandsStandin::sDemo = nullptr;
qvtest::StandinProcess* xwXMLCommandsStandin::sSmall = nullptr;
qvNetObjectHandler* xwXMLCommandsStandin::sAdmin = nullptr;
}

// Each command of the reload as its sender writes it: the session element where the command
// carries it, sortBy for address spaces and cloud services, the access query's arguments.
TEST_F(xwXMLCommandsStandin, ReloadCommandsGetTheirAnswers)
{
	const auto theSortBy = [](qvXMLWriter& ioWriter) { ioWriter.writeElementString("sortBy", "name"); };
	// Builds the argument writer for one access name. The inner lambda keeps only the pointer,
	// which is enough because the names passed in are string literals. Both HasAccess cases ask
	// about the same two objects, and only the name turns the expected answer from 1 to 0.
	const auto theAccess = [](const char* inName) {
		return [inName](qvXMLWriter& ioWriter) {
			ioWriter.writeElementString("accessName", inName);
			ioWriter.doWriteStartElement("objRefs");
			ioWriter.writeElementString("ref", "{#30-#1}");
			ioWriter.writeElementString("ref", "{#35-#1}");
			ioWriter.doWriteEndElement();
		};
	};
	// One row holds a command and the answer expected for it. itsSession is used twice: it decides
	// whether the session element is written, and later what the journal must say about that
	// command.
	const struct
	{
		const char* itsCommand;
		bool itsSession;
		// A nullptr in the table becomes an empty function. The loop tests for that, since calling
		// an empty std::function throws.
		std::function<void(qvXMLWriter&)> itsArguments;
		// An element path below the answer's top element and its text.
		const char* itsPath;
		const char* itsText;
	} theCases[] = {
	    {"GetAddressSpaces", true, theSortBy, "addressSpaces/addressSpace/name", "Default"},
	    {"GetCurrentAddressSpace", true, nullptr, "addressSpaceRef", "{#25-#1}"},
	    {"GetCloudServices", true, theSortBy, "cloudServices/cloudService/type", "AWS"},
	    {"GetCloudAccountSubscriptions", true, theSortBy,
	     "cloudAccountSubscriptions/cloudAccountSubscription/cloudServiceRef", "{#35-#1}"},
	    {"GetCloudNetworks", true, nullptr, "cloudNetworks/cloudNetwork/cloudRef", "{#36-#1}"},
	    {"HasAccess", true, theAccess("Edit cloud properties"), "hasAccessEntries/hasAccessEntry/hasAccess", "1"},
	    {"HasAccess", true, theAccess("Delete cloud network"), "hasAccessEntries/hasAccessEntry/hasAccess", "0"},
	    {"GetZoneReplicationGroups", true, nullptr, "zoneReplicationGroups/zoneReplicationGroup/members/member/zoneRef",
	     "{#4-#1}"},
	    {"GetUpdateStatus", false, nullptr, "currentVersion", "8.2.0"},
	    {"GetDHCPFailoverRelationships", true, nullptr,
	     "dhcpFailoverRelationships/dhcpFailoverRelationship/failoverMode", "HotStandby"},
	    {"qv_GetAppliances", true, nullptr, "appliances/appliance/status", "OK"},
	    {"GetSNMPProfiles", false, nullptr, "snmpProfiles/snmpProfile/collectNetworks", "1"},
	};
	for (const auto& theCase : theCases)
	{
		// A new document and request for each row, so an element left from the previous answer
		// cannot satisfy the checks. The request is built on the document, which is declared first
		// and so outlives it.
		TiXmlDocument theAnswer;
		qvNetRequestXMLCommand theRequest(theAnswer);
		theRequest.doWriteStartElement(theCase.itsCommand);
		if (theCase.itsSession)
			xwXMLSession::write(theRequest);
		if (theCase.itsArguments)
			theCase.itsArguments(theRequest);
		// The document is ended explicitly here. RangeReferenceByXPath runs its requests with the
		// command element still open and gets its answers too.
		theRequest.doWriteEndDocument();
		std::string theText;
		ASSERT_EQ(run(*sAdmin, theRequest, &theText), 0) << theCase.itsCommand << ": " << theText;
		const TiXmlElement* const theResponse =
		    theAnswer.FirstChildElement(std::string(theCase.itsCommand) + "Response");
		// The answer's top element is the command's name with "Response" added, for example
		// GetCloudNetworksResponse for GetCloudNetworks.
		ASSERT_NE(theResponse, nullptr) << theCase.itsCommand;
		EXPECT_EQ(qvXPathUtil::getStr(theResponse, theCase.itsPath), theCase.itsText) << theCase.itsCommand;
	}
	const std::string theJournal = sDemo->journal();
	// The journal is read once, after all commands have run. For GetUpdateStatus the text looked
	// for is command="GetUpdateStatus" session=no and a space; the closing quote and the space
	// make both values match in full.
	for (const auto& theCase : theCases)
		EXPECT_NE(theJournal.find(std::string("command=\"") + theCase.itsCommand +
		                          "\" session=" + (theCase.itsSession ? "yes" : "no") + " "),
		          std::string::npos)
		    << theCase.itsCommand << "\n" << theJournal;
	// The journal may say whether a session came with a command, but must not contain the token
	// itself.
	EXPECT_EQ(theJournal.find(xwXMLSession::defaultToken()), std::string::npos);
}

TEST_F(xwXMLCommandsStandin, RangeReferenceByXPath)
{
	// This request is built without an outside document, so the answer is read through
	// getDocument(). Nodes found in it belong to the request, which the tests keep alive while
	// they use them.
	const auto theRange = [](const char* inAddress) {
		auto theRequest = std::make_unique<qvNetRequestXMLCommand>();
		theRequest->doWriteStartElement("GetRangeByIPAddress");
		theRequest->writeElementString("addrRef", inAddress);
		return theRequest;
	};
	const auto theFound = theRange("192.0.2.5");
	ASSERT_EQ(run(*sAdmin, *theFound), 0);
	const TiXmlElement* theResponse = theFound->getDocument().FirstChildElement("GetRangeByIPAddressResponse");
	ASSERT_NE(theResponse, nullptr);
	// The last argument makes a missing node an error: findNode then throws instead of returning
	// null, as the second half of this test shows.
	const TiXmlNode* const theRef = qvXPathUtil::findNode(theResponse, "//range/ref", true);
	ASSERT_NE(theRef, nullptr);
	std::string theText;
	EXPECT_TRUE(qvXMLUtil::strValue(theRef, theText, 0));
	EXPECT_EQ(theText, "{#6-#4}");

	const auto theMissing = theRange("198.51.100.1");
	// An address outside the known ranges is still a successful command. The response element is
	// there but holds no range, so the miss only shows when the reference is looked up.
	ASSERT_EQ(run(*sAdmin, *theMissing), 0);
	theResponse = theMissing->getDocument().FirstChildElement("GetRangeByIPAddressResponse");
	ASSERT_NE(theResponse, nullptr);
	try
	{
		// The lookup has to throw, so the line after it runs only when it wrongly returned. The
		// exception must carry code 288 and name the path that was not found.
		qvXPathUtil::findNode(theResponse, "//range/ref", true);
		ADD_FAILURE() << "a missing reference was found";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 288);
		EXPECT_NE(std::string(theException.what()).find("//range/ref"), std::string::npos) << theException.what();
	}
}

TEST_F(xwXMLCommandsStandin, JsonInsideAnAnswer)
{
	qvtest::HandlerPtr theAlice = logOn(*sSmall, "alice", "alice-secret-1", false);
	ASSERT_TRUE(theAlice);
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	theRequest.doWriteStartElement("GetRangeStatistics");
	theRequest.writeElementString("rangeRef", "{#6-#4}");
	ASSERT_EQ(run(*theAlice, theRequest), 0);
	const TiXmlElement* const theResponse = theAnswer.FirstChildElement("GetRangeStatisticsResponse");
	ASSERT_NE(theResponse, nullptr);
	Json::Value theValue;
	// The statistics arrive as JSON in the text of one XML element, so the answer is parsed twice:
	// as XML by the request, then as JSON here.
	qvJsonUtils::strToJson(qvXMLUtil::getString(*theResponse, "statistics"), theValue);
	EXPECT_EQ(theValue["free"].asInt(), 12);
	EXPECT_EQ(theValue["used"].size(), 2u);
}

TEST_F(xwXMLCommandsStandin, AnotherSessionTokenFailsWithTheStandinsError)
{
	qvProperties thePreferences;
	thePreferences.putString(xwXMLSession::kPreferenceKey, "brass kites circle nine towers.");
	// This replaces the token that xwXMLSession::write() puts into requests, for the whole process
	// and not just for this request.
	xwXMLSession::readPreferences(thePreferences);
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	theRequest.doWriteStartElement("GetCloudNetworks");
	xwXMLSession::write(theRequest);
	std::string theText;
	const un16 theCode = run(*sAdmin, theRequest, &theText);
	// Reading empty preferences undoes the change. It comes before the first check so that the
	// other tests, which write their session through the same class, do not send the wrong token.
	xwXMLSession::readPreferences(qvProperties());
	EXPECT_EQ(theCode, 770);
	EXPECT_EQ(theText, "The XML command \"GetCloudNetworks\" holds no valid session.");
	// A refused command must leave the caller's document empty, so nobody can take an error for an
	// answer.
	EXPECT_EQ(theAnswer.FirstChild(), nullptr);
}

TEST_F(xwXMLCommandsStandin, MessageOfOneClientReachesAnother)
{
	qvtest::HandlerPtr theSender = logOn(*sSmall, "alice", "alice-secret-1", false);
	// Both users are on the same server, but only this connection gets the factory for pushed
	// messages. That difference is what the last check of the test relies on.
	qvtest::HandlerPtr theReceiver = logOn(*sSmall, "bob", "bob-secret-2", true);
	ASSERT_TRUE(theSender && theReceiver);
	// Done after both log-ons, so that nothing reported up to this point is taken for the first
	// message.
	drainMessages();
	const struct
	{
		std::string itsText;
		// The text as the reporter gives it out. Control characters are written out visibly: the
		// single byte 0x1B becomes the four characters \x1B, while the printable characters around
		// it stay. An empty message is still delivered.
		std::string itsShown;
	} theCases[] = {
	    {"Backup at 22:00", "Backup at 22:00"},
	    {"", ""},
	    {"\x1b]0;owned\x07\x1b[2J done", "\\x1B]0;owned\\x07\\x1B[2J done"},
	};
	for (const auto& theCase : theCases)
	{
		vuzNReqSendMessage theMessage(theCase.itsText);
		ASSERT_EQ(run(*theSender, theMessage), 0);
		int theLevel = -1;
		std::string theShown;
		// The sender's request can end before the receiver has its copy, so the message is polled
		// for. Waiting here before the next send also keeps each text paired with its own case.
		ASSERT_TRUE(nextMessage(theLevel, theShown)) << theCase.itsText;
		EXPECT_EQ(theLevel, 4);
		EXPECT_EQ(theShown, theCase.itsShown);
	}
	// Only the receiver shows messages: the sender's connection refused its own copy.
	int theLevel = -1;
	std::string theShown;
	// A second copy of the last message would turn up within this half second. The shorter wait is
	// used because here the full time passes when all is well.
	EXPECT_FALSE(nextMessage(theLevel, theShown, 10)) << theShown;
}
