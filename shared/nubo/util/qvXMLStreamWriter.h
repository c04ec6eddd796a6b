// XML writers that print indented XML text: to a caller's stream, to a file, or to a string.
#pragma once

#include <deque>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "util/qvXMLWriter.h"

// Elements are indented by one TAB per level and an empty element is written as a start tag and
// an end tag. Attributes, document nodes and unknown nodes are not written.
class qvXMLStreamWriter : public qvXMLWriter
{
public:
	explicit qvXMLStreamWriter(std::ostream& inStream);
	~qvXMLStreamWriter() override;

	void doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone) override;
	void doWriteEndDocument() override;
	void doWriteStartElement(const char* inName) override;
	void doWriteEndElement() override;
	void doWriteText(const char* inText, bool inCData) override;
	void doWriteAttributeString(const char* inName, const char* inValue) override;
	void doWriteComment(const char* inText) override;
	void doWriteDocument(const char* inValue) override;
	void doWriteUnknown(const char* inText) override;

	// Ends the document; true when the output is still in a good state.
	virtual bool close();
	virtual bool isOpen() const { return true; }

	// One TAB per level of the current depth.
	void indent();

protected:
	// For subclasses that own the stream: they set itsStream once it is constructed.
	qvXMLStreamWriter() = default;

	std::ostream* itsStream = nullptr;
	std::deque<std::string> itsElements;
	int itsDepth = -1;
	bool itsClosedElement = false;
};

class qvXMLFileWriter : public qvXMLStreamWriter
{
public:
	// Opens the file for writing, truncating it.
	explicit qvXMLFileWriter(const std::string& inPath);
	~qvXMLFileWriter() override;

	// Ends the document and closes the file; false when writing or closing failed.
	bool close() override;
	bool isOpen() const override { return itsFile.is_open(); }

	const std::string& getPath() const { return itsPath; }

private:
	std::ofstream itsFile;
	std::string itsPath;
};

class qvXMLStringWriter : public qvXMLStreamWriter
{
public:
	qvXMLStringWriter();
	~qvXMLStringWriter() override;

	// The text written so far.
	std::string get() const { return itsText.str(); }

private:
	std::ostringstream itsText;
};
