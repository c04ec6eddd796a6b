/*
 * Checks conversion between TinyXML trees and JSON text in both directions. One writer works from
 * the shape of the tree alone and turns values into strings; the pretty writer also obeys "type"
 * attributes, so numbers and booleans can appear unquoted. The reader builds nodes under a given
 * node, optionally wrapping arrays and recording types, and empties that node when the JSON is
 * refused. Helpers reduce each direction to text in and text out so that the tables can hold
 * literals, and jsoncpp serves as an independent judge of whether written JSON is valid.
 */
#include <gtest/gtest.h>

#include <json/json.h>
#include <tinyxml.h>

#include <memory>

#include "messages/qvException.h"
#include "support/qvAssertionCapture.h"
#include "util/qvXMLUtil.h"

namespace
{
// The caller owns the document and with it all nodes reached through it. In a call such as
// toJson(*parseJsonXml(...)->RootElement()) the temporary lives until the whole expression ends,
// so the element stays valid that long.
std::unique_ptr<TiXmlDocument> parseJsonXml(const char* inXml)
{
	auto theDoc = std::make_unique<TiXmlDocument>();
	theDoc->Parse(inXml);
	EXPECT_FALSE(theDoc->Error()) << inXml << ": " << theDoc->ErrorDesc();
	return theDoc;
}

std::string toJson(const TiXmlNode& inNode, bool inNoAttributes = false)
{
	std::string theText;
	qvXMLUtil::xmlToJsonStr(inNode, theText, inNoAttributes);
	return theText;
}

std::string pretty(const TiXmlElement* inElement, int inIndent)
{
	std::string theText;
	qvXMLUtil::xmlElementToJsonStrPretty(inElement, theText, inIndent);
	return theText;
}

// The tree as compact XML, with attributes.
std::string printedJsonXml(const TiXmlNode& inNode)
{
	std::string theText;
	// Only the children are printed, so the enclosing test node does not show up in the expected
	// text. Each call appends to the same string.
	for (const TiXmlNode* theChild = inNode.FirstChild(); theChild; theChild = theChild->NextSibling())
		qvXMLUtil::xmlToStr(*theChild, theText, false, false, false);
	return theText;
}

// Reads JSON under an empty element and gives the result with the element's content.
std::pair<bool, std::string> fromJson(const char* inJson, bool inWrapArrays, bool inTypeAttributes)
{
	TiXmlElement theRoot("root");
	const bool theResult = qvXMLUtil::xmlFromJsonStr(inJson, theRoot, inWrapArrays, inTypeAttributes);
	// Attributes of the root come first, each as a space, name=value without quotes, and the
	// content follows directly. An "@id" of 7 with the text v therefore reads " id=7v".
	std::string theAttributes;
	for (const TiXmlAttribute* theAttr = theRoot.FirstAttribute(); theAttr; theAttr = theAttr->Next())
		theAttributes += " " + theAttr->NameTStr() + "=" + theAttr->ValueStr();
	return {theResult, theAttributes + printedJsonXml(theRoot)};
}

bool isValidJson(const std::string& inText)
{
	Json::CharReaderBuilder theBuilder;
	// A bare value such as null or "t" must pass as a whole document, because the writers produce
	// those for simple elements.
	theBuilder["strictRoot"] = false;
	// NaN and infinities are not JSON, so they count as invalid here.
	theBuilder["allowSpecialFloats"] = false;
	const std::unique_ptr<Json::CharReader> theReader(theBuilder.newCharReader());
	Json::Value theValue;
	std::string theErrors;
	return theReader->parse(inText.data(), inText.data() + inText.size(), &theValue, &theErrors);
}
}

TEST(qvXMLUtilJson, TypeNames)
{
	EXPECT_STREQ(qvXMLUtil::jsonTypeAsString(qvXMLUtil::json_null), "null");
	EXPECT_STREQ(qvXMLUtil::jsonTypeAsString(qvXMLUtil::json_object), "object");
	EXPECT_STREQ(qvXMLUtil::jsonTypeAsString(static_cast<qvXMLUtil::jsonType>(99)), "unknown");
	struct Case
	{
		const char* itsName;
		qvXMLUtil::jsonType itsType;
	};
	// Letter case does not matter, and several names share a type: "Number" and "s:int" both give
	// json_int. The whole name has to match, so "strings" is unknown.
	const Case kCases[] = {{"array", qvXMLUtil::json_array},     {"BOOLEAN", qvXMLUtil::json_boolean},
	                       {"int", qvXMLUtil::json_int},         {"null", qvXMLUtil::json_null},
	                       {"Number", qvXMLUtil::json_int},      {"object", qvXMLUtil::json_object},
	                       {"real", qvXMLUtil::json_real},       {"s:boolean", qvXMLUtil::json_boolean},
	                       {"s:int", qvXMLUtil::json_int},       {"s:string", qvXMLUtil::json_string},
	                       {"s:unsignedint", qvXMLUtil::json_uint}, {"str", qvXMLUtil::json_string},
	                       {"string", qvXMLUtil::json_string},   {"struct", qvXMLUtil::json_object},
	                       {"uint", qvXMLUtil::json_uint},       {"strings", qvXMLUtil::json_unknown},
	                       {"", qvXMLUtil::json_unknown}};
	for (const auto& theCase : kCases)
		EXPECT_EQ(qvXMLUtil::stringAsJsonType(theCase.itsName), theCase.itsType) << theCase.itsName;
	EXPECT_EQ(qvXMLUtil::stringAsJsonType(nullptr), qvXMLUtil::json_unknown);
	const auto theDoc = parseJsonXml("<a type=\"Struct\"/>");
	EXPECT_EQ(findElemType(theDoc->RootElement()), qvXMLUtil::json_object);
	EXPECT_EQ(qvXMLUtil::findElemType(parseJsonXml("<a/>")->RootElement()), qvXMLUtil::json_unknown);
	EXPECT_EQ(qvXMLUtil::findElemType(nullptr), qvXMLUtil::json_unknown);
}

TEST(qvXMLUtilJson, StringEscapingBothWays)
{
	std::string theText = "q\"\n\xc3\\/\b\f\r\t\x01";
	// Appended separately because the construction from a literal stops at the first zero byte.
	// The escaping has to work by length and not by terminator.
	theText += '\0';
	const std::string theOriginal = theText;
	qvXMLUtil::escapeJsonString(theText);
	EXPECT_EQ(theText, "q\\\"\\n\\u00c3\\\\/\\b\\f\\r\\t\\u0001\\u0000");
	EXPECT_EQ(qvXMLUtil::unEscapeJsonString(theText), theOriginal);

	std::string thePlain = "plain text / 123";
	EXPECT_EQ(qvXMLUtil::escapeJsonString(thePlain), "plain text / 123");

	struct Case
	{
		const char* itsText;
		std::string itsExpected;
	};
	const Case kCases[] = {
	    {"\\u263A", "u263A"},      {"\\u00e9", "\xe9"},   {"\\u00E", "u00E"},   {"\\u00g1", "u00g1"},
	    {"\\\"\\\\\\/", "\"\\/"}, {"\\x", "x"},          {"end\\", "end\\"},   {"no escapes", "no escapes"},
	    {"\\n\\t", "\n\t"},       {"a\\u0041b", "aAb"},
	};
	for (const auto& theCase : kCases)
	{
		std::string theValue = theCase.itsText;
		EXPECT_EQ(qvXMLUtil::unEscapeJsonString(theValue), theCase.itsExpected) << theCase.itsText;
	}
}

TEST(qvXMLUtilJson, XmlToJson)
{
	// The two "b" elements are gathered into one array at the place of the first, even though "c"
	// stands between them. An empty element becomes null.
	EXPECT_EQ(toJson(*parseJsonXml("<a x=\"1\"><b>t</b><c/><b/></a>")->RootElement()), "{\"@x\":\"1\",\"b\":[\"t\",null],\"c\":null}");
	EXPECT_EQ(toJson(*parseJsonXml("<a/>")->RootElement()), "null");
	// CDATA keeps its own key even when it is the only content, whereas plain text alone shrinks
	// to a string.
	EXPECT_EQ(toJson(*parseJsonXml("<a><![CDATA[x]]></a>")->RootElement()), "{\"#cdata\":\"x\"}");
	EXPECT_EQ(toJson(*parseJsonXml("<r>1</r>")), "{\"r\":\"1\"}");
	EXPECT_EQ(toJson(TiXmlDocument()), "");
	// Without its attributes the element is text alone and becomes a plain string. With them it
	// needs an object, and the text moves under "#text".
	EXPECT_EQ(toJson(*parseJsonXml("<a x=\"1\">t</a>")->RootElement(), true), "\"t\"");
	EXPECT_EQ(toJson(*parseJsonXml("<a x=\"1\">t</a>")->RootElement(), false), "{\"@x\":\"1\",\"#text\":\"t\"}");
	// Comments are dropped. Elements of the same name are grouped, but separate runs of text are
	// not, so "#text" appears twice.
	EXPECT_EQ(toJson(*parseJsonXml("<a>x<b>1</b><!--c--><b><c>2</c></b>y<d q=\"&quot;\"/></a>")->RootElement()),
	          "{\"#text\":\"x\",\"b\":[\"1\",{\"c\":\"2\"}],\"#text\":\"y\",\"d\":{\"@q\":\"\\\"\"}}");
	EXPECT_EQ(toJson(*parseJsonXml("<a><b k=\"v\"/></a>")->RootElement(), true), "{\"b\":null}");

	// Element and attribute names are escaped too, so that the output always parses.
	TiXmlElement theOdd("root");
	// Such a name can only come from building the node by hand; parsed XML would not yield it.
	TiXmlElement* theChild = new TiXmlElement("we\"ird\\name\n");
	theChild->SetAttribute("at\"tr", "v");
	theChild->LinkEndChild(new TiXmlText("t"));
	theOdd.LinkEndChild(theChild);
	const std::string theJson = toJson(theOdd);
	EXPECT_EQ(theJson, "{\"we\\\"ird\\\\name\\n\":{\"@at\\\"tr\":\"v\",\"#text\":\"t\"}}");
	EXPECT_TRUE(isValidJson(theJson)) << theJson;
	EXPECT_TRUE(isValidJson(pretty(&theOdd, 0))) << pretty(&theOdd, 0);
}

TEST(qvXMLUtilJson, PrettyJsonFollowsTypeAttributes)
{
	const auto theDoc = parseJsonXml("<o type=\"object\"><n type=\"int\">5</n><s>x</s></o>");
	// The type attributes steer the output but do not appear in it: 5 is written without quotes
	// and no "type" key exists.
	EXPECT_EQ(pretty(theDoc->RootElement(), 0), "{\n  \"n\": 5,\n  \"s\": \"x\"\n}");
	// An indent of -1 puts everything on one line.
	EXPECT_EQ(pretty(theDoc->RootElement(), -1), "{\"n\":5,\"s\":\"x\"}");

	struct Case
	{
		const char* itsXml;
		const char* itsJson;
	};
	// Without a type, the order of the children matters: i, j, i becomes an array of all three,
	// while j, i, i stays an object. A number is copied as written if JSON allows it, such as -0
	// or 1.5e3; if not, it is quoted, and an empty one is null. For a boolean, 0 and empty content
	// are false and "yes" is true.
	const Case kCases[] = {
	    {"<a type=\"null\">x</a>", "null"},
	    {"<a type=\"real\">1.5e3</a>", "1.5e3"},
	    {"<a type=\"uint\">-0</a>", "-0"},
	    {"<a type=\"boolean\">0</a>", "false"},
	    {"<a type=\"boolean\"/>", "false"},
	    {"<a type=\"boolean\">yes</a>", "true"},
	    {"<a type=\"string\"/>", "\"\""},
	    {"<a type=\"string\">say \"hi\"<b/></a>", "\"say \\\"hi\\\"\""},
	    {"<a type=\"array\"><x>1</x><y type=\"int\">2</y></a>", "[\"1\",2]"},
	    {"<a type=\"array\"/>", "[]"},
	    {"<a type=\"object\"/>", "{}"},
	    {"<a><i>1</i><i>2</i></a>", "[\"1\",\"2\"]"},
	    {"<a><i>1</i><j>2</j><i>3</i></a>", "[\"1\",\"2\",\"3\"]"},
	    {"<a><j>2</j><i>1</i><i>3</i></a>", "{\"j\":\"2\",\"i\":\"1\",\"i\":\"3\"}"},
	    {"<a>plain</a>", "\"plain\""},
	    {"<a/>", "\"\""},
	    // Numbers that would not be valid JSON.
	    {"<a type=\"int\"/>", "null"},
	    {"<a type=\"int\"></a>", "null"},
	    {"<a type=\"int\">12abc</a>", "\"12abc\""},
	    {"<a type=\"real\">.5</a>", "\".5\""},
	    {"<a type=\"int\">007</a>", "\"007\""},
	};
	for (const auto& theCase : kCases)
	{
		const std::string theJson = pretty(parseJsonXml(theCase.itsXml)->RootElement(), -1);
		EXPECT_EQ(theJson, theCase.itsJson) << theCase.itsXml;
		EXPECT_TRUE(isValidJson(theJson)) << theJson;
	}
	// The indent is a starting level of two spaces each. The opening bracket is not indented,
	// since it continues the caller's line, the items stand at level 2 and the closing bracket
	// returns to level 1. The untyped empty "z" is an empty string here, not null as in the
	// compact writer.
	EXPECT_EQ(pretty(parseJsonXml("<a type=\"array\"><x type=\"object\"><y type=\"int\">1</y></x><z/></a>")->RootElement(), 1),
	          "[\n    {\n      \"y\": 1\n    },\n    \"\"\n  ]");
	EXPECT_EQ(pretty(nullptr, 0), "");
}

TEST(qvXMLUtilJson, JsonToXml)
{
	struct Case
	{
		const char* itsJson;
		// When set, an array becomes one element holding "item" children. Otherwise each entry
		// becomes an element named after the key, nested arrays flatten into the same row, and an
		// empty array leaves no trace.
		bool itsWrap;
		// When set, elements get a "type" attribute, including the node that was passed in, which
		// explains the leading " type=object".
		bool itsTypes;
		bool itsResult;
		const char* itsXml;
	};
	// The reader is lenient in places: missing commas, bare names and single quotes are accepted.
	// A trailing comma, a missing colon, an empty name, an attribute value that is not a string
	// and anything after the closing brace are refused.
	const Case kCases[] = {
	    {"{\"a\":\"x\",\"b\":2,\"c\":true,\"d\":null}", false, true, true,
	     " type=object<a type=\"string\">x</a><b type=\"int\">2</b><c type=\"boolean\">true</c><d type=\"null\" />"},
	    {"{\"a\":\"x\",\"b\":2,\"c\":true,\"d\":null}", false, false, true, "<a>x</a><b>2</b><c>true</c><d />"},
	    {"{\"l\":[1,2]}", false, false, true, "<l>1</l><l>2</l>"},
	    {"{\"l\":[1,2]}", true, false, true, "<l><item>1</item><item>2</item></l>"},
	    {"{\"l\":[1,2]}", true, true, true,
	     " type=object<l type=\"array\"><item type=\"int\">1</item><item type=\"int\">2</item></l>"},
	    {"{\"l\":[]}", true, false, true, "<l />"},
	    {"{\"l\":[]}", false, false, true, ""},
	    {"{\"l\":[[1],[2,[3]]]}", false, false, true, "<l>1</l><l>2</l><l>3</l>"},
	    {"{\"@id\":\"7\",\"#text\":\"v\"}", false, false, true, " id=7v"},
	    {"{\"#cdata\":\"<raw>\"}", false, false, true, "<![CDATA[<raw>]]>"},
	    {"{\"@id\":7}", false, false, false, ""},
	    {"{\"a\":1} x", false, false, false, ""},
	    {"[1]", false, false, false, ""},
	    {"{\"a\":1,}", false, false, false, ""},
	    {"{\"l\":[1,]}", false, false, false, ""},
	    {"{\"a\" 1}", false, false, false, ""},
	    {"{\"\":1}", false, false, false, ""},
	    {"{\"a\":}", false, false, false, ""},
	    {"", false, false, false, ""},
	    {"{}", false, true, true, " type=object"},
	    {"{\"a\":1 \"b\":[1 2]}", false, false, true, "<a>1</a><b>1</b><b>2</b>"},
	    {"{a:1}", false, false, true, "<a>1</a>"},
	    {"{'k':'v'}", false, false, true, "<k>v</k>"},
	    {"{\"s\":\"\\u263A \\\"q\\\" \\n\"}", false, false, true, "<s>u263A &quot;q&quot; &#x0A;</s>"},
	    {"{\"o\":{\"p\":{\"q\":False}}}", false, true, true,
	     " type=object<o type=\"object\"><p type=\"object\"><q type=\"boolean\">False</q></p></o>"},
	    {"{\"e\":\"\"}", false, true, true, " type=object<e type=\"string\"></e>"},
	    {"{\n  \"a\" : \"multi\n  line\",\n\t\"b\":\n-1.5e3\n}", false, false, true, "<a>multi&#x0A;  line</a><b>-1.5e3</b>"},
	};
	for (const auto& theCase : kCases)
	{
		const auto theResult = fromJson(theCase.itsJson, theCase.itsWrap, theCase.itsTypes);
		EXPECT_EQ(theResult.first, theCase.itsResult) << theCase.itsJson;
		EXPECT_EQ(theResult.second, theCase.itsXml) << theCase.itsJson;
	}

	// A failure also empties what the node held before; lexer errors pass out unchanged.
	TiXmlElement theNode("n");
	theNode.LinkEndChild(new TiXmlElement("old"));
	EXPECT_FALSE(qvXMLUtil::xmlFromJsonStr("{\"a\":", theNode, false, false));
	EXPECT_EQ(theNode.FirstChild(), nullptr);
	theNode.LinkEndChild(new TiXmlElement("old"));
	// The unterminated string throws from the lexer, which skips the step that empties the node,
	// so "old" survives this time.
	EXPECT_THROW(qvXMLUtil::xmlFromJsonStr("{\"a\":\"unterminated}", theNode, false, false), qvException);
	EXPECT_NE(theNode.FirstChild(), nullptr);

	// An attribute needs an element to go on.
	TiXmlDocument theDoc;
	EXPECT_FALSE(qvXMLUtil::xmlFromJsonStr("{\"@a\":\"1\"}", theDoc, false, false));
	// The same document is used again after the refusal, and the output below shows that nothing
	// was left over from it.
	EXPECT_TRUE(qvXMLUtil::xmlFromJsonStr("{\"r\":{\"@a\":\"1\"}}", theDoc, false, false));
	EXPECT_EQ(printedJsonXml(theDoc), "<r a=\"1\" />");
}

TEST(qvXMLUtilJson, RoundTripsAndDeepNesting)
{
	// The sample holds only strings, because the compact writer quotes every value and a number
	// would not return in its original form. The array survives since its entries become repeated
	// "zones" elements, which are grouped again.
	const char* kJson = "{\"server\":{\"@id\":\"3\",\"name\":\"ns1\",\"zones\":[\"a.\",\"b.\"],\"note\":\"tab\\there\"}}";
	TiXmlDocument theDoc;
	ASSERT_TRUE(qvXMLUtil::xmlFromJsonStr(kJson, theDoc, false, false));
	EXPECT_EQ(toJson(theDoc), kJson);

	// Nesting beyond the reader's depth is refused instead of exhausting the stack.
	std::string theDeep = "{\"a\":";
	for (int theLevel = 0; theLevel < 100000; ++theLevel)
		theDeep += '[';
	TiXmlDocument theTarget;
	qvAssertionCapture theCapture;
	EXPECT_FALSE(qvXMLUtil::xmlFromJsonStr(theDeep.c_str(), theTarget, false, false));
	std::string theNested = "{\"a\":";
	for (int theLevel = 0; theLevel < 100; ++theLevel)
		theNested += "{\"a\":";
	// The loop opened 100 objects inside the first one, hence 101 closing braces. This depth must
	// still be accepted.
	theNested += "1" + std::string(101, '}');
	EXPECT_TRUE(qvXMLUtil::xmlFromJsonStr(theNested.c_str(), theTarget, false, false));
}
