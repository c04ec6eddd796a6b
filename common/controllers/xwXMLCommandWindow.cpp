/*
 * Runs XML commands on a command thread and hands the outcome to two virtual hooks: each XML
 * command of a succeeded thread goes to xmlCommandDone, a failed thread to commandThreadFailed.
 * The static readers work on the answers held by those finished commands, so they give results
 * only once the thread has succeeded. Building a "SetProperties" command is separate from sending
 * it: the result can be passed to sendXMLCommand, which hands it to the thread.
 */
#include "controllers/xwXMLCommandWindow.h"

#include <tinyxml.h>

#include "controllers/qvProgressThread.h"
#include "datastruct/qvObjReference.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "threads/xwCommandThread.h"
#include "util/qvJsonUtils.h"
#include "util/qvXMLUtil.h"

xwXMLCommandWindow::xwXMLCommandWindow(qvControllerSkin* inSkin) : xwWindow(inSkin) {}

xwXMLCommandWindow::~xwXMLCommandWindow() = default;

void xwXMLCommandWindow::sendXMLCommand(qvNetRequestXMLCommand* inCommand, const qvMessage& inTitle)
{
	auto* const theThread = new xwCommandThread(inCommand, true, true);
	xwThreadLauncher::launchThread(theThread, inTitle, this, xwThreadLauncher::flags_window);
}

void xwXMLCommandWindow::commandThreadFailed(qvProgressThread*)
{
	attemptClose(false);
}

void xwXMLCommandWindow::threadIsDone(qvProgressThread* inThread)
{
	if (auto* const theThread = dynamic_cast<xwCommandThread*>(inThread))
	{
		if (theThread->getSuccess())
		{
			// A thread may hold requests of other kinds; the cast passes over them.
			for (const xwCommandThread::reqEntry& theEntry : theThread->getEntries())
				if (auto* const theCommand = dynamic_cast<qvNetRequestXMLCommand*>(theEntry.itsRequest))
					xmlCommandDone(theCommand);
		}
		else
			commandThreadFailed(inThread);
	}
	// Comes after the hooks, so they run while the thread is still registered with the
	// application.
	xwWindow::threadIsDone(inThread);
}

const TiXmlElement* xwXMLCommandWindow::getResponseElement(const std::string& inName, qvProgressThread* inThread,
                                                           unsigned inN)
{
	auto* const theThread = dynamic_cast<xwCommandThread*>(inThread);
	if (!theThread || !theThread->getSuccess())
		return nullptr;
	// Counts commands whose answer has the element, not all commands. With three commands of which
	// the second lacks it, inN 1 gives the third command's element. A command contributes at most
	// its first match.
	unsigned theHits = 0;
	for (const xwCommandThread::reqEntry& theEntry : theThread->getEntries())
	{
		auto* const theCommand = dynamic_cast<qvNetRequestXMLCommand*>(theEntry.itsRequest);
		if (!theCommand)
			continue;
		const TiXmlElement* const theElement = theCommand->getAnswerNode().FirstChildElement(inName.c_str());
		if (!theElement)
			continue;
		// The element belongs to the command's answer, so the caller must not delete it or keep it
		// beyond the command.
		if (theHits == inN)
			return theElement;
		++theHits;
	}
	return nullptr;
}

size_t xwXMLCommandWindow::getResponseElementStrings(const std::string& inName, const std::string& inChild,
                                                     qvProgressThread* inThread, std::vector<std::string>& outStrings)
{
	outStrings.clear();
	// Each pass searches again from the first command; a failed or foreign thread gives null at
	// once and so an empty list.
	for (unsigned n = 0;; ++n)
	{
		const TiXmlElement* const theElement = getResponseElement(inName, inThread, n);
		if (!theElement)
			break;
		std::string theText;
		// An element without a readable text is skipped, so positions in the list need not match
		// the inN of getResponseElement.
		if (qvXMLUtil::strValue(theElement->FirstChild(inChild.c_str()), theText))
			outStrings.push_back(theText);
	}
	return outStrings.size();
}

void xwXMLCommandWindow::getJsonResponse(qvNetRequestXMLCommand* inCommand, Json::Value& outValue,
                                         const std::string& inChild)
{
	// A null command, an empty answer and a missing child all end as a null child, and so in the
	// one exception below.
	const TiXmlElement* const theFirst = inCommand ? inCommand->getAnswerNode().FirstChildElement() : nullptr;
	const TiXmlNode* const theChild = theFirst ? theFirst->FirstChild(inChild.c_str()) : nullptr;
	std::string theText;
	if (!theChild || !qvXMLUtil::strValue(theChild, theText))
		throw qvException(kNoResponse, "Unable to retrieve command response");
	qvJsonUtils::strToJson(theText, outValue);
}

qvNetRequestXMLCommand* xwXMLCommandWindow::generateSetPropertiesReq(
    const qvObjReference& inReference, const std::map<std::string, std::string>& inProperties,
    const std::string* inSaveComment)
{
	auto* const theCommand = new qvNetRequestXMLCommand();
	theCommand->doWriteStartElement("SetProperties");
	theCommand->writeElementString("ref", inReference.asString().c_str());
	theCommand->doWriteStartElement("properties");
	// The map gives the properties in name order; {"a": "1"} becomes one "property" holding name
	// "a" and value "1".
	for (const auto& [theName, theValue] : inProperties)
	{
		theCommand->doWriteStartElement("property");
		theCommand->writeElementString("name", theName.c_str());
		theCommand->writeElementString("value", theValue.c_str());
		theCommand->doWriteEndElement();
	}
	theCommand->doWriteEndElement();
	// Only a null pointer leaves the element out; an empty comment is still written.
	if (inSaveComment)
		theCommand->writeElementString("saveComment", inSaveComment->c_str());
	theCommand->doWriteEndElement();
	return theCommand;
}
