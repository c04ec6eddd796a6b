// Compact binary XML streams replayed into TinyXML trees. A short stream is std::out_of_range and a
// malformed one a qvException; a tree that was read must give a stream that reads back to the same
// tree (compared through its printed text).
#include <stdexcept>

#include <tinyxml.h>

#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "qvFuzz.h"
#include "util/qvXMLNetWriter.h"
#include "util/qvXMLTinyWriter.h"
#include "util/qvXMLUtil.h"

namespace
{
// Printed a node a line, without the indentation that would make a deep tree's text grow with the
// square of its depth: the tags give the nesting, and the line breaks still tell adjacent texts apart.
std::string printed(const TiXmlNode& inNode)
{
	TiXmlPrinter thePrinter;
	thePrinter.SetIndent("");
	inNode.Accept(&thePrinter);
	return thePrinter.Str();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvNetReader theReader(inData, static_cast<un32>(inSize));
	TiXmlDocument theDocument;
	try
	{
		qvXMLTinyWriter theTree(theDocument);
		theTree.read(theReader);
	}
	catch (const std::out_of_range&)
	{
		return 0;
	}
	catch (const qvException&)
	{
		return 0;
	}
	const std::string theText = printed(theDocument);
	(void)qvXMLUtil::xmlToStr(theDocument, false, false, true);

	qvDynamicNetWriter theBytes(256);
	{
		qvXMLNetWriter theStream(theBytes);
		theStream.writeTinyXMLChildren(theDocument);
	}
	qvNetReader theAgainReader(theBytes.getBuffer(), theBytes.count());
	TiXmlDocument theAgain;
	try
	{
		qvXMLTinyWriter theTree(theAgain);
		theTree.read(theAgainReader);
	}
	catch (const std::exception& theException)
	{
		QV_FUZZ_CHECK(false, std::string("the written stream does not read: ") + theException.what());
	}
	QV_FUZZ_CHECK(printed(theAgain) == theText, theText + "\n-> " + printed(theAgain));
	return 0;
}
