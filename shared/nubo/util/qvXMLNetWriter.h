// Compact binary XML: the events of a document as a token stream inside a message body, so that no
// XML text is parsed on either side. Each record is one token byte followed by its C strings:
// 0 end of stream, 1 document (value), 2 declaration (version, encoding, standalone), 3 comment,
// 4 start element (name), 5 end element, 6 attribute (name, value), 7 text (CDATA flag byte, text),
// 8 unknown node. qvXMLTinyWriter::read replays a stream into a tree.
#pragma once

#include "qvTypes.h"
#include "util/qvXMLWriter.h"

class qvNetWriter;

class qvXMLNetWriter : public qvXMLWriter
{
public:
	enum token : un8
	{
		token_end = 0,
		token_document = 1,
		token_declaration = 2,
		token_comment = 3,
		token_startElement = 4,
		token_endElement = 5,
		token_attribute = 6,
		token_text = 7,
		token_unknown = 8
	};

	// Appends to the value writer, which the caller keeps.
	explicit qvXMLNetWriter(qvNetWriter& inWriter) : itsWriter(inWriter) {}
	// Ends the stream unless it was ended.
	~qvXMLNetWriter() override;

	void doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone) override;
	// Writes the end token once; nothing is written after it.
	void doWriteEndDocument() override;
	void doWriteStartElement(const char* inName) override;
	void doWriteEndElement() override;
	void doWriteText(const char* inText, bool inCData) override;
	void doWriteAttributeString(const char* inName, const char* inValue) override;
	void doWriteComment(const char* inText) override;
	void doWriteDocument(const char* inValue) override;
	void doWriteUnknown(const char* inText) override;

	bool isEnded() const { return itsEnded; }

private:
	qvNetWriter& itsWriter;
	bool itsEnded = false;
};

// The deepest element nesting that qvXMLTinyWriter::read accepts from a stream; a deeper one is
// refused with qvException 772 (unexpected data).
constexpr un32 kMaxCompactXMLDepth = 256;
constexpr un16 kMalformedCompactXMLError = 772;
