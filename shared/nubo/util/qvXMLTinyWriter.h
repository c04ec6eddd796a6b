// The XML writer that builds a TinyXML tree under a given node.
#pragma once

#include "util/qvXMLWriter.h"

class qvNetReader;

class qvXMLTinyWriter : public qvXMLWriter
{
public:
	// New nodes are added under inNode; with a null node every event is ignored.
	explicit qvXMLTinyWriter(TiXmlNode& inNode) : itsCurrentNode(&inNode) {}
	explicit qvXMLTinyWriter(TiXmlNode* inNode) : itsCurrentNode(inNode) {}
	// The tree belongs to the caller.
	~qvXMLTinyWriter() override = default;

	void doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone) override;
	void doWriteEndDocument() override;
	void doWriteStartElement(const char* inName) override;
	void doWriteEndElement() override;
	void doWriteText(const char* inText, bool inCData) override;
	void doWriteAttributeString(const char* inName, const char* inValue) override;
	void doWriteComment(const char* inText) override;
	void doWriteDocument(const char* inValue) override;
	void doWriteUnknown(const char* inText) override;

	// Replays a compact XML stream (qvXMLNetWriter) up to its end token; a read past the data
	// throws std::out_of_range, elements nested deeper than kMaxCompactXMLDepth throw qvException
	// 772, and the nodes added before stay.
	void read(qvNetReader& inReader);

	TiXmlNode* getCurrentNode() const { return itsCurrentNode; }

protected:
	TiXmlNode* itsCurrentNode;
};
