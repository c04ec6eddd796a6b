/*
 * Lets a caller write an XML command directly into a request's payload and builds the answer as a
 * TinyXML tree. The doWrite methods pass their events to qvXMLNetWriter, which shares the
 * request's writer. prepareForWrite closes the document before the request is sent, and doResponse
 * reads the answer's tokens under the answer node. For the log, both directions go through
 * maskedText, which rebuilds a separate tree and masks it.
 */
#include "netobjects/qvNetRequestXMLCommand.h"

#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "util/qvXMLTinyWriter.h"
#include "util/qvXMLUtil.h"

namespace
{
// The elements whose texts are secrets: the session token, a DHCP failover relationship's shared
// secret and a cloud service's login details.
bool isSecretElement(const TiXmlNode* inNode)
{
	if (!inNode->ToElement())
		return false;
	const std::string& theName = inNode->ValueStr();
	return theName == qvNetRequestXMLCommand::kSessionElement || theName == "sharedSecret" || theName == "awsLogin";
}

// Every text below a secret element, at any depth, is replaced.
void maskSessions(TiXmlNode& ioNode, bool inInSession)
{
	// The flag is passed down by value, so it covers a secret element's whole subtree but not its
	// siblings. For a text in a child of "awsLogin", the flag turns true at "awsLogin" and is
	// handed on through the child.
	for (TiXmlNode* theChild = ioNode.FirstChild(); theChild; theChild = theChild->NextSibling())
	{
		if (TiXmlText* const theText = theChild->ToText())
		{
			if (inInSession)
				theText->SetValue(qvNetRequestXMLCommand::kMaskedText);
			continue;
		}
		maskSessions(*theChild, inInSession || isSecretElement(theChild));
	}
}
}

// qvNetRequest is the first base class, so its writer exists when qvXMLNetWriter receives it.
qvNetRequestXMLCommand::qvNetRequestXMLCommand()
    : qvXMLNetWriter(qvNetObject::itsWriter), itsAnswerNode(&itsDocument)
{
}

qvNetRequestXMLCommand::qvNetRequestXMLCommand(TiXmlNode& outAnswerNode)
    : qvXMLNetWriter(qvNetObject::itsWriter), itsAnswerNode(&outAnswerNode)
{
}

qvNetRequestXMLCommand::~qvNetRequestXMLCommand() = default;

void qvNetRequestXMLCommand::setCurrentState(State inState)
{
	qvNetRequest::setCurrentState(inState);
}

void qvNetRequestXMLCommand::prepareForWrite()
{
	// The end token must be written before the base method makes the writer's content the payload.
	doWriteEndDocument();
	// Asked first because maskedText parses the whole payload again.
	if (qvInfoLog::wants(kDebugLevel))
		qvInfoLog::log(kDebugLevel, "XMLCommand sent: " +
		                                maskedText(qvNetObject::itsWriter.getBuffer(), qvNetObject::itsWriter.count()));
	qvNetRequest::prepareForWrite();
}

un16 qvNetRequestXMLCommand::doResponse(qvNetReader& inReader)
{
	// maskedText reads the bytes through a reader of its own, so inReader still stands at the
	// start of the answer for the tree below.
	if (qvInfoLog::wants(kDebugLevel))
		qvInfoLog::log(kDebugLevel,
		               "XMLCommand answer: " + maskedText(inReader.getCurrentPosition(), inReader.remaining()));
	qvXMLTinyWriter theTree(*itsAnswerNode);
	theTree.read(inReader);
	return 0;
}

std::string qvNetRequestXMLCommand::maskedText(const void* inTokens, un32 inSize)
{
	TiXmlDocument theDocument;
	qvNetReader theReader(inTokens, inSize);
	std::string theText;
	try
	{
		qvXMLTinyWriter theTree(theDocument);
		theTree.read(theReader);
	}
	catch (const std::out_of_range&)
	{
		// The nodes read before the cut stay in theDocument and are masked and printed after this
		// prefix.
		theText = "(cut short) ";
	}
	catch (const qvException&)
	{
		// Nested too deeply: the log shows what was read, the reading itself reports the error.
		theText = "(malformed) ";
	}
	// Must run before the text is made, also for a tree that was only partly read.
	maskSessions(theDocument, false);
	// The document can hold several top-level nodes, so its children are printed one after the
	// other.
	for (const TiXmlNode* theChild = theDocument.FirstChild(); theChild; theChild = theChild->NextSibling())
		qvXMLUtil::xmlToStr(*theChild, theText, true, false, false);
	return theText;
}

// ---- the writer: every event appends its tokens to the request's payload

void qvNetRequestXMLCommand::doWriteStartDocument(const char* inVersion, const char* inEncoding,
                                                  const char* inStandalone)
{
	qvXMLNetWriter::doWriteStartDocument(inVersion, inEncoding, inStandalone);
}

void qvNetRequestXMLCommand::doWriteEndDocument()
{
	qvXMLNetWriter::doWriteEndDocument();
}

// Events go into the payload in call order, so elements, attributes and texts have to be written
// in document order and before prepareForWrite.
void qvNetRequestXMLCommand::doWriteStartElement(const char* inName)
{
	qvXMLNetWriter::doWriteStartElement(inName);
}

void qvNetRequestXMLCommand::doWriteEndElement()
{
	qvXMLNetWriter::doWriteEndElement();
}

void qvNetRequestXMLCommand::doWriteText(const char* inText, bool inCData)
{
	qvXMLNetWriter::doWriteText(inText, inCData);
}

void qvNetRequestXMLCommand::doWriteAttributeString(const char* inName, const char* inValue)
{
	qvXMLNetWriter::doWriteAttributeString(inName, inValue);
}

void qvNetRequestXMLCommand::doWriteComment(const char* inText)
{
	qvXMLNetWriter::doWriteComment(inText);
}

void qvNetRequestXMLCommand::doWriteDocument(const char* inValue)
{
	qvXMLNetWriter::doWriteDocument(inValue);
}

void qvNetRequestXMLCommand::doWriteUnknown(const char* inText)
{
	qvXMLNetWriter::doWriteUnknown(inText);
}
