/*
 * Turns XML events into text at once, keeping the names of the open elements on a stack from which
 * the end tags are taken. Ending the document unwinds that stack, so ending it again does nothing.
 * The file and string writers own their stream, which is destroyed before the base destructor
 * runs, so their own destructors must empty the stack first.
 */
#include "util/qvXMLStreamWriter.h"

#include "util/qvEntityCoder.h"

qvXMLStreamWriter::qvXMLStreamWriter(std::ostream& inStream) : itsStream(&inStream) {}

qvXMLStreamWriter::~qvXMLStreamWriter()
{
	doWriteEndDocument();
}

void qvXMLStreamWriter::indent()
{
	if (isOpen() && itsDepth > 0)
		*itsStream << std::string(static_cast<size_t>(itsDepth), '\t');
}

void qvXMLStreamWriter::doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone)
{
	if (!isOpen())
		return;
	*itsStream << "<?xml version='" << (inVersion ? inVersion : "1.0") << "' encoding='"
	           << (inEncoding ? inEncoding : "utf-8");
	// Each piece closes the quote of the piece before it, so leaving out standalone keeps the
	// quotes balanced.
	if (inStandalone && *inStandalone)
		*itsStream << "' standalone='" << inStandalone;
	*itsStream << "'?>\n";
}

void qvXMLStreamWriter::doWriteEndDocument()
{
	while (!itsElements.empty())
		doWriteEndElement();
}

void qvXMLStreamWriter::doWriteStartElement(const char* inName)
{
	if (!isOpen())
		return;
	// Depth -1 marks that no element was written yet, so the first one gets no line break. It
	// raises the depth to 1, which indents its children by one TAB.
	if (itsDepth < 0)
		itsDepth = 0;
	else
	{
		*itsStream << '\n';
		itsStream->flush();
		indent();
	}
	*itsStream << '<' << inName << '>';
	itsElements.emplace_back(inName);
	++itsDepth;
	itsClosedElement = false;
}

void qvXMLStreamWriter::doWriteEndElement()
{
	if (itsElements.empty())
		return;
	// Elements opened while the output was usable are closed in the bookkeeping even when the
	// output has gone, so that ending the document always terminates.
	--itsDepth;
	if (isOpen())
	{
		// Set when a child was closed last. An element holding just text keeps its end tag on the
		// same line.
		if (itsClosedElement)
		{
			*itsStream << '\n';
			itsStream->flush();
			indent();
		}
		*itsStream << "</" << itsElements.back() << '>';
	}
	itsElements.pop_back();
	itsClosedElement = true;
}

void qvXMLStreamWriter::doWriteText(const char* inText, bool inCData)
{
	if (!isOpen())
		return;
	if (inCData)
		*itsStream << "<![CDATA[" << inText << "]]>";
	else
		*itsStream << qvEntityCoder::encode(inText, false, false);
}

void qvXMLStreamWriter::doWriteAttributeString(const char*, const char*) {}

void qvXMLStreamWriter::doWriteComment(const char* inText)
{
	if (!isOpen())
		return;
	indent();
	*itsStream << "<!--" << inText << "-->\n";
}

void qvXMLStreamWriter::doWriteDocument(const char*) {}

void qvXMLStreamWriter::doWriteUnknown(const char*) {}

bool qvXMLStreamWriter::close()
{
	doWriteEndDocument();
	return itsStream && itsStream->good();
}

qvXMLFileWriter::qvXMLFileWriter(const std::string& inPath)
    : itsFile(inPath, std::ios::out | std::ios::trunc | std::ios::binary), itsPath(inPath)
{
	itsStream = &itsFile;
}

qvXMLFileWriter::~qvXMLFileWriter()
{
	close();
}

bool qvXMLFileWriter::close()
{
	if (!itsFile.is_open())
		return false;
	// Must precede closing the file, because end tags are printed only while isOpen() holds.
	doWriteEndDocument();
	itsFile.close();
	// Stream error flags stick, so a write that failed earlier is reported here too.
	return !itsFile.fail();
}

qvXMLStringWriter::qvXMLStringWriter()
{
	itsStream = &itsText;
}

qvXMLStringWriter::~qvXMLStringWriter()
{
	doWriteEndDocument();
}
