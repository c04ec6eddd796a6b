#include "handlers/sxXMLCommandHandlers.h"

#include "handlers/sxDataCommands.h"

#include <tinyxml.h>

#include <map>
#include <set>
#include <stdexcept>

#include "handlers/sxXMLChangeHandlers.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetResponse.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvXMLNetWriter.h"
#include "util/qvXMLTinyWriter.h"

namespace
{
// The session element, when it is the command element's first child element.
const TiXmlElement* sessionOf(const TiXmlElement& inCommand)
{
	const TiXmlElement* const theFirst = inCommand.FirstChildElement();
	return theFirst && theFirst->ValueStr() == "session" ? theFirst : nullptr;
}

sxRequestDetail inspect(const qvNetReader& inReader)
{
	qvNetReader theReader(inReader.getCurrentPosition(), inReader.remaining());
	TiXmlDocument theDocument;
	try
	{
		qvXMLTinyWriter(theDocument).read(theReader);
	}
	catch (const std::out_of_range&)
	{
		// A cut document: what was read names the command.
	}
	catch (const qvException&)
	{
		// Nested too deeply: the same.
	}
	sxRequestDetail theDetail;
	if (const TiXmlElement* const theCommand = theDocument.FirstChildElement())
	{
		theDetail.itsCommand = theCommand->ValueStr();
		theDetail.itsSession = sessionOf(*theCommand) != nullptr;
	}
	return theDetail;
}

// The first place where the body differs from the expected one ("" when it does not): the path of
// the element, what was expected there and what came.
std::string firstDifference(const TiXmlElement* inExpected, const TiXmlElement* inBody, const std::string& inPath)
{
	const std::string thePath = inPath + "/" + inExpected->ValueStr();
	if (!inBody)
		return thePath + ": missing";
	if (inBody->ValueStr() != inExpected->ValueStr())
		return thePath + ": " + inBody->ValueStr() + " came instead";
	const char* const theExpectedText = inExpected->GetText();
	if (theExpectedText && *theExpectedText)
	{
		const char* const theText = inBody->GetText();
		if (!theText || std::string(theText) != theExpectedText)
			return thePath + ": text \"" + (theText ? theText : "") + "\" instead of \"" + theExpectedText + "\"";
	}
	const TiXmlElement* theBodyChild = inBody->FirstChildElement();
	for (const TiXmlElement* theChild = inExpected->FirstChildElement(); theChild;
	     theChild = theChild->NextSiblingElement())
	{
		const std::string theDifference = firstDifference(theChild, theBodyChild, thePath);
		if (!theDifference.empty())
			return theDifference;
		theBodyChild = theBodyChild->NextSiblingElement();
	}
	if (theBodyChild)
		return thePath + "/" + theBodyChild->ValueStr() + ": not expected";
	return std::string();
}

// XMLCommand (10). Payload: the command document as compact XML tokens up to the end token.
// Reply: the answer document as tokens, ended by the end token.
un16 xmlCommand(sxRequest& ioRequest)
{
	TiXmlDocument theDocument;
	qvXMLTinyWriter(theDocument).read(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const TiXmlElement* const theCommand = theDocument.FirstChildElement();
	if (!theCommand || theCommand->NextSiblingElement())
		return 772;
	const std::string theName = theCommand->ValueStr();
	const sxXMLCommands& theCommands = ioRequest.itsData.itsXMLCommands;

	if (sxXMLCommandHandlers::carriesSession(theName))
	{
		const TiXmlElement* const theSession = sessionOf(*theCommand);
		const char* const theToken = theSession ? theSession->GetText() : nullptr;
		if (!theToken || !sxSameSecret(theToken, theCommands.itsSession))
		{
			ioRequest.itsResponse.setErrorMessage(sxXMLCommandHandlers::kBadSessionCode,
			                                      sxXMLCommandHandlers::kBadSession, 'c', theName);
			return sxXMLCommandHandlers::kBadSessionCode;
		}
	}

	// What the session chose itself (its current address space) is answered from the session,
	// whatever the fixture lists.
	const auto answerOfTheSession = [&]() {
		TiXmlDocument theSessionAnswer;
		if (!sxDataCommands::sessionAnswer(ioRequest, theName, theSessionAnswer))
			return false;
		qvXMLNetWriter theWriter(ioRequest.itsWriter);
		theWriter.writeTinyXMLChildren(theSessionAnswer);
		theWriter.doWriteEndDocument();
		return true;
	};
	// Only the commands the fixture lists are answered: a command of another name (a client's
	// wrong name or element) is refused with its name.
	const auto theEntry = theCommands.itsCommands.find(theName);
	if (theEntry == theCommands.itsCommands.end())
	{
		if (answerOfTheSession())
			return 0;
		ioRequest.itsResponse.setErrorMessage(sxXMLCommandHandlers::kNotAnsweredCode,
		                                      sxXMLCommandHandlers::kNotAnswered, 'c', theName);
		return sxXMLCommandHandlers::kNotAnsweredCode;
	}
	const sxXMLAnswer* theAnswer = nullptr;
	{
		const sxXMLCommand& theFixture = theEntry->second;
		if (!theFixture.itsExpect.empty())
		{
			TiXmlDocument theExpected;
			theExpected.Parse(theFixture.itsExpect.c_str());
			const std::string theDifference = firstDifference(theExpected.RootElement(), theCommand, std::string());
			if (!theDifference.empty())
			{
				ioRequest.itsResponse.setErrorMessage(sxXMLCommandHandlers::kBodyDiffersCode,
				                                      sxXMLCommandHandlers::kBodyDiffers, 's', theDifference);
				return sxXMLCommandHandlers::kBodyDiffersCode;
			}
		}
		std::string theArgument;
		bool theHasArgument = false;
		if (!theFixture.itsArgument.empty())
			if (const TiXmlElement* const theElement = theCommand->FirstChildElement(theFixture.itsArgument))
			{
				theHasArgument = true;
				theArgument = theElement->GetText() ? theElement->GetText() : "";
			}
		theAnswer = theFixture.find(theHasArgument ? &theArgument : nullptr);
	}
	if (answerOfTheSession())
		return 0;
	// A listed command that changes the data set and reports per-object errors answers itself
	// unless the fixture answers it.
	const bool theFixtureAnswers = theEntry->second.itsHasAnswer || !theEntry->second.itsCases.empty();
	if (const sxDataCommands::handler theOwn = sxDataCommands::find(theName); theOwn && !theFixtureAnswers)
	{
		TiXmlDocument theOwnAnswer;
		if (const un16 theCode = theOwn(ioRequest, *theCommand, theOwnAnswer))
			return theCode;
		qvXMLNetWriter theWriter(ioRequest.itsWriter);
		theWriter.writeTinyXMLChildren(theOwnAnswer);
		theWriter.doWriteEndDocument();
		return 0;
	}
	// A listed command that changes the data set answers its empty response when the fixture has
	// none.
	const bool theChanges = sxXMLChangeHandlers::changes(theName);
	sxXMLAnswer theEmptyAnswer;
	if (!theAnswer && theChanges && !theFixtureAnswers)
	{
		theEmptyAnswer.itsDocument = "<" + theName + "Response/>";
		theAnswer = &theEmptyAnswer;
	}
	if (!theAnswer)
	{
		ioRequest.itsResponse.setErrorMessage(sxXMLCommandHandlers::kNotAnsweredCode,
		                                      sxXMLCommandHandlers::kNotAnswered, 'c', theName);
		return sxXMLCommandHandlers::kNotAnsweredCode;
	}
	if (theAnswer->itsCode != 0)
	{
		qvErrorMessage theMessage(theAnswer->itsCode, theAnswer->itsMessage.c_str());
		for (const auto& [theLetter, theValue] : theAnswer->itsParameters)
			theMessage.setParam(theLetter, theValue);
		ioRequest.itsResponse.getErrorMessage() = theMessage;
		return theAnswer->itsCode;
	}

	if (theChanges)
		sxXMLChangeHandlers::apply(*theCommand, ioRequest.itsData);

	// The fixture loader made sure that the answer parses.
	TiXmlDocument theAnswerDocument;
	theAnswerDocument.Parse(theAnswer->itsDocument.c_str());
	qvXMLNetWriter theWriter(ioRequest.itsWriter);
	theWriter.writeTinyXMLChildren(theAnswerDocument);
	theWriter.doWriteEndDocument();
	return 0;
}
}

namespace sxXMLCommandHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {kType, "qvNOT_XMLCommand", "XMLCommand", sxAccess::reads, &xmlCommand, &inspect},
	};
	return sTypes;
}

namespace
{
// The XML commands known by name: whether the client sends them with the session element, and
// whether they change data (a read-only user is refused those). A command not listed carries no
// session and reads, unless it has a change of its own (sxXMLChangeHandlers.h): those change,
// without a mark here. Marked as changing are the data commands that change (sxDataCommands.h)
// and the commands answered from the fixture that change objects at a central server.
struct commandMark
{
	bool itsSession;
	sxAccess itsAccess;
};

const std::map<std::string, commandMark>& commandMarks()
{
	static const std::map<std::string, commandMark> sMarks{
	    {"AddAddressSpace", {true, sxAccess::changes}},
	    {"CountFreeAddresses", {true, sxAccess::reads}},
	    {"GetAddressSpaces", {true, sxAccess::reads}},
	    {"GetCloudAccountSubscriptions", {true, sxAccess::reads}},
	    {"GetCloudNetworks", {true, sxAccess::reads}},
	    {"GetCloudServices", {true, sxAccess::reads}},
	    {"GetCurrentAddressSpace", {true, sxAccess::reads}},
	    {"GetDHCPFailoverRelationships", {true, sxAccess::reads}},
	    {"GetZoneReplicationGroups", {true, sxAccess::reads}},
	    {"HasAccess", {true, sxAccess::reads}},
	    {"MoveToAddressSpace", {false, sxAccess::changes}},
	    {"PlaceInCloudNetwork", {false, sxAccess::changes}},
	    // The session's own current space, no object of the data set.
	    {"SetCurrentAddressSpace", {true, sxAccess::reads}},
	    {"qv_GetAppliances", {true, sxAccess::reads}},
	    {"qv_UnsignDNSZone", {false, sxAccess::changes}},
	};
	return sMarks;
}
}

bool carriesSession(const std::string& inCommand)
{
	const auto theMark = commandMarks().find(inCommand);
	return theMark != commandMarks().end() && theMark->second.itsSession;
}

bool changes(const std::string& inCommand)
{
	const auto theMark = commandMarks().find(inCommand);
	return (theMark != commandMarks().end() && theMark->second.itsAccess == sxAccess::changes) ||
	       sxXMLChangeHandlers::changes(inCommand);
}

std::vector<std::string> changingCommands()
{
	std::set<std::string> theNames;
	for (const auto& [theName, theMark] : commandMarks())
		if (theMark.itsAccess == sxAccess::changes)
			theNames.insert(theName);
	for (std::string& theName : sxXMLChangeHandlers::names())
		theNames.insert(std::move(theName));
	return {theNames.begin(), theNames.end()};
}
}
