// The abstract receiver of XML events. Code that produces XML is written once against it and can
// print the XML, build a TinyXML tree from it or send it.
#pragma once

#include <string>

class TiXmlNode;
class qvObjReference;

class qvXMLWriter
{
public:
	qvXMLWriter() = default;
	qvXMLWriter(const qvXMLWriter&) = delete;
	qvXMLWriter& operator=(const qvXMLWriter&) = delete;
	virtual ~qvXMLWriter() = default;

	// The events. Texts other than those of doWriteStartDocument must not be null; a null text
	// there takes the writer's default.
	virtual void doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone) = 0;
	virtual void doWriteEndDocument() = 0;
	virtual void doWriteStartElement(const char* inName) = 0;
	virtual void doWriteEndElement() = 0;
	virtual void doWriteText(const char* inText, bool inCData) = 0;
	virtual void doWriteAttributeString(const char* inName, const char* inValue) = 0;
	virtual void doWriteComment(const char* inText) = 0;
	virtual void doWriteDocument(const char* inValue) = 0;
	virtual void doWriteUnknown(const char* inText) = 0;

	// An element holding one text.
	void writeElementString(const char* inName, const char* inText);
	// The element when the text is not empty; nothing otherwise.
	void writeOptionalElement(const std::string& inName, const std::string& inText);
	// An element holding the reference's text form when the reference names an object.
	void writeOptionalObjRef(const std::string& inName, const qvObjReference& inRef);

	// Replays a TinyXML node with its subtree; the pointer forms do nothing for null.
	void writeTinyXMLNode(const TiXmlNode& inNode);
	void writeTinyXMLNode(const TiXmlNode* inNode);
	// Replays the children of a node in order, not the node itself.
	void writeTinyXMLChildren(const TiXmlNode& inNode);
	void writeTinyXMLChildren(const TiXmlNode* inNode);
};
