// The compact token stream: written by qvXMLNetWriter, replayed by qvXMLTinyWriter::read.
#include "util/qvXMLNetWriter.h"

#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvXMLTinyWriter.h"

qvXMLNetWriter::~qvXMLNetWriter()
{
	try
	{
		// Ends the stream if the caller has not done so; after an explicit end this does nothing.
		// An exception must not leave a destructor, hence the catch.
		doWriteEndDocument();
	}
	catch (const std::exception& theError)
	{
		// A full fixed-size writer: the stream stays unterminated and the reader will fail on it.
		qvInfoLog::slog(2, "The compact XML stream could not be ended: %s", theError.what());
	}
}

void qvXMLNetWriter::doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone)
{
	if (itsEnded)
		return;
	// The reader fetches three strings for this token, so a null argument is sent as an empty text
	// instead of being left out.
	itsWriter.putUn8(token_declaration);
	itsWriter.putStrPtr(inVersion ? inVersion : "");
	itsWriter.putStrPtr(inEncoding ? inEncoding : "");
	itsWriter.putStrPtr(inStandalone ? inStandalone : "");
}

void qvXMLNetWriter::doWriteEndDocument()
{
	if (itsEnded)
		return;
	// The flag is set before the token is put: if putting throws, the destructor does not try
	// again. From here on the other events are dropped, so nothing of this writer follows the end
	// token.
	itsEnded = true;
	itsWriter.putUn8(token_end);
}

void qvXMLNetWriter::doWriteStartElement(const char* inName)
{
	if (itsEnded)
		return;
	itsWriter.putUn8(token_startElement);
	itsWriter.putStrPtr(inName);
}

void qvXMLNetWriter::doWriteEndElement()
{
	if (itsEnded)
		return;
	// Carries no name; the reader matches it to an element by depth alone.
	itsWriter.putUn8(token_endElement);
}

void qvXMLNetWriter::doWriteText(const char* inText, bool inCData)
{
	if (itsEnded)
		return;
	itsWriter.putUn8(token_text);
	// The CDATA flag goes before the text, and read takes them in that order.
	itsWriter.putUn8(inCData ? 1 : 0);
	itsWriter.putStrPtr(inText);
}

void qvXMLNetWriter::doWriteAttributeString(const char* inName, const char* inValue)
{
	if (itsEnded)
		return;
	itsWriter.putUn8(token_attribute);
	itsWriter.putStrPtr(inName);
	itsWriter.putStrPtr(inValue);
}

void qvXMLNetWriter::doWriteComment(const char* inText)
{
	if (itsEnded)
		return;
	itsWriter.putUn8(token_comment);
	itsWriter.putStrPtr(inText);
}

void qvXMLNetWriter::doWriteDocument(const char* inValue)
{
	if (itsEnded)
		return;
	itsWriter.putUn8(token_document);
	itsWriter.putStrPtr(inValue);
}

void qvXMLNetWriter::doWriteUnknown(const char* inText)
{
	if (itsEnded)
		return;
	itsWriter.putUn8(token_unknown);
	itsWriter.putStrPtr(inText);
}

void qvXMLTinyWriter::read(qvNetReader& inReader)
{
	// Elements opened by this stream; an end element never climbs above the node the replay began
	// at, and the nesting a peer can ask for is bounded.
	un32 theDepth = 0;
	// Each token is followed by the operands its writer put, and they must be read in the same
	// order to stay in step. The loop ends at the end token or by an exception.
	for (;;)
	{
		switch (inReader.getInt8())
		{
		case qvXMLNetWriter::token_end:
			return;
		case qvXMLNetWriter::token_document:
			doWriteDocument(inReader.getConstStrPtr());
			break;
		case qvXMLNetWriter::token_declaration:
		{
			// Read into locals because the order in which function arguments are evaluated is not
			// fixed.
			const char* theVersion = inReader.getConstStrPtr();
			const char* theEncoding = inReader.getConstStrPtr();
			const char* theStandalone = inReader.getConstStrPtr();
			doWriteStartDocument(theVersion, theEncoding, theStandalone);
			break;
		}
		case qvXMLNetWriter::token_comment:
			doWriteComment(inReader.getConstStrPtr());
			break;
		case qvXMLNetWriter::token_startElement:
		{
			const char* theName = inReader.getConstStrPtr();
			// Deeper than any document of the protocol: the stream is malformed, not cut short.
			if (theDepth >= kMaxCompactXMLDepth)
				throw qvException(kMalformedCompactXMLError, qvStandardTexts::kUnexpectedData);
			++theDepth;
			doWriteStartElement(theName);
			break;
		}
		case qvXMLNetWriter::token_endElement:
			// A surplus end token is ignored and the replay goes on.
			if (theDepth == 0)
				break;
			--theDepth;
			doWriteEndElement();
			break;
		case qvXMLNetWriter::token_attribute:
		{
			// Name first, then value, in separate statements for the same reason as the
			// declaration's strings.
			const char* theName = inReader.getConstStrPtr();
			const char* theValue = inReader.getConstStrPtr();
			doWriteAttributeString(theName, theValue);
			break;
		}
		case qvXMLNetWriter::token_text:
		{
			// The flag has to be taken off the stream before the text behind it.
			const bool theCData = inReader.getBool();
			doWriteText(inReader.getConstStrPtr(), theCData);
			break;
		}
		case qvXMLNetWriter::token_unknown:
			doWriteUnknown(inReader.getConstStrPtr());
			break;
		default:
			// A stray byte: skipped.
			break;
		}
	}
}
