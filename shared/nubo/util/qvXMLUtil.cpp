/*
 * Reads typed values out of TinyXML trees, checks their structure, builds small subtrees and
 * prints trees back to text. The node readers rest on strValue, which looks at the first child
 * alone; the numeric ones pass that text to a string parser and fall back to a default or report
 * false. Null nodes are accepted by these readers, so the result of a failed lookup can be passed
 * straight in. Structural errors are thrown as qvException, and excess length as InvalidArgument.
 * Printing is a visitor that TinyXML drives over the tree, appending to one string and tracking
 * the depth for indentation.
 */
#include "util/qvXMLUtil.h"

#include <fmt/format.h>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "qvExceptions.h"
#include "util/qvEntityCoder.h"
#include "util/qvStringUtils.h"

namespace
{
// Reports a condition that does not hold, and does so only while checks are enabled. Callers
// therefore need their own handling of the failed case, as choice has for a null parent.
void checkFailed(bool inHolds, const char* inFile, int inLine, const char* inCondition)
{
	if (!inHolds && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(inFile, inLine, inCondition);
}

// Later children are not searched: an element whose text follows a comment yields null, just like
// an empty element.
const TiXmlText* firstText(const TiXmlNode* inNode)
{
	if (!inNode)
		return nullptr;
	const TiXmlNode* theChild = inNode->FirstChild();
	return theChild ? theChild->ToText() : nullptr;
}

std::string textOf(const TiXmlNode* inNode)
{
	return qvXMLUtil::strValueDef(inNode, "", 0);
}

bool equalsIgnoringCase(const char* inA, const char* inB)
{
	return qvStringUtils::stringCompare(inA, inB, false) == 0;
}
}

// ---- Text content ----

bool qvXMLUtil::strValue(const TiXmlNode* inNode, std::string& outValue, size_t inMaxLength)
{
	const TiXmlText* theText = firstText(inNode);
	if (!theText)
		return false;
	std::string theValue = theText->ValueStr();
	// Checked before the swap, so outValue keeps its old content when the limit is exceeded as
	// well as when there is no text. The node cannot be null here, since firstText found a child
	// in it.
	if (inMaxLength != 0)
		throwIfExceedsLengthLimit(theValue, inNode->ValueStr(), inMaxLength);
	outValue.swap(theValue);
	return true;
}

std::string qvXMLUtil::strValueDef(const TiXmlNode* inNode, const char* inDefault, size_t inMaxLength)
{
	std::string theValue;
	if (strValue(inNode, theValue, inMaxLength))
		return theValue;
	// A null default becomes the empty text, because a std::string must not be built from a null
	// pointer.
	return inDefault ? inDefault : "";
}

std::optional<std::string> qvXMLUtil::findString(const TiXmlNode& inParent, const char* inName, size_t inMaxLength)
{
	std::string theValue;
	// FirstChild gives null when the name is absent, which strValue reports as no text. If the
	// first match has no text, later siblings of the same name are not tried.
	if (strValue(inParent.FirstChild(inName), theValue, inMaxLength))
		return theValue;
	return std::nullopt;
}

std::string qvXMLUtil::getString(const TiXmlNode& inParent, const char* inName)
{
	const std::optional<std::string> theValue = findString(inParent, inName, 0);
	if (!theValue)
		throw qvException(288, "Element $s cannot be found", 's', inName);
	return *theValue;
}

void qvXMLUtil::throwIfExceedsLengthLimit(const std::string& inValue, const std::string& inName, size_t inMaxLength)
{
	// A text of exactly the limit passes: with limit 5, "hello" is accepted and "hello!" throws.
	// Zero means unlimited only in strValue, which skips this call; passed here directly, it
	// refuses every non-empty text.
	if (inValue.size() > inMaxLength)
		throw qv::ex::InvalidArgument(fmt::format("'{}' must not exceed {} characters", inName, inMaxLength));
}

// ---- Numbers ----

bool qvXMLUtil::int32Value(const TiXmlNode* inNode, int& outValue)
{
	// Parsing goes into a local, so the caller's variable changes only on success. The un32 and
	// un64 forms keep the same rule.
	int32 theValue = 0;
	if (!qvStringUtils::strToInt32(textOf(inNode).c_str(), theValue))
		return false;
	outValue = theValue;
	return true;
}

int qvXMLUtil::int32ValueDef(const TiXmlNode* inNode, int inDefault)
{
	return qvStringUtils::strToInt32Def(textOf(inNode).c_str(), inDefault);
}

un8 qvXMLUtil::un8ValueDef(const TiXmlNode* inNode, un8 inDefault)
{
	un8 theValue = 0;
	return qvStringUtils::strToUn8(textOf(inNode).c_str(), theValue) ? theValue : inDefault;
}

un16 qvXMLUtil::un16ValueDef(const TiXmlNode* inNode, un16 inDefault)
{
	un16 theValue = 0;
	return qvStringUtils::strToUn16(textOf(inNode).c_str(), theValue) ? theValue : inDefault;
}

bool qvXMLUtil::un32Value(const TiXmlNode* inNode, un32& outValue)
{
	un32 theValue = 0;
	if (!qvStringUtils::strToUn32(textOf(inNode).c_str(), theValue))
		return false;
	outValue = theValue;
	return true;
}

un32 qvXMLUtil::un32ValueDef(const TiXmlNode* inNode, un32 inDefault)
{
	return qvStringUtils::strToUn32Def(textOf(inNode).c_str(), inDefault);
}

bool qvXMLUtil::un64Value(const TiXmlNode* inNode, un64& outValue)
{
	un64 theValue = 0;
	if (!qvStringUtils::strToUn64(textOf(inNode).c_str(), theValue, 10))
		return false;
	outValue = theValue;
	return true;
}

un64 qvXMLUtil::un64ValueDef(const TiXmlNode* inNode, un64 inDefault)
{
	return qvStringUtils::strToUn64Def(textOf(inNode).c_str(), inDefault);
}

bool qvXMLUtil::boolValueDef(const TiXmlNode* inNode, bool inDefault)
{
	// The default stands in for a missing node only. A node that is present but malformed throws
	// instead of falling back to it.
	if (!inNode)
		return inDefault;
	const TiXmlNode* theChild = inNode->FirstChild();
	if (!theChild)
		return true;
	// The text must be the sole child, so "1" followed by a comment throws. The digits are
	// compared exactly and the words in either case: "True" is true, "yes" throws.
	if (theChild->ToText() && !theChild->NextSibling())
	{
		const char* theText = theChild->Value();
		if (std::string_view(theText) == "1" || equalsIgnoringCase(theText, "t") || equalsIgnoringCase(theText, "true"))
			return true;
		if (std::string_view(theText) == "0" || equalsIgnoringCase(theText, "f") ||
		    equalsIgnoringCase(theText, "false"))
			return false;
	}
	throw qvException(2049, "Invalid XML in element <$x>", 'x', inNode->ValueStr());
}

// ---- Checks and structure ----

bool qvXMLUtil::isNilElement(const TiXmlElement* inElement)
{
	if (!inElement)
		return true;
	// The names are compared as written, prefix included; no namespace declaration is looked up.
	for (const char* theName : {"xsi:nil", "i:nil"})
	{
		const char* theValue = inElement->Attribute(theName);
		if (theValue && equalsIgnoringCase(theValue, "true"))
			return true;
	}
	return false;
}

void qvXMLUtil::throwIfInvalidStringElement(const TiXmlElement* inElement, const std::string& inName)
{
	// An element without content fails too, because it has no text node: a string element must
	// hold text or the call throws.
	if (inElement && !isNilElement(inElement) && firstText(inElement))
		return;
	throw qvException(2049, "Element $s is invalid", 's', inName);
}

// The names come in the map's sorted order, whatever order they were inserted in: keys "b" and "a"
// give "a, b". An empty map gives an empty text.
std::string getChoiceElementNames(const std::map<std::string, const TiXmlElement*>& inChoices)
{
	std::string theNames;
	for (const auto& theChoice : inChoices)
	{
		if (!theNames.empty())
			theNames += ", ";
		theNames += theChoice.first;
	}
	return theNames;
}

const TiXmlElement* qvXMLUtil::choice(const TiXmlElement* inParentElement,
                                      std::map<std::string, const TiXmlElement*>& ioChoices)
{
	checkFailed(inParentElement != nullptr, __FILE__, __LINE__, "inParentElement");
	const TiXmlElement* theChosen = nullptr;
	for (const TiXmlElement* theChild = inParentElement ? inParentElement->FirstChildElement() : nullptr; theChild;
	     theChild = theChild->NextSiblingElement())
	{
		// A nil child counts as not given. With choices a and b, a nil a beside a filled b selects
		// b, while a nil a alone ends in the "must be specified" error.
		if (isNilElement(theChild))
			continue;
		const auto theIt = ioChoices.find(theChild->ValueStr());
		// Children with names outside the choices are ignored, so the parent may carry other
		// elements.
		if (theIt == ioChoices.end())
			continue;
		// The same name twice is refused as well, not just two different choices.
		if (theChosen)
			throw qvException(2049, "Only one of the following elements can be specified: $c", 'c',
			                  getChoiceElementNames(ioChoices));
		// Only the chosen entry is written. The others keep what the caller put there, so they
		// should start as null if the map is read afterwards.
		theIt->second = theChild;
		theChosen = theChild;
	}
	if (!theChosen)
		throw qvException(2049, "One of the following elements must be specified: $c", 'c',
		                  getChoiceElementNames(ioChoices));
	return theChosen;
}

void qvXMLUtil::childElementListToVector(const TiXmlElement* inElement, const char* inListName,
                                         const char* inItemName, std::vector<std::string>& ioValues,
                                         size_t inMaxLength)
{
	const TiXmlElement* theList = inElement ? inElement->FirstChildElement(inListName) : nullptr;
	// A missing list is an error, whereas a list without items is accepted and adds nothing.
	if (!theList)
		throw qvException(2049, "Missing <$y> child of XML element <$x>.", 'y', inListName, 'x',
		                  inElement ? inElement->ValueStr() : std::string());
	for (const TiXmlElement* theItem = theList->FirstChildElement(); theItem; theItem = theItem->NextSiblingElement())
	{
		// Item names match in any case, unlike the list name, which must match exactly. Values
		// appended before a bad item stay in ioValues when this throws.
		if (!equalsIgnoringCase(theItem->Value(), inItemName))
			throw qvException(2049, "Unexpected child element <$y> of XML element <$x>.", 'y', theItem->ValueStr(), 'x',
			                  inListName);
		// An item without text adds an empty string, so the number of values added equals the
		// number of items.
		ioValues.push_back(strValueDef(theItem, "", inMaxLength));
	}
}

// The path starts below inNode, whose own name is not part of it. There is no backtracking: for
// "a/b", if the first a has no b, the result is null even when a second a has one.
const TiXmlElement* qvXMLUtil::psuedoXPath(const TiXmlNode* inNode, const std::string& inPath)
{
	checkFailed(!inPath.empty() && inPath[0] != '/', __FILE__, __LINE__, "!inPath.empty() && inPath[0] != '/'");
	// A document node is not an element and gives null, so callers pass the root element rather
	// than the document.
	const TiXmlElement* theElement = inNode ? inNode->ToElement() : nullptr;
	if (!theElement)
		return nullptr;
	std::vector<std::string> thePieces;
	qvStringUtils::strToStrVector(inPath, thePieces, '/', false, 0xFFFFFFFF);
	for (const auto& thePiece : thePieces)
	{
		checkFailed(!thePiece.empty(), __FILE__, __LINE__, "!iter->empty()");
		theElement = theElement->FirstChildElement(thePiece.c_str());
		if (!theElement)
			return nullptr;
	}
	return theElement;
}

std::string qvXMLUtil::psuedoXPathStrDef(const TiXmlNode* inNode, const std::string& inPath, const char* inDefault)
{
	// The default covers both a path that leads nowhere and an element found without text.
	return strValueDef(psuedoXPath(inNode, inPath), inDefault, 0);
}

// ---- Attributes ----

bool qvXMLUtil::attributeToStr(const TiXmlElement* inElement, const char* inName, std::string& outValue)
{
	const char* theValue = inElement ? inElement->Attribute(inName) : nullptr;
	if (!theValue)
	{
		// Unlike strValue, a miss clears the output. An attribute that is present but empty
		// returns true with an empty text, so the result tells the two apart.
		outValue.clear();
		return false;
	}
	outValue = theValue;
	return true;
}

const char* qvXMLUtil::attributeToStrDef(const TiXmlElement* inElement, const char* inName, const char* inDefault)
{
	const char* theValue = inElement ? inElement->Attribute(inName) : nullptr;
	// The pointer refers to the attribute's own storage or is inDefault itself. It must not be
	// used once the attribute is changed or the element deleted.
	return theValue ? theValue : inDefault;
}

bool qvXMLUtil::attributeToUn32(const TiXmlElement* inElement, const char* inName, un32& outValue)
{
	std::string theText;
	un32 theValue = 0;
	// The attribute is read into a local text first, so a missing or unparsable one leaves
	// outValue untouched.
	if (!attributeToStr(inElement, inName, theText) || !qvStringUtils::strToUn32(theText.c_str(), theValue))
		return false;
	outValue = theValue;
	return true;
}

un32 qvXMLUtil::attributeToUn32Def(const TiXmlElement* inElement, const char* inName, un32 inDefault)
{
	un32 theValue = 0;
	return attributeToUn32(inElement, inName, theValue) ? theValue : inDefault;
}

std::string qvXMLUtil::unescapeAttribute(const TiXmlElement* inElement, const char* inName)
{
	// TinyXML resolves entities once while parsing, so decoding here removes a second layer of
	// escaping. A missing attribute and an empty one give the same result.
	const char* theValue = inElement ? inElement->Attribute(inName) : nullptr;
	return theValue ? qvEntityCoder::decode(theValue) : std::string();
}

// ---- Reading ----

void qvXMLUtil::parse(TiXmlDocument& outDocument, std::string_view inText, TiXmlEncoding inEncoding)
{
	// One NUL ends the text; three more hold the longest step past it.
	std::string thePadded;
	// The view need not be NUL-terminated, since the copy supplies the ending. For a text of n
	// bytes whose last byte announces a 4-byte sequence, the step from index n-1 lands on n+3, the
	// last of the four NULs.
	thePadded.reserve(inText.size() + 4);
	thePadded.append(inText).append(4, '\0');
	outDocument.Parse(thePadded.c_str(), nullptr, inEncoding);
}

// ---- Building ----

TiXmlElement* qvXMLUtil::addChildWithText(TiXmlElement* inParent, const char* inName, const char* inText)
{
	// Tested before anything is allocated, so a null parent leaks nothing.
	if (!inParent)
		return nullptr;
	TiXmlElement* theChild = new TiXmlElement(inName);
	// LinkEndChild hands ownership to the parent node, so the returned element must not be deleted
	// by the caller. Even a null text adds an empty text node, which makes the printer write
	// separate start and end tags instead of the short form.
	theChild->LinkEndChild(new TiXmlText(inText ? inText : ""));
	inParent->LinkEndChild(theChild);
	return theChild;
}

void qvXMLUtil::setValue(TiXmlNode* inNode, const std::string& inValue)
{
	qvAssert(inNode);
	if (!inNode)
		return;
	TiXmlNode* theChild = inNode->FirstChild();
	// Only the first child's text is replaced; any further children stay as they are.
	if (theChild && theChild->ToText())
		theChild->SetValue(inValue);
	else
		inNode->LinkEndChild(new TiXmlText(inValue));
}

// ---- Escaping and printing ----

void qvXMLUtil::escape(const std::string& inText, std::string& outText, bool inQuestionMarks)
{
	qvEntityCoder::encode(inText, outText, inQuestionMarks, false);
}

std::string qvXMLUtil::escape(const std::string& inText, bool inQuestionMarks)
{
	return qvEntityCoder::encode(inText, inQuestionMarks, false);
}

std::string qvXMLUtil::unescape(const std::string& inText)
{
	return qvEntityCoder::decode(inText);
}

void qvXMLUtil::xmlToStr(const TiXmlNode& inNode, std::string& outText, bool inQuestionMarks, bool inNoAttributes,
                         bool inPretty)
{
	simpleXmlPrinter thePrinter(outText, inQuestionMarks, inNoAttributes, inPretty);
	// Accept calls the printer on entering a node, then for its children, then on leaving it. The
	// node may be a whole document or any part of a tree.
	inNode.Accept(&thePrinter);
}

std::string qvXMLUtil::xmlToStr(const TiXmlNode& inNode, bool inQuestionMarks, bool inNoAttributes, bool inPretty)
{
	std::string theText;
	xmlToStr(inNode, theText, inQuestionMarks, inNoAttributes, inPretty);
	return theText;
}

void qvXMLUtil::simpleXmlPrinter::newLine()
{
	*itsOutput += '\n';
	// Two spaces per level: depth 2 gives four spaces, and the top level gives none.
	if (itsDepth > 0)
		itsOutput->append(static_cast<size_t>(itsDepth) * 2, ' ');
}

bool qvXMLUtil::simpleXmlPrinter::VisitEnter(const TiXmlDocument&)
{
	// A document prints nothing itself and leaves the depth alone, so its root element starts at
	// level 0. Returning true lets the walk go on to the children.
	return true;
}

bool qvXMLUtil::simpleXmlPrinter::VisitExit(const TiXmlDocument&)
{
	return true;
}

bool qvXMLUtil::simpleXmlPrinter::VisitEnter(const TiXmlElement& inElement, const TiXmlAttribute* inFirstAttribute)
{
	// The top element also gets a line break, so indented output begins with an empty line when
	// outText was empty.
	if (itsPretty && itsDepth >= 0)
		newLine();
	*itsOutput += '<';
	*itsOutput += inElement.ValueStr();
	if (!itsNoAttributes)
	{
		for (const TiXmlAttribute* theAttr = inFirstAttribute; theAttr; theAttr = theAttr->Next())
		{
			*itsOutput += ' ';
			qvEntityCoder::encode(theAttr->NameTStr(), *itsOutput, itsQuestionMarks, false);
			*itsOutput += "=\"";
			qvEntityCoder::encode(theAttr->ValueStr(), *itsOutput, itsQuestionMarks, false);
			*itsOutput += '"';
		}
	}
	*itsOutput += inElement.NoChildren() ? " />" : ">";
	// Raised for childless elements too, because TinyXML calls VisitExit for them as well and the
	// two must balance.
	++itsDepth;
	return true;
}

bool qvXMLUtil::simpleXmlPrinter::VisitExit(const TiXmlElement& inElement)
{
	// Lowered before the line break so that the end tag lines up with its start tag, and before
	// the early return so that the depth stays balanced.
	--itsDepth;
	// A childless element was already finished by the short form in VisitEnter.
	if (inElement.NoChildren())
		return true;
	// The end tag moves to its own line only below child elements; an element holding just text
	// stays on one line, so no whitespace is added to its value.
	if (itsPretty && inElement.FirstChildElement())
		newLine();
	*itsOutput += "</";
	*itsOutput += inElement.ValueStr();
	*itsOutput += '>';
	return true;
}

bool qvXMLUtil::simpleXmlPrinter::Visit(const TiXmlDeclaration& inDeclaration)
{
	std::string theText;
	// With a null file, TinyXML prints the declaration to the string alone.
	inDeclaration.Print(nullptr, 0, &theText);
	*itsOutput += theText;
	return true;
}

bool qvXMLUtil::simpleXmlPrinter::Visit(const TiXmlText& inText)
{
	// Entities are not resolved inside CDATA, so its text is written raw; encoding it would change
	// the value on the next parse.
	if (inText.CDATA())
	{
		*itsOutput += "<![CDATA[";
		*itsOutput += inText.ValueStr();
		*itsOutput += "]]>";
	}
	else
		qvEntityCoder::encode(inText.ValueStr(), *itsOutput, itsQuestionMarks, false);
	return true;
}

bool qvXMLUtil::simpleXmlPrinter::Visit(const TiXmlComment& inComment)
{
	*itsOutput += "<!--";
	*itsOutput += inComment.ValueStr();
	*itsOutput += "-->";
	return true;
}

// TinyXML keeps whatever stood between the angle brackets as the value, so putting them back
// restores the markup.
bool qvXMLUtil::simpleXmlPrinter::Visit(const TiXmlUnknown& inUnknown)
{
	*itsOutput += '<';
	*itsOutput += inUnknown.ValueStr();
	*itsOutput += '>';
	return true;
}
