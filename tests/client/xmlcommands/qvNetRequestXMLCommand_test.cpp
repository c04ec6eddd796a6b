// The XML command request: its payload of compact XML tokens, the answer built under a node, and
// the pushed message and the session token setting of the client.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <stdexcept>

#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/xwNResMessage.h"
#include "netrequests/xwXMLSession.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "util/qvMessageReporter.h"
#include "util/qvProperties.h"

using qvtest::WireBytes;

namespace
{
// Empties the message queue; the last message taken, or false when there was none.
bool lastMessage(int& outLevel, std::string& outText)
{
	// Stays false when the queue was empty, and outText then keeps whatever the caller had in it.
	bool theFound = false;
	qvMessage theMessage;
	// Each message taken replaces the one before, so the newest remains. The limit of 1000 ends
	// the loop even if messages keep arriving.
	for (int i = 0; i < 1000 && qvMessageReporter::getFirstMessage(outLevel, theMessage); ++i)
	{
		outText = theMessage.buildMessage();
		theFound = true;
	}
	return theFound;
}

// Token 4 with a name opens an element, 7 and 0 with a text give it a value, 5 closes the
// innermost element and 0 ends the document. The result is a top element around one child whose
// text is "v".
std::string answerOf(const std::string& inTop, const std::string& inChild)
{
	return WireBytes().u8(4).text(inTop).u8(4).text(inChild).u8(7).u8(0).text("v").u8(5).u8(5).u8(0);
}
}

TEST(qvNetRequestXMLCommand, IdentityAndOneEndTokenWhateverTheSenderDid)
{
	qvNetRequestXMLCommand theRequest;
	EXPECT_EQ(theRequest.getType(), 10);
	EXPECT_EQ(theRequest.getTypeAsString(), "qvNOT_XMLCommand");
	EXPECT_EQ(theRequest.getName(), "XMLCommand");
	// Without a node from the caller, the answer is built in the request's own document.
	EXPECT_EQ(&theRequest.getAnswerNode(), &theRequest.getDocument());

	// A sender that leaves its elements open and never ends the document.
	theRequest.doWriteStartElement("GetAddressSpaces");
	theRequest.writeElementString("sortBy", "name");
	theRequest.prepareForWrite();
	// The 5 closes sortBy alone. GetAddressSpaces is left open on the wire: prepareForWrite adds
	// the end token but does not close elements for the sender.
	const std::string theOpen = WireBytes().u8(4).text("GetAddressSpaces").u8(4).text("sortBy").u8(7).u8(0).text("name")
	                                .u8(5).u8(0);
	EXPECT_EQ(qvtest::payloadOf(theRequest), theOpen);
	// Queued again, and written to after the end: nothing more.
	theRequest.doWriteStartElement("late");
	// The end token is already written, so neither the late element nor a second 0 may follow.
	// This makes it harmless to queue the same request again.
	theRequest.prepareForWrite();
	EXPECT_EQ(qvtest::payloadOf(theRequest), theOpen);

	// A sender that ends it itself.
	qvNetRequestXMLCommand theEnded;
	theEnded.doWriteStartElement("GetUpdateStatus");
	theEnded.doWriteEndElement();
	theEnded.doWriteEndDocument();
	theEnded.doWriteEndDocument();
	// Two calls by the sender and this one still leave a single 0 in the payload.
	theEnded.prepareForWrite();
	EXPECT_EQ(qvtest::payloadOf(theEnded), WireBytes().u8(4).text("GetUpdateStatus").u8(5).u8(0).str());
}

TEST(qvNetRequestXMLCommand, AnswersUnderTheCallersNode)
{
	// Declared before both requests, so it outlives them; they write into it and do not own it.
	TiXmlDocument theDocument;
	qvNetRequestXMLCommand theFirst(theDocument);
	qvNetRequestXMLCommand theSecond(theDocument);
	EXPECT_EQ(qvtest::feedReply(theFirst, answerOf("AResponse", "first")), 0);
	EXPECT_EQ(qvtest::feedReply(theSecond, answerOf("AResponse", "second")), 0);
	const TiXmlElement* const theAnswer = theDocument.FirstChildElement("AResponse");
	ASSERT_NE(theAnswer, nullptr);
	EXPECT_NE(theAnswer->FirstChildElement("first"), nullptr);
	// The second answer is added behind the first as a sibling. Neither request clears what the
	// node already holds.
	ASSERT_NE(theAnswer->NextSiblingElement("AResponse"), nullptr);
	EXPECT_NE(theAnswer->NextSiblingElement("AResponse")->FirstChildElement("second"), nullptr);
	// The own document of a request made for a caller's node stays empty.
	EXPECT_EQ(theFirst.getDocument().FirstChild(), nullptr);
}

TEST(qvNetRequestXMLCommand, CutAnswersFailAndKeepWhatWasRead)
{
	// A null itsFirstElement means that the document must stay empty. Closing every element is not
	// enough for success: without the final 0 the reader runs off the end and throws. In the third
	// row the length of 2 leaves out the literal's own zero byte, so the name is never terminated.
	const struct
	{
		const char* itsName;
		std::string itsReply;
		bool itsFails;
		const char* itsFirstElement;
	} theCases[] = {
	    {"empty", "", true, nullptr},
	    {"without its end token", WireBytes().u8(4).text("AResponse").u8(4).text("x").u8(5).u8(5), true, "AResponse"},
	    {"cut in a name", WireBytes().u8(4).text("AResponse").str() + std::string("\x04" "x", 2), true, "AResponse"},
	    {"only the end token", WireBytes().u8(0), false, nullptr},
	};
	for (const auto& theCase : theCases)
	{
		qvNetRequestXMLCommand theRequest;
		if (theCase.itsFails)
			EXPECT_THROW(qvtest::feedReply(theRequest, theCase.itsReply), std::out_of_range) << theCase.itsName;
		else
			EXPECT_EQ(qvtest::feedReply(theRequest, theCase.itsReply), 0) << theCase.itsName;
		const TiXmlElement* const theFirst = theRequest.getDocument().FirstChildElement();
		// Looked at after the exception too: elements read before the cut remain, so a caller that
		// catches the error may find a partial document.
		if (theCase.itsFirstElement)
		{
			ASSERT_NE(theFirst, nullptr) << theCase.itsName;
			EXPECT_EQ(theFirst->ValueStr(), theCase.itsFirstElement);
		}
		else
			EXPECT_EQ(theRequest.getDocument().FirstChild(), nullptr) << theCase.itsName;
	}
}

TEST(qvNetRequestXMLCommand, DebugOutputMasksTheSession)
{
	// Must be in place before the request is prepared, as both the request and the answer are
	// logged.
	qvtest::LogCapture theLog(7);
	TiXmlDocument theDocument;
	qvNetRequestXMLCommand theRequest(theDocument);
	theRequest.doWriteStartElement("HasAccess");
	theRequest.writeElementString("session", "copper owls juggle twelve pears!");
	theRequest.writeElementString("accessName", "Edit cloud properties");
	theRequest.prepareForWrite();
	EXPECT_EQ(qvtest::feedReply(theRequest, answerOf("HasAccessResponse", "session")), 0);
	// Masking goes by the element name and applies in both directions; the value of accessName is
	// printed as it is.
	EXPECT_TRUE(theLog.contains("<HasAccess><session>*****</session><accessName>Edit cloud properties</accessName>"));
	EXPECT_TRUE(theLog.contains("XMLCommand answer: <HasAccessResponse><session>*****</session>"));
	EXPECT_FALSE(theLog.contains("copper owls"));
	// The answer itself is untouched.
	EXPECT_STREQ(theDocument.FirstChildElement()->FirstChildElement("session")->GetText(), "v");
}

TEST(xwXMLSession, TheLocalPreferenceOrTheBuildDefault)
{
	EXPECT_STREQ(xwXMLSession::defaultToken(), "copper owls juggle twelve pears!");
	qvProperties thePreferences;
	// A null itsValue leaves the preference unset, which selects the build default.
	const struct
	{
		const char* itsValue;
		const char* itsToken;
	} theCases[] = {
	    {nullptr, "copper owls juggle twelve pears!"},
	    {"", "copper owls juggle twelve pears!"},
	    {"brass kites circle nine towers.", "brass kites circle nine towers."},
	};
	for (const auto& theCase : theCases)
	{
		qvProperties thePreferences;
		if (theCase.itsValue)
			thePreferences.putString("XMLSessionToken", theCase.itsValue);
		// The token is held for the whole process: this call sets it, token() returns it and
		// write() sends it.
		xwXMLSession::readPreferences(thePreferences);
		EXPECT_EQ(xwXMLSession::token(), theCase.itsToken);
		qvNetRequestXMLCommand theRequest;
		theRequest.doWriteStartElement("GetCloudNetworks");
		// Adds a complete session element inside the command, which is still open at this point,
		// so the call belongs after the command's start element.
		xwXMLSession::write(theRequest);
		theRequest.prepareForWrite();
		EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u8(4).text("GetCloudNetworks").u8(4).text("session").u8(7)
		                                             .u8(0).text(theCase.itsToken).u8(5).u8(0).str());
	}
	// Puts the build default back, or the token of the last row would stay in force for later
	// tests.
	xwXMLSession::readPreferences(qvProperties());
}

TEST(xwNResMessage, ReportsTheTextAtLevel4WithControlCharactersEscaped)
{
	xwNResMessage theProbe;
	EXPECT_EQ(theProbe.getType(), 0x20B4);
	EXPECT_EQ(theProbe.getTypeAsString(), "vuzNOT_Message");
	EXPECT_EQ(theProbe.getName(), "Message");
	// The factory returns a new object through a base pointer, and the caller has to delete it.
	qvNetResponse* const theMade = xwNResMessage::Make_xwNResMessage(0x20B4);
	EXPECT_NE(dynamic_cast<xwNResMessage*>(theMade), nullptr);
	delete theMade;

	// Tab and line feed pass unchanged. Other control characters, including carriage return and
	// 7F, turn into a backslash, x and two upper-case hex digits. Bytes above 7F stay, so UTF-8
	// text survives, and a backslash that is already in the text is not doubled.
	const struct
	{
		std::string itsText;
		std::string itsShown;
	} theCases[] = {
	    {"Maintenance at noon", "Maintenance at noon"},
	    {"", ""},
	    {"two\tcolumns\nand lines", "two\tcolumns\nand lines"},
	    {"\x1b[31mred\x1b[0m\r\x07\x7f", "\\x1B[31mred\\x1B[0m\\x0D\\x07\\x7F"},
	    {"caf\xc3\xa9 \\x41", "caf\xc3\xa9 \\x41"},
	};
	int theLevel = -1;
	std::string theShown;
	// Drops messages left from earlier, so that the checks below see only their own.
	lastMessage(theLevel, theShown);
	for (const auto& theCase : theCases)
	{
		xwNResMessage theMessage;
		// The text on the wire ends with a zero byte, which has to be added here because a
		// std::string argument does not carry its own.
		EXPECT_EQ(qvtest::feedReply(theMessage, theCase.itsText + '\0'), 0);
		ASSERT_TRUE(lastMessage(theLevel, theShown)) << theCase.itsText;
		EXPECT_EQ(theLevel, 4);
		EXPECT_EQ(theShown, theCase.itsShown);
	}
	// A body without a text fails and shows nothing; surplus bytes only cause the debug line.
	xwNResMessage theCut;
	// The missing zero byte is noticed while reading, before anything is reported, so the queue
	// stays empty.
	EXPECT_THROW(qvtest::feedReply(theCut, "no terminator"), std::out_of_range);
	EXPECT_FALSE(lastMessage(theLevel, theShown));
	qvtest::LogCapture theLog(7);
	xwNResMessage theLong;
	// The length of 4 keeps the zero and one more byte in the string: "hi" is read up to the zero,
	// and the last byte is left over.
	EXPECT_EQ(qvtest::feedReply(theLong, std::string("hi\0\1", 4)), 0);
	EXPECT_TRUE(theLog.contains("xwNetResMessage")) << ::testing::PrintToString(theLog.lines());
	EXPECT_TRUE(lastMessage(theLevel, theShown));
	EXPECT_EQ(theShown, "hi");
}
