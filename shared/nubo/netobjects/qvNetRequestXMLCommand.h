// A command to the central server written as an XML document. The caller writes the command
// element, its arguments and their texts straight into the request, which is its own XML writer:
// every event becomes a compact XML token of the payload. Queuing the request ends the document
// (one end token, whether or not the caller ended it). The answer document arrives as the same
// tokens and is built under a TinyXML node: the caller's, or the request's own document.
//
// At log level 7 the command and its answer are logged as XML text, with the text of every
// secret element masked: "session", "sharedSecret" and everything below "awsLogin".
#pragma once

#include <tinyxml.h>

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvXMLNetWriter.h"

class qvNetRequestXMLCommand : public qvNetRequest, public qvXMLNetWriter
{
public:
	static constexpr un16 kType = 10;
	// The element whose text never appears in a log, and what stands for it there.
	static constexpr const char* kSessionElement = "session";
	static constexpr const char* kMaskedText = "*****";
	static constexpr int kDebugLevel = 7;

	// The answer is built under the request's own document.
	qvNetRequestXMLCommand();
	// The answer is built under the caller's node, which must outlive the request's run.
	explicit qvNetRequestXMLCommand(TiXmlNode& outAnswerNode);
	~qvNetRequestXMLCommand() override;

	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qvNOT_XMLCommand"; }
	std::string getName() const override { return "XMLCommand"; }
	void setCurrentState(State inState) override;
	// Ends the document, then makes the tokens the payload.
	void prepareForWrite() override;
	// Appends the answer's nodes under the answer node; a cut answer throws the reader's
	// std::out_of_range and the nodes read before stay.
	un16 doResponse(qvNetReader& inReader) override;

	void doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone) override;
	void doWriteEndDocument() override;
	void doWriteStartElement(const char* inName) override;
	void doWriteEndElement() override;
	void doWriteText(const char* inText, bool inCData) override;
	void doWriteAttributeString(const char* inName, const char* inValue) override;
	void doWriteComment(const char* inText) override;
	void doWriteDocument(const char* inValue) override;
	void doWriteUnknown(const char* inText) override;

	TiXmlNode& getAnswerNode() const { return *itsAnswerNode; }
	TiXmlDocument& getDocument() { return itsDocument; }

	// Compact XML tokens as XML text, with the text of every secret element masked; a stream
	// that is cut short shows the nodes before the cut.
	static std::string maskedText(const void* inTokens, un32 inSize);

private:
	TiXmlNode* itsAnswerNode;
	TiXmlDocument itsDocument;
};
