// The conversion between TinyXML trees and JSON text.
#include <set>

#include "debug/qvInfoLog.h"
#include "parser/qvCustomParser.h"
#include "parser/qvStreamLexer.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLUtil.h"

namespace
{
// The index is the numeric value of a jsonType, so the order must follow the enum. "unknown" has
// to stay last, because jsonTypeAsString uses json_unknown both as the upper bound and as the
// fallback.
const char* const kJsonTypeNames[] = {"null", "int", "uint", "real", "string", "boolean", "array", "object", "unknown"};

// Sorted for lookupToken: ASCII letters folded to upper case.
const qvParserLookupTable kJsonTypeTable[] = {
    {"array", qvXMLUtil::json_array},      {"boolean", qvXMLUtil::json_boolean}, {"int", qvXMLUtil::json_int},
    {"null", qvXMLUtil::json_null},        {"number", qvXMLUtil::json_int},      {"object", qvXMLUtil::json_object},
    {"real", qvXMLUtil::json_real},        {"s:boolean", qvXMLUtil::json_boolean}, {"s:int", qvXMLUtil::json_int},
    {"s:string", qvXMLUtil::json_string},  {"s:unsignedInt", qvXMLUtil::json_uint}, {"str", qvXMLUtil::json_string},
    {"string", qvXMLUtil::json_string},    {"struct", qvXMLUtil::json_object},   {"uint", qvXMLUtil::json_uint},
};

const char kHexLower[] = "0123456789abcdef";

// Plain ASCII from space to '~'. The parameter is unsigned so that bytes from 0x80 up compare as
// large values, not negative ones; they and 0x7F count as not printable.
bool isPrintableByte(unsigned char inByte)
{
	return inByte >= 0x20 && inByte <= 0x7E;
}

// The value 0 to 15 of a hex digit in either case, or -1 for another character, which
// unEscapeJsonString tests before it combines two digits.
int hexValue(char inChar)
{
	if (inChar >= '0' && inChar <= '9')
		return inChar - '0';
	if (inChar >= 'a' && inChar <= 'f')
		return inChar - 'a' + 10;
	if (inChar >= 'A' && inChar <= 'F')
		return inChar - 'A' + 10;
	return -1;
}

// The JSON text of a string value: escaped, between double quotes.
void appendQuoted(std::string& ioText, const std::string& inValue)
{
	// escapeJsonString changes its argument in place and returns a reference to it, so it works on
	// a copy that lives until the append is done.
	std::string theValue(inValue);
	ioText += '"';
	ioText += qvXMLUtil::escapeJsonString(theValue);
	ioText += '"';
}

// Looks at the first child alone: for <a><b/>x</a> the result is null, although a text follows
// later.
const TiXmlText* firstText(const TiXmlNode& inNode)
{
	const TiXmlNode* theChild = inNode.FirstChild();
	return theChild ? theChild->ToText() : nullptr;
}

// True for a number as JSON writes it: an optional '-', an integer part without leading zeros,
// an optional fraction and an optional exponent.
bool isJsonNumber(const std::string& inText)
{
	// One position moves over the text part by part. "-0.5e+3" passes as '-', '0', '.', "5", 'e',
	// '+', "3".
	size_t thePos = 0;
	const size_t theSize = inText.size();
	// Moves thePos over a run of digits and returns its length; 0 means that a required digit is
	// missing.
	auto digits = [&]() {
		const size_t theStart = thePos;
		while (thePos < theSize && inText[thePos] >= '0' && inText[thePos] <= '9')
			++thePos;
		return thePos - theStart;
	};
	if (thePos < theSize && inText[thePos] == '-')
		++thePos;
	// A leading 0 is the whole integer part. For "012" the scan stops at position 1, and the final
	// comparison with the size 3 refuses the text.
	if (thePos < theSize && inText[thePos] == '0')
		++thePos;
	else if (digits() == 0)
		return false;
	if (thePos < theSize && inText[thePos] == '.')
	{
		++thePos;
		if (digits() == 0)
			return false;
	}
	if (thePos < theSize && (inText[thePos] == 'e' || inText[thePos] == 'E'))
	{
		++thePos;
		if (thePos < theSize && (inText[thePos] == '+' || inText[thePos] == '-'))
			++thePos;
		if (digits() == 0)
			return false;
	}
	return thePos == theSize;
}

// Appends the value of a node without its own name. <a>t</a> gives "t" in quotes, <a/> gives null,
// and <a x="1">t</a> gives {"@x":"1","#text":"t"}, since an attribute or a child element forces
// the object form.
void appendJson(const TiXmlNode& inNode, std::string& ioText, bool inNoAttributes)
{
	const TiXmlElement* theElement = inNode.ToElement();
	// Shared by the attribute loop and the child loop, so that the first child after an attribute
	// gets its comma.
	bool theWritten = false;
	if (theElement && !inNoAttributes && theElement->FirstAttribute())
	{
		ioText += '{';
		for (const TiXmlAttribute* theAttr = theElement->FirstAttribute(); theAttr; theAttr = theAttr->Next())
		{
			if (theWritten)
				ioText += ',';
			appendQuoted(ioText, "@" + theAttr->NameTStr());
			ioText += ':';
			appendQuoted(ioText, theAttr->ValueStr());
			theWritten = true;
		}
	}
	else if (inNode.FirstChildElement())
		ioText += '{';
	else
	{
		// A node that is no element, such as a document, and has no child element adds nothing to
		// the text.
		if (!theElement)
			return;
		const TiXmlText* theText = firstText(inNode);
		if (!theText)
			ioText += "null";
		else if (theText->CDATA())
		{
			ioText += "{\"#cdata\":";
			appendQuoted(ioText, theText->ValueStr());
			ioText += '}';
		}
		else
			appendQuoted(ioText, theText->ValueStr());
		return;
	}

	// Names already written in this object. The first element of a name gathers its later
	// namesakes into one array, so these are skipped when the loop reaches them:
	// <a>1</a><b>2</b><a>3</a> gives "a":["1","3"],"b":"2".
	std::set<std::string> theNames;
	for (const TiXmlNode* theChild = inNode.FirstChild(); theChild; theChild = theChild->NextSibling())
	{
		if (const TiXmlText* theText = theChild->ToText())
		{
			if (theWritten)
				ioText += ',';
			ioText += theText->CDATA() ? "\"#cdata\":" : "\"#text\":";
			appendQuoted(ioText, theText->ValueStr());
			theWritten = true;
			continue;
		}
		const TiXmlElement* theChildElement = theChild->ToElement();
		if (!theChildElement || !theNames.insert(theChildElement->ValueStr()).second)
			continue;
		if (theWritten)
			ioText += ',';
		// Names are escaped like values, so that any element name gives valid JSON.
		appendQuoted(ioText, theChildElement->ValueStr());
		ioText += ':';
		const TiXmlElement* theNext = theChildElement->NextSiblingElement(theChildElement->Value());
		if (theNext)
		{
			ioText += '[';
			appendJson(*theChildElement, ioText, inNoAttributes);
			for (; theNext; theNext = theNext->NextSiblingElement(theChildElement->Value()))
			{
				ioText += ',';
				appendJson(*theNext, ioText, inNoAttributes);
			}
			ioText += ']';
		}
		else
			appendJson(*theChildElement, ioText, inNoAttributes);
		theWritten = true;
	}
	ioText += '}';
}

// Starts a new line with two spaces per level. The indent must not be negative, since the cast
// would turn it into a huge count; xmlElementToJsonStrPretty checks this before it calls.
void appendBreak(std::string& ioText, int inIndent)
{
	ioText += '\n';
	ioText.append(static_cast<size_t>(inIndent) * 2, ' ');
}

bool isWord(int inToken)
{
	return inToken == kTokenWord;
}

// Objects and arrays nest no deeper than this when read, so that a hostile text cannot exhaust
// the stack; deeper input counts as malformed.
constexpr int kMaxJsonDepth = 256;
// The count of objects and arrays open on this thread. xmlFromJsonStrObj and xmlFromJsonStrValue
// call each other and share it, so mixed nesting adds up.
thread_local int tJsonDepth = 0;

// Holds one level of tJsonDepth for the life of a scope, so that early returns give the level back
// too.
class DepthGuard
{
public:
	DepthGuard() { ++tJsonDepth; }
	~DepthGuard() { --tJsonDepth; }
	// A copy would lower the count on destruction without having raised it.
	DepthGuard(const DepthGuard&) = delete;
	DepthGuard& operator=(const DepthGuard&) = delete;
	// The guard has already counted its own level, so level 256 passes and level 257 is refused.
	bool tooDeep() const { return tJsonDepth > kMaxJsonDepth; }
};
}

const char* qvXMLUtil::jsonTypeAsString(jsonType inType)
{
	// As unsigned, a negative value becomes a large one, and a single comparison covers both ends
	// of the range.
	const unsigned theIndex = static_cast<unsigned>(inType);
	return theIndex <= json_unknown ? kJsonTypeNames[theIndex] : kJsonTypeNames[json_unknown];
}

qvXMLUtil::jsonType qvXMLUtil::stringAsJsonType(const char* inText)
{
	if (!inText)
		return json_unknown;
	// The row count comes from the table itself. A new row needs no change here but must go in at
	// its sorted place.
	const qvParserLookupTable* theRow = qvCustomParser::lookupToken(
	    inText, kJsonTypeTable, static_cast<int>(sizeof kJsonTypeTable / sizeof kJsonTypeTable[0]));
	return theRow ? static_cast<jsonType>(theRow->itsValue) : json_unknown;
}

qvXMLUtil::jsonType qvXMLUtil::findElemType(const TiXmlElement* inElement)
{
	// A missing "type" attribute gives a null text, which stringAsJsonType turns into
	// json_unknown.
	return inElement ? stringAsJsonType(inElement->Attribute("type")) : json_unknown;
}

qvXMLUtil::jsonType findElemType(const TiXmlElement* inElement)
{
	return qvXMLUtil::findElemType(inElement);
}

// Escapes in place and returns the same string. Bytes are escaped one at a time, without regard to
// UTF-8 sequences, and unEscapeJsonString turns them back in the same way.
std::string& qvXMLUtil::escapeJsonString(std::string& ioText)
{
	// Finds the first byte that needs an escape. A text without one is returned untouched and
	// costs no second string.
	size_t theFirst = 0;
	while (theFirst < ioText.size())
	{
		const unsigned char theByte = static_cast<unsigned char>(ioText[theFirst]);
		if (theByte == '"' || theByte == '\\' || !isPrintableByte(theByte))
			break;
		++theFirst;
	}
	if (theFirst == ioText.size())
		return ioText;
	std::string theResult(ioText, 0, theFirst);
	theResult.reserve(ioText.size() + 16);
	for (size_t thePos = theFirst; thePos < ioText.size(); ++thePos)
	{
		const unsigned char theByte = static_cast<unsigned char>(ioText[thePos]);
		if (isPrintableByte(theByte))
		{
			if (theByte == '"' || theByte == '\\')
				theResult += '\\';
			theResult += static_cast<char>(theByte);
			continue;
		}
		theResult += '\\';
		switch (theByte)
		{
		case 0x08:
			theResult += 'b';
			break;
		case '\t':
			theResult += 't';
			break;
		case '\n':
			theResult += 'n';
			break;
		case 0x0C:
			theResult += 'f';
			break;
		case '\r':
			theResult += 'r';
			break;
		default:
			theResult += "u00";
			theResult += kHexLower[theByte >> 4];
			theResult += kHexLower[theByte & 0x0F];
			break;
		}
	}
	ioText.swap(theResult);
	return ioText;
}

// Undoes escapeJsonString in place; a text without a backslash is returned as it is.
std::string& qvXMLUtil::unEscapeJsonString(std::string& ioText)
{
	const size_t theFirst = ioText.find('\\');
	if (theFirst == std::string::npos)
		return ioText;
	std::string theResult(ioText, 0, theFirst);
	size_t thePos = theFirst;
	while (thePos < ioText.size())
	{
		const char theChar = ioText[thePos];
		// A backslash that ends the text has nothing to escape and is kept as a plain character.
		if (theChar != '\\' || thePos + 1 == ioText.size())
		{
			theResult += theChar;
			++thePos;
			continue;
		}
		const char theEscaped = ioText[thePos + 1];
		thePos += 2;
		switch (theEscaped)
		{
		case 'u':
		{
			// Only escapes of single bytes are decoded; of any other the 'u' stays and the
			// digits follow as they are.
			const size_t theStart = thePos;
			if (ioText.size() - theStart >= 4 && ioText[theStart] == '0' && ioText[theStart + 1] == '0' &&
			    hexValue(ioText[theStart + 2]) >= 0 && hexValue(ioText[theStart + 3]) >= 0)
			{
				theResult += static_cast<char>(hexValue(ioText[theStart + 2]) * 16 + hexValue(ioText[theStart + 3]));
				thePos += 4;
			}
			else
				theResult += 'u';
			break;
		}
		case 'b':
			theResult += '\b';
			break;
		case 'f':
			theResult += '\f';
			break;
		case 'n':
			theResult += '\n';
			break;
		case 'r':
			theResult += '\r';
			break;
		case 't':
			theResult += '\t';
			break;
		default:
			theResult += theEscaped;
			break;
		}
	}
	ioText.swap(theResult);
	return ioText;
}

// Appends to outText and does not clear it first.
void qvXMLUtil::xmlToJsonStr(const TiXmlNode& inNode, std::string& outText, bool inNoAttributes)
{
	appendJson(inNode, outText, inNoAttributes);
}

// Lets the "type" attribute choose the JSON form and, where it is missing or unknown, judges by
// the children. A negative indent gives compact text without line breaks. Other attributes are not
// written.
void qvXMLUtil::xmlElementToJsonStrPretty(const TiXmlElement* inElement, std::string& outText, int inIndent)
{
	if (!inElement)
		return;
	const jsonType theType = findElemType(inElement);
	const TiXmlText* theText = firstText(*inElement);
	switch (theType)
	{
	case json_null:
		outText += "null";
		return;
	case json_int:
	case json_uint:
	case json_real:
		// A number without text, or with a text that is no number, would make the output invalid:
		// the first is written as null, the second as a string.
		if (!theText || theText->ValueStr().empty())
			outText += "null";
		else if (isJsonNumber(theText->ValueStr()))
			outText += theText->ValueStr();
		else
			appendQuoted(outText, theText->ValueStr());
		return;
	case json_boolean:
		outText += (!theText || theText->ValueStr().empty() || theText->ValueStr()[0] == '0') ? "false" : "true";
		return;
	case json_string:
		appendQuoted(outText, theText ? theText->ValueStr() : std::string());
		return;
	default:
		break;
	}

	const TiXmlElement* theFirstChild = inElement->FirstChildElement();
	// Without a known type a leaf becomes a string. An element typed as array or object passes on
	// and gives [] or {} when it has no child elements.
	if (theType == json_unknown && !theFirstChild)
	{
		appendQuoted(outText, theText ? theText->ValueStr() : std::string());
		return;
	}
	// theFirstChild is not null in the second part, as json_unknown without children has returned
	// above. Two untyped <item> children in a row thus make an array.
	const bool theArray = theType == json_array ||
	                      (theType == json_unknown && theFirstChild->NextSiblingElement(theFirstChild->Value()));
	outText += theArray ? '[' : '{';
	for (const TiXmlElement* theChild = theFirstChild; theChild; theChild = theChild->NextSiblingElement())
	{
		if (theChild != theFirstChild)
			outText += ',';
		if (inIndent >= 0)
			appendBreak(outText, inIndent + 1);
		if (!theArray)
		{
			appendQuoted(outText, theChild->ValueStr());
			outText += inIndent >= 0 ? ": " : ":";
		}
		// A negative indent is handed down unchanged, so nested values stay compact as well.
		xmlElementToJsonStrPretty(theChild, outText, inIndent >= 0 ? inIndent + 1 : inIndent);
	}
	// Without children the closing bracket follows the opening one directly.
	if (theFirstChild && inIndent >= 0)
		appendBreak(outText, inIndent);
	outText += theArray ? ']' : '}';
}

// Reads one JSON object into ioNode. On failure the children of ioNode are removed, including
// those it had before the call.
bool qvXMLUtil::xmlFromJsonStr(const char* inText, TiXmlNode& ioNode, bool inWrapArrays, bool inTypeAttributes)
{
	qvStreamLexer theLexer(inText ? inText : "");
	// These characters must come back as tokens of their own, even right next to a word, since the
	// parser compares token values with them.
	for (const char theSpecial : {'[', ']', '{', '}', ':', ','})
		theLexer.setCharFlags(static_cast<un8>(theSpecial), kCharSpecial);
	theLexer.itsDecimalEscapes = false;
	// The quotes must stay on the words: they alone tell the string "12" from the number 12 and
	// the string "null" from null.
	theLexer.itsStripQuotes = false;
	// The parser has no case for a line end, so line breaks must not arrive as tokens.
	theLexer.itsReturnEOL = false;
	// The order matters: xmlFromJsonStrObj expects '{' as the current token and leaves its '}'
	// current, so the next token has to be the end. A null text, a top-level array or trailing
	// text fails.
	const bool theResult = theLexer.nextToken() == '{' &&
	                       xmlFromJsonStrObj(theLexer, ioNode, inWrapArrays, inTypeAttributes) &&
	                       theLexer.nextToken() == kTokenEOF;
	if (!theResult)
		ioNode.Clear();
	return theResult;
}

// Reads the members of an object into ioNode, from the current '{' to the matching '}', which is
// still the current token when it returns true.
bool qvXMLUtil::xmlFromJsonStrObj(qvStreamLexer& ioLexer, TiXmlNode& ioNode, bool inWrapArrays,
                                  bool inTypeAttributes)
{
	if (ioLexer.token() != '{')
		return ioLexer.token() == '}';
	const DepthGuard theDepth;
	if (theDepth.tooDeep())
		return false;
	// Null when ioNode is a document, which can take neither the type attribute nor "@" members.
	TiXmlElement* theElement = ioNode.ToElement();
	if (inTypeAttributes && theElement)
		theElement->SetAttribute("type", "object");
	if (!isWord(ioLexer.nextToken()))
		return ioLexer.token() == '}';
	for (;;)
	{
		if (ioLexer.token() == '}')
			return true;
		// A comma is skipped when present, but a key must follow it: {"a":1,} is refused.
		if (ioLexer.token() == ',')
			ioLexer.nextToken();
		if (!isWord(ioLexer.token()))
			return false;
		const std::string theKey = qvStringUtils::unQuoteString(ioLexer.tokenAsString());
		if (theKey.empty() || ioLexer.nextToken() != ':')
			return false;
		// The keys that appendJson writes for attributes and texts. Their values must be quoted
		// strings, so {"@x":1} is refused.
		if (theKey == "#cdata" || theKey == "#text" || theKey[0] == '@')
		{
			if (!isWord(ioLexer.nextToken()))
				return false;
			const std::string theWord = ioLexer.tokenAsString();
			if (!qvStringUtils::isQuotedString(theWord))
				return false;
			std::string theValue = qvStringUtils::unQuoteString(theWord);
			unEscapeJsonString(theValue);
			if (theKey[0] == '@')
			{
				if (!theElement || theKey.size() == 1)
					return false;
				theElement->SetAttribute(theKey.substr(1), theValue);
			}
			else
			{
				TiXmlText* theText = new TiXmlText(theValue);
				theText->SetCDATA(theKey == "#cdata");
				// ioNode owns the text from here on.
				ioNode.LinkEndChild(theText);
			}
		}
		else
		{
			// xmlFromJsonStrValue expects the first token of the value to be current.
			ioLexer.nextToken();
			if (!xmlFromJsonStrValue(ioLexer, theKey, ioNode, inWrapArrays, inTypeAttributes))
				return false;
		}
		// Both branches leave the last token of the value current; this moves on to the ',' or '}'
		// after it.
		ioLexer.nextToken();
	}
}

// Appends one value to ioParent as an element named inKey. The first token of the value is current
// on entry and its last one after success.
bool qvXMLUtil::xmlFromJsonStrValue(qvStreamLexer& ioLexer, const std::string& inKey, TiXmlNode& ioParent,
                                    bool inWrapArrays, bool inTypeAttributes)
{
	const int theToken = ioLexer.token();
	if (isWord(theToken))
	{
		TiXmlElement* theElement = new TiXmlElement(inKey);
		// Linked before it is filled, so that the tree already owns the element when a nested
		// value fails.
		ioParent.LinkEndChild(theElement);
		const std::string theWord = ioLexer.tokenAsString();
		if (theWord == "null")
		{
			if (inTypeAttributes)
				theElement->SetAttribute("type", "null");
			return true;
		}
		std::string theText;
		const char* theType;
		if (qvStringUtils::isQuotedString(theWord))
		{
			theText = qvStringUtils::unQuoteString(theWord);
			unEscapeJsonString(theText);
			theType = "string";
		}
		else
		{
			// Unquoted words other than true and false get the type "int", 1.5 as well as 12.
			// xmlElementToJsonStrPretty treats the number types alike and writes the text back as
			// it stands.
			theText = theWord;
			theType = qvStringUtils::stringCompare(theWord.c_str(), "true", false) == 0 ||
			                  qvStringUtils::stringCompare(theWord.c_str(), "false", false) == 0
			              ? "boolean"
			              : "int";
		}
		if (inTypeAttributes)
			theElement->SetAttribute("type", theType);
		theElement->LinkEndChild(new TiXmlText(theText));
		return true;
	}
	if (theToken == '{')
	{
		TiXmlElement* theElement = new TiXmlElement(inKey);
		ioParent.LinkEndChild(theElement);
		return xmlFromJsonStrObj(ioLexer, *theElement, inWrapArrays, inTypeAttributes);
	}
	if (theToken == '[')
	{
		// Objects are counted in xmlFromJsonStrObj; arrays have to count their own level here.
		const DepthGuard theDepth;
		if (theDepth.tooDeep())
			return false;
		// Without wrapping, the items repeat the key under the parent: "a":[1,2] gives
		// <a>1</a><a>2</a>. With wrapping it gives <a><item>1</item><item>2</item></a>, and an
		// empty array still leaves its <a>.
		TiXmlNode* theTarget = &ioParent;
		std::string theName = inKey;
		if (inWrapArrays)
		{
			TiXmlElement* theWrapper = new TiXmlElement(inKey);
			if (inTypeAttributes)
				theWrapper->SetAttribute("type", "array");
			ioParent.LinkEndChild(theWrapper);
			theTarget = theWrapper;
			theName = "item";
		}
		for (;;)
		{
			// Steps over the '[' the first time and over the last token of the previous item after
			// that.
			if (ioLexer.nextToken() == ']')
				return true;
			if (ioLexer.token() == ',')
				ioLexer.nextToken();
			if (!xmlFromJsonStrValue(ioLexer, theName, *theTarget, inWrapArrays, inTypeAttributes))
				return false;
		}
	}
	qvAssert(false);
	return false;
}
