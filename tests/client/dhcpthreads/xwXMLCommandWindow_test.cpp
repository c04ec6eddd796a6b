#include "xwDHCPThreadsTest.h"

#include <memory>
#include <tinyxml.h>

#include "controllers/xwXMLCommandWindow.h"
#include "datastruct/qvObjReference.h"
#include "engine/xwReloadXML.h"
#include "messages/qvException.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "support/qvRequestHarness.h"
#include "threads/xwCommandThread.h"

using namespace dhcpthreadstest;

namespace
{
// Returns a command made with new, so the caller has to hand it on or delete it. The address must
// be written between begin and doWriteEndElement to land inside the command's element.
qvNetRequestXMLCommand* rangeByAddress(const char* inAddress)
{
	auto* const theCommand = new qvNetRequestXMLCommand();
	xwReloadXML::begin(*theCommand, "GetRangeByIPAddress");
	theCommand->writeElementString("addrRef", inAddress);
	theCommand->doWriteEndElement();
	return theCommand;
}

qvNetRequestXMLCommand* updateStatus()
{
	auto* const theCommand = new qvNetRequestXMLCommand();
	xwReloadXML::begin(*theCommand, "GetUpdateStatus");
	theCommand->doWriteEndElement();
	return theCommand;
}

// The command's body as XML text.
std::string bodyOf(qvNetRequestXMLCommand& ioCommand)
{
	// Preparation comes before the payload is taken, so that the text searched is that of the
	// prepared command.
	ioCommand.prepareForWrite();
	const std::string thePayload = qvtest::payloadOf(ioCommand);
	return qvNetRequestXMLCommand::maskedText(thePayload.data(), static_cast<un32>(thePayload.size()));
}
}

class XMLCommandWindowTest : public StandinSession
{
};

TEST_F(XMLCommandWindowTest, SetPropertiesCarriesTheReferenceThePropertiesInOrderAndTheCommentWhenGiven)
{
	start();
	const qvObjReference theReference(objectType_dhcpServer, 17);
	// Listed as b, a on purpose: the map sorts by key, so the body is expected to name a before b.
	const std::map<std::string, std::string> theProperties{{"b", "2"}, {"a", "1"}};

	std::unique_ptr<qvNetRequestXMLCommand> theCheck(
	    xwXMLCommandWindow::generateSetPropertiesReq(theReference, theProperties, nullptr));
	const std::string theBody = bodyOf(*theCheck);
	// A reference is written as type and ID, so a DHCP server with ID 17 gives {#3-#17}.
	EXPECT_NE(theBody.find("<ref>{#3-#17}</ref>"), std::string::npos) << theBody;
	EXPECT_LT(theBody.find("<name>a</name>"), theBody.find("<name>b</name>")) << theBody;
	EXPECT_EQ(theBody.find("saveComment"), std::string::npos) << theBody;
	EXPECT_EQ(theBody.find("session"), std::string::npos) << theBody;

	// The pointer decides, not the text: null leaves saveComment out, while a pointer to an empty
	// string still writes it.
	const std::string theEmpty;
	std::unique_ptr<qvNetRequestXMLCommand> theCommented(
	    xwXMLCommandWindow::generateSetPropertiesReq(theReference, theProperties, &theEmpty));
	const std::string theCommentedBody = bodyOf(*theCommented);
	EXPECT_NE(theCommentedBody.find("saveComment"), std::string::npos) << theCommentedBody;

	// The stand-in answers only a command for that reference.
	const sessiontest::outcome theOutcome = sessiontest::runThread(
	    new xwCommandThread(xwXMLCommandWindow::generateSetPropertiesReq(theReference, theProperties, nullptr)));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// Only the command given to a thread counts here; the two built above were inspected but not
	// run.
	EXPECT_EQ(sent(), (std::vector<std::string>{"SetProperties"}));
}

TEST_F(XMLCommandWindowTest, ResponseElementsAreCountedOverTheCommandsThatHoldThem)
{
	// Each run sends GetRangeByIPAddress twice. The first run makes calls 1 and 2, so call 4 is
	// the last request of the second run, after its first range reply has come in.
	start(R"([{"command": "GetRangeByIPAddress", "call": 4, "error": {"code": 4400, "message": "Gone."}}])");
	auto run = [](std::function<void(qvProgressThread*)> inRead) {
		auto* const theThread = new xwCommandThread();
		theThread->addRequest(rangeByAddress("10.0.0.1"), false, true);
		theThread->addRequest(updateStatus(), false, true);
		theThread->addRequest(rangeByAddress("192.0.2.5"), false, true);
		sessiontest::ThreadOwner* const theOwner = sessiontest::launch(theThread, 11);
		theOwner->itsOnThreadDone = std::move(inRead);
		return sessiontest::waitForEnd(theOwner);
	};
	std::string theSecond;
	bool theThird = true;
	std::vector<std::string> theTexts;
	sessiontest::outcome theOutcome = run([&](qvProgressThread* inThread) {
		const TiXmlElement* const theElement =
		    xwXMLCommandWindow::getResponseElement("GetRangeByIPAddressResponse", inThread, 1);
		const TiXmlElement* const theRange = theElement ? theElement->FirstChildElement("range") : nullptr;
		theSecond = theRange ? xwReloadXML::text(theRange, "ref") : std::string("none");
		theThird = xwXMLCommandWindow::getResponseElement("GetRangeByIPAddressResponse", inThread, 2) != nullptr;
		xwXMLCommandWindow::getResponseElementStrings("GetUpdateStatusResponse", "currentVersion", inThread, theTexts);
	});
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(theSecond, "{#6-#4}");
	EXPECT_FALSE(theThird);
	EXPECT_EQ(theTexts, (std::vector<std::string>{"8.2.0"}));

	// A failed thread gives nothing, though the first reply arrived.
	bool theFound = true;
	// The flag starts as true, so the test also fails if the callback does not run.
	theOutcome = run([&](qvProgressThread* inThread) {
		theFound = xwXMLCommandWindow::getResponseElement("GetRangeByIPAddressResponse", inThread, 0) != nullptr;
	});
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_FALSE(theFound);
}

TEST(XMLCommandWindowJson, AReplyWithoutTheTextIs1793)
{
	qvNetRequestXMLCommand theCommand;
	TiXmlElement* const theResponse = new TiXmlElement("GetThingResponse");
	// LinkEndChild gives the node to its parent, which deletes it; the test must not delete it as
	// well.
	theCommand.getAnswerNode().LinkEndChild(theResponse);
	Json::Value theValue;
	try
	{
		xwXMLCommandWindow::getJsonResponse(&theCommand, theValue, "json");
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 1793);
		EXPECT_TRUE(theException.is("Unable to retrieve command response")) << theException.what();
	}
	// Adding the missing element to the same response makes the same call succeed, so its absence
	// alone caused the exception.
	TiXmlElement* const theJson = new TiXmlElement("json");
	theJson->LinkEndChild(new TiXmlText("{\"a\": [1, 2]}"));
	theResponse->LinkEndChild(theJson);
	xwXMLCommandWindow::getJsonResponse(&theCommand, theValue, "json");
	EXPECT_EQ(theValue["a"][1].asInt(), 2);
}
