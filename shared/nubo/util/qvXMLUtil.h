// Helpers that read and build TinyXML trees: typed values with defaults and length limits, checks
// that turn malformed input into error 2049, nil elements, choices, lists, a slash-separated path
// lookup, entity escaping, a compact printer, and the conversion between trees and JSON text.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tinyxml.h>

#include "qvTypes.h"

class qvStreamLexer;

class qvXMLUtil
{
public:
	qvXMLUtil() = delete;

	// ---- Text content: the text of the first child, when that child is a text node ----
	// Throws qv::ex::InvalidArgument when inMaxLength is not 0 and the text is longer.
	static bool strValue(const TiXmlNode* inNode, std::string& outValue, size_t inMaxLength = 0);
	static std::string strValueDef(const TiXmlNode* inNode, const char* inDefault, size_t inMaxLength = 0);
	// The text of the parent's first child of that name.
	static std::optional<std::string> findString(const TiXmlNode& inParent, const char* inName, size_t inMaxLength = 0);
	// As findString; a missing element or text throws 288.
	static std::string getString(const TiXmlNode& inParent, const char* inName);
	static void throwIfExceedsLengthLimit(const std::string& inValue, const std::string& inName, size_t inMaxLength);

	// ---- Numbers; a missing node or text parses as the empty text ----
	static bool int32Value(const TiXmlNode* inNode, int& outValue);
	static int int32ValueDef(const TiXmlNode* inNode, int inDefault);
	static un8 un8ValueDef(const TiXmlNode* inNode, un8 inDefault);
	static un16 un16ValueDef(const TiXmlNode* inNode, un16 inDefault);
	static bool un32Value(const TiXmlNode* inNode, un32& outValue);
	static un32 un32ValueDef(const TiXmlNode* inNode, un32 inDefault);
	static bool un64Value(const TiXmlNode* inNode, un64& outValue);
	static un64 un64ValueDef(const TiXmlNode* inNode, un64 inDefault);
	// An empty element is true; "1", "t", "true", "0", "f", "false" decide; anything else throws 2049.
	static bool boolValueDef(const TiXmlNode* inNode, bool inDefault);

	// ---- Checks and structure ----
	// True for a null element and for xsi:nil or i:nil equal to "true".
	static bool isNilElement(const TiXmlElement* inElement);
	static void throwIfInvalidStringElement(const TiXmlElement* inElement, const std::string& inName);
	// The one child element among the choices' names; none or more than one throws 2049.
	static const TiXmlElement* choice(const TiXmlElement* inParentElement,
	                                  std::map<std::string, const TiXmlElement*>& ioChoices);
	// Appends the texts of the items of the list child; other children throw 2049.
	static void childElementListToVector(const TiXmlElement* inElement, const char* inListName, const char* inItemName,
	                                     std::vector<std::string>& ioValues, size_t inMaxLength = 0);
	// The element reached by following the first child elements named by the slash-separated path.
	static const TiXmlElement* psuedoXPath(const TiXmlNode* inNode, const std::string& inPath);
	static std::string psuedoXPathStrDef(const TiXmlNode* inNode, const std::string& inPath, const char* inDefault);

	// ---- Attributes ----
	static bool attributeToStr(const TiXmlElement* inElement, const char* inName, std::string& outValue);
	static const char* attributeToStrDef(const TiXmlElement* inElement, const char* inName, const char* inDefault);
	static bool attributeToUn32(const TiXmlElement* inElement, const char* inName, un32& outValue);
	static un32 attributeToUn32Def(const TiXmlElement* inElement, const char* inName, un32 inDefault);
	static std::string unescapeAttribute(const TiXmlElement* inElement, const char* inName);

	// ---- Reading ----
	// Parses the text into the document (its Error() tells the outcome). TinyXML steps over a UTF-8
	// lead byte by the length the byte announces, so a text that ends inside such a sequence would be
	// read up to 3 bytes past its end; the text is parsed from a copy that NUL bytes close safely.
	static void parse(TiXmlDocument& outDocument, std::string_view inText, TiXmlEncoding inEncoding);

	// ---- Building ----
	static TiXmlElement* addChildWithText(TiXmlElement* inParent, const char* inName, const char* inText);
	// Replaces the text of the first child when that is a text node, else appends a text node.
	static void setValue(TiXmlNode* inNode, const std::string& inValue);

	// ---- Escaping and printing ----
	static void escape(const std::string& inText, std::string& outText, bool inQuestionMarks);
	static std::string escape(const std::string& inText, bool inQuestionMarks);
	static std::string unescape(const std::string& inText);
	// Appends the node and its subtree printed compactly (or indented with inPretty).
	static void xmlToStr(const TiXmlNode& inNode, std::string& outText, bool inQuestionMarks, bool inNoAttributes,
	                     bool inPretty);
	static std::string xmlToStr(const TiXmlNode& inNode, bool inQuestionMarks, bool inNoAttributes, bool inPretty);
	static void dump(const TiXmlNode*) {}

	// The printer behind xmlToStr.
	class simpleXmlPrinter : public TiXmlVisitor
	{
	public:
		simpleXmlPrinter(std::string& outText, bool inQuestionMarks, bool inNoAttributes, bool inPretty)
		    : itsOutput(&outText), itsQuestionMarks(inQuestionMarks), itsNoAttributes(inNoAttributes), itsPretty(inPretty)
		{
		}
		~simpleXmlPrinter() override = default;

		bool VisitEnter(const TiXmlDocument& inDocument) override;
		bool VisitExit(const TiXmlDocument& inDocument) override;
		bool VisitEnter(const TiXmlElement& inElement, const TiXmlAttribute* inFirstAttribute) override;
		bool VisitExit(const TiXmlElement& inElement) override;
		bool Visit(const TiXmlDeclaration& inDeclaration) override;
		bool Visit(const TiXmlText& inText) override;
		bool Visit(const TiXmlComment& inComment) override;
		bool Visit(const TiXmlUnknown& inUnknown) override;

	private:
		void newLine();

		std::string* itsOutput;
		bool itsQuestionMarks;
		bool itsNoAttributes;
		bool itsPretty;
		int itsDepth = 0;
	};

	// ---- JSON ----
	enum jsonType
	{
		json_null = 0,
		json_int = 1,
		json_uint = 2,
		json_real = 3,
		json_string = 4,
		json_boolean = 5,
		json_array = 6,
		json_object = 7,
		json_unknown = 8
	};

	static const char* jsonTypeAsString(jsonType inType);
	static jsonType stringAsJsonType(const char* inText);
	// The kind named by the element's "type" attribute.
	static jsonType findElemType(const TiXmlElement* inElement);
	// In place, for use between JSON double quotes; returns its argument.
	static std::string& escapeJsonString(std::string& ioText);
	static std::string& unEscapeJsonString(std::string& ioText);
	// Appends the node's JSON form, compact.
	static void xmlToJsonStr(const TiXmlNode& inNode, std::string& outText, bool inNoAttributes);
	// Appends the element's JSON form guided by "type" attributes; indent -1 is compact.
	static void xmlElementToJsonStrPretty(const TiXmlElement* inElement, std::string& outText, int inIndent);
	// Reads one JSON object and appends its members under the node; on malformed input the node
	// is emptied and the result is false.
	static bool xmlFromJsonStr(const char* inText, TiXmlNode& ioNode, bool inWrapArrays, bool inTypeAttributes);
	static bool xmlFromJsonStrObj(qvStreamLexer& ioLexer, TiXmlNode& ioNode, bool inWrapArrays, bool inTypeAttributes);
	static bool xmlFromJsonStrValue(qvStreamLexer& ioLexer, const std::string& inKey, TiXmlNode& ioParent,
	                                bool inWrapArrays, bool inTypeAttributes);
};

std::string getChoiceElementNames(const std::map<std::string, const TiXmlElement*>& inChoices);
qvXMLUtil::jsonType findElemType(const TiXmlElement* inElement);
