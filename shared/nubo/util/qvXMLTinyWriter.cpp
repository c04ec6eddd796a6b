#include "util/qvXMLTinyWriter.h"

#include <tinyxml.h>

void qvXMLTinyWriter::doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone)
{
	if (!itsCurrentNode)
		return;
	itsCurrentNode->LinkEndChild(new TiXmlDeclaration(inVersion ? inVersion : "1.0", inEncoding ? inEncoding : "utf-8",
	                                                  inStandalone ? inStandalone : ""));
}

void qvXMLTinyWriter::doWriteEndDocument() {}

void qvXMLTinyWriter::doWriteStartElement(const char* inName)
{
	if (!itsCurrentNode)
		return;
	TiXmlNode* theElement = itsCurrentNode->LinkEndChild(new TiXmlElement(inName));
	if (theElement)
		itsCurrentNode = theElement;
}

void qvXMLTinyWriter::doWriteEndElement()
{
	if (itsCurrentNode)
		itsCurrentNode = itsCurrentNode->Parent();
}

void qvXMLTinyWriter::doWriteText(const char* inText, bool inCData)
{
	if (!itsCurrentNode || !inText || !*inText)
		return;
	TiXmlText* theText = new TiXmlText(inText);
	theText->SetCDATA(inCData);
	itsCurrentNode->LinkEndChild(theText);
}

void qvXMLTinyWriter::doWriteAttributeString(const char* inName, const char* inValue)
{
	// An attribute needs a name; TinyXML stops the process on the next attribute of an element
	// that holds a nameless one.
	if (!itsCurrentNode || inName == nullptr || *inName == '\0')
		return;
	if (TiXmlElement* theElement = itsCurrentNode->ToElement())
		theElement->SetAttribute(inName, inValue);
}

void qvXMLTinyWriter::doWriteComment(const char* inText)
{
	if (!itsCurrentNode)
		return;
	TiXmlComment* theComment = new TiXmlComment();
	theComment->SetValue(inText);
	itsCurrentNode->LinkEndChild(theComment);
}

void qvXMLTinyWriter::doWriteDocument(const char*)
{
	// A TinyXML document is always the top of its tree and cannot be linked below another node
	// (the library aborts on the attempt), so a replayed document node adds nothing; its
	// children arrive as events of their own.
}

void qvXMLTinyWriter::doWriteUnknown(const char* inText)
{
	if (!itsCurrentNode)
		return;
	TiXmlUnknown* theUnknown = new TiXmlUnknown();
	theUnknown->SetValue(inText);
	itsCurrentNode->LinkEndChild(theUnknown);
}
