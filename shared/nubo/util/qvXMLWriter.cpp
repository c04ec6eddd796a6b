/*
 * Turns whole elements and TinyXML subtrees into the single events of the abstract writer. The
 * replay recurses through writeTinyXMLNode and writeTinyXMLChildren, so events come in document
 * order and start and end calls pair up. The null checks sit in the pointer overloads, which
 * forward to the reference forms.
 */
#include "util/qvXMLWriter.h"

#include <tinyxml.h>

#include "datastruct/qvObjReference.h"

void qvXMLWriter::writeElementString(const char* inName, const char* inText)
{
	doWriteStartElement(inName);
	doWriteText(inText, false);
	doWriteEndElement();
}

void qvXMLWriter::writeOptionalElement(const std::string& inName, const std::string& inText)
{
	if (!inText.empty())
		writeElementString(inName.c_str(), inText.c_str());
}

void qvXMLWriter::writeOptionalObjRef(const std::string& inName, const qvObjReference& inRef)
{
	// Type 0, a type from kObjectTypeCount up and the undefined ID name no object, so nothing is
	// written for them.
	const int32 theType = inRef.getType();
	if (theType != 0 && theType < kObjectTypeCount && inRef.getID() != qvObjReference::kUndefinedID)
		writeElementString(inName.c_str(), inRef.asString().c_str());
}

void qvXMLWriter::writeTinyXMLNode(const TiXmlNode* inNode)
{
	if (inNode)
		writeTinyXMLNode(*inNode);
}

void qvXMLWriter::writeTinyXMLNode(const TiXmlNode& inNode)
{
	switch (inNode.Type())
	{
	case TiXmlNode::TINYXML_DOCUMENT:
		doWriteDocument(inNode.Value());
		break;
	case TiXmlNode::TINYXML_ELEMENT:
	{
		doWriteStartElement(inNode.Value());
		const TiXmlElement* theElement = inNode.ToElement();
		// Attributes go out right after the start event, before a child's events can follow.
		for (const TiXmlAttribute* theAttr = theElement->FirstAttribute(); theAttr; theAttr = theAttr->Next())
			doWriteAttributeString(theAttr->Name(), theAttr->Value());
		break;
	}
	case TiXmlNode::TINYXML_COMMENT:
		doWriteComment(inNode.Value());
		break;
	case TiXmlNode::TINYXML_TEXT:
		doWriteText(inNode.Value(), inNode.ToText()->CDATA());
		break;
	case TiXmlNode::TINYXML_DECLARATION:
	{
		const TiXmlDeclaration* theDecl = inNode.ToDeclaration();
		doWriteStartDocument(theDecl->Version(), theDecl->Encoding(), theDecl->Standalone());
		break;
	}
	case TiXmlNode::TINYXML_UNKNOWN:
	default:
		doWriteUnknown(inNode.Value());
		break;
	}
	// Runs for all node types, since a document has children too. The end event has to wait until
	// the children are written.
	writeTinyXMLChildren(inNode);
	if (inNode.Type() == TiXmlNode::TINYXML_ELEMENT)
		doWriteEndElement();
}

void qvXMLWriter::writeTinyXMLChildren(const TiXmlNode* inNode)
{
	if (inNode)
		writeTinyXMLChildren(*inNode);
}

void qvXMLWriter::writeTinyXMLChildren(const TiXmlNode& inNode)
{
	for (const TiXmlNode* theChild = inNode.FirstChild(); theChild; theChild = theChild->NextSibling())
		writeTinyXMLNode(*theChild);
}
