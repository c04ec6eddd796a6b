// XML texts read by TinyXML and walked by the XML helpers (values, paths, printing, JSON output),
// and JSON texts converted to XML trees and back. Malformed input is an error result or a
// qvException, never a crash; escaping a text and unescaping it gives the text back.
#include <map>
#include <vector>

#include <tinyxml.h>

#include "messages/qvException.h"
#include "qvFuzz.h"
#include "util/qvXMLUtil.h"

namespace
{
// Goes through siblings in the loop and children by recursion. Each helper that may throw has its
// own try block, so one refusal does not keep the others from seeing the element.
void walk(const TiXmlElement* inElement, int inDepth)
{
	// Elements at depths 0 to 63 are visited; at 64 the loop does not start, which bounds the
	// recursion. A null element ends it in the same way, so callers need not test for one.
	for (const TiXmlElement* theChild = inElement; theChild != nullptr && inDepth < 64;
	     theChild = theChild->NextSiblingElement())
	{
		std::string theText;
		try
		{
			(void)qvXMLUtil::strValue(theChild, theText, 16);
		}
		catch (const qvException&)
		{
		}
		// Left unset, as nothing here reads them, whether or not a conversion succeeds.
		int theInt;
		un32 theUn32;
		un64 theUn64;
		(void)qvXMLUtil::int32Value(theChild, theInt);
		(void)qvXMLUtil::un32Value(theChild, theUn32);
		(void)qvXMLUtil::un64Value(theChild, theUn64);
		(void)qvXMLUtil::un8ValueDef(theChild, 1);
		(void)qvXMLUtil::un16ValueDef(theChild, 1);
		try
		{
			(void)qvXMLUtil::boolValueDef(theChild, false);
		}
		catch (const qvException&)
		{
		}
		(void)qvXMLUtil::isNilElement(theChild);
		(void)qvXMLUtil::findElemType(theChild);
		(void)qvXMLUtil::attributeToUn32Def(theChild, "id", 0);
		(void)qvXMLUtil::unescapeAttribute(theChild, "name");
		std::vector<std::string> theItems;
		try
		{
			qvXMLUtil::childElementListToVector(theChild, "list", "item", theItems, 32);
		}
		catch (const qvException&)
		{
		}
		// Built again for each element, so that no pointer carries over from a sibling.
		std::map<std::string, const TiXmlElement*> theChoices{{"a", nullptr}, {"b", nullptr}};
		try
		{
			(void)qvXMLUtil::choice(theChild, theChoices);
		}
		catch (const qvException&)
		{
		}
		try
		{
			(void)qvXMLUtil::getString(*theChild, "name");
		}
		catch (const qvException&)
		{
		}
		walk(theChild->FirstChildElement(), inDepth + 1);
	}
}

// Each bit of inFlags sets one option: 21 is 16 + 4 + 1, so printing gets true, false, true, the
// JSON flag is false and the indent is 2. An exception outside walk is not caught here or in the
// entry point, so it ends the run.
void checkXML(const std::string& inText, un8 inFlags)
{
	TiXmlDocument theDocument;
	qvXMLUtil::parse(theDocument, inText, TIXML_ENCODING_UTF8);
	if (theDocument.Error())
		return;
	walk(theDocument.RootElement(), 0);
	(void)qvXMLUtil::psuedoXPath(&theDocument, "a/b/c");
	(void)qvXMLUtil::psuedoXPathStrDef(&theDocument, "root/name", "none");
	std::string thePrinted;
	qvXMLUtil::xmlToStr(theDocument, thePrinted, (inFlags & 1) != 0, (inFlags & 2) != 0, (inFlags & 4) != 0);
	std::string theJson;
	qvXMLUtil::xmlToJsonStr(theDocument, theJson, (inFlags & 8) != 0);
	// A document can parse without error and still have no root element.
	if (theDocument.RootElement() != nullptr)
	{
		std::string thePretty;
		qvXMLUtil::xmlElementToJsonStrPretty(theDocument.RootElement(), thePretty, (inFlags & 16) != 0 ? 2 : -1);
	}
}

void checkJSON(const std::string& inText, un8 inFlags)
{
	TiXmlDocument theDocument;
	TiXmlElement* const theRoot = new TiXmlElement("root");
	// The document owns the root from here on and deletes it on every return path.
	theDocument.LinkEndChild(theRoot);
	bool theRead = false;
	try
	{
		theRead = qvXMLUtil::xmlFromJsonStr(inText.c_str(), *theRoot, (inFlags & 1) != 0, (inFlags & 2) != 0);
	}
	catch (const qvException&)
	{
		return;
	}
	if (!theRead)
		return;
	std::string theJson;
	qvXMLUtil::xmlToJsonStr(*theRoot, theJson, (inFlags & 4) != 0);
	std::string thePretty;
	qvXMLUtil::xmlElementToJsonStrPretty(theRoot, thePretty, (inFlags & 8) != 0 ? 2 : -1);
	(void)qvXMLUtil::xmlToStr(theDocument, false, false, true);
}

void checkEscaping(const std::string& inText, un8 inFlags)
{
	// Cut at the first NUL, so "ab", NUL, "cd" becomes "ab"; without a NUL, find gives npos and
	// the whole text is kept.
	const std::string theText = inText.substr(0, inText.find('\0'));
	std::string theJson = theText;
	qvXMLUtil::escapeJsonString(theJson);
	std::string theBack = theJson;
	qvXMLUtil::unEscapeJsonString(theBack);
	QV_FUZZ_CHECK(theBack == theText, theText + " -> " + theJson + " -> " + theBack);
	// Unescapes text that was never escaped, so broken sequences occur; the result is not
	// compared.
	std::string theRaw = theText;
	qvXMLUtil::unEscapeJsonString(theRaw);
	const std::string theXml = qvXMLUtil::escape(theText, (inFlags & 1) != 0);
	(void)qvXMLUtil::unescape(theXml);
	(void)qvXMLUtil::unescape(theText);
	(void)qvXMLUtil::stringAsJsonType(theText.c_str());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	const un8 theFlags = theData.takeUn8();
	const std::string theText = theData.takeRest();
	// There is no try block here, so each check has to catch the exceptions it accepts.
	switch (theWhich % 3)
	{
	case 0:
		checkXML(theText, theFlags);
		break;
	case 1:
		checkJSON(theText, theFlags);
		break;
	default:
		checkEscaping(theText, theFlags);
		break;
	}
	return 0;
}
