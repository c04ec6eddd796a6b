/*
 * Checks which XPath expressions qvXPathEvaluator accepts, which nodes select() returns for them
 * and what text evaluateString() gives. The fixture parses one sample answer before each test, and
 * selected() turns a result into a line of text, so the cases are tables of expression and
 * expected text. An expression that is refused is kept apart from one that matches nothing. The
 * last test covers the limits on nesting and on evaluation work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tinyxml.h>

#include "util/qvXMLUtil.h"
#include "util/qvXPathEvaluator.h"

namespace
{
// The ranges differ on purpose: r1 has a second name nested in child, r2 splits its name over a
// text and an element b and has a count, and r3 is empty. The note consists of two separate text
// nodes, one of them CDATA.
const char kAnswer[] = "<?xml version=\"1.0\"?>"
                       "<GetRangeByIPAddressResponse>"
                       "<range id=\"r1\" type=\"ipv4\"><ref>{#2-#5}</ref><name>Net A</name>"
                       "<child><name>inner</name></child></range>"
                       "<range id=\"r2\"><ref>{#2-#6}</ref><name>Net<b>B</b></name><count>5.0</count></range>"
                       "<range id=\"r3\" xsi:nil=\"true\"/>"
                       "<note>text<![CDATA[cdata]]></note>"
                       "<!--comment-->"
                       "</GetRangeByIPAddressResponse>";

// One line per member of a node set: "/" for the document, the name (and the id) of an element,
// the text of a text node in quotes, "@name=value" for an attribute.
std::string describe(const std::vector<qvXPathEvaluator::item>& inItems)
{
	std::string theText;
	for (const qvXPathEvaluator::item& theItem : inItems)
	{
		if (!theText.empty())
			theText += ' ';
		// The attribute has to be tested first; the node decides the description only when there
		// is none.
		if (theItem.attribute != nullptr)
			theText += std::string("@") + theItem.attribute->Name() + "=" + theItem.attribute->Value();
		else if (theItem.node->ToDocument() != nullptr)
			theText += "/";
		else if (const TiXmlElement* theElement = theItem.node->ToElement())
		{
			theText += theElement->ValueStr();
			if (const char* theId = theElement->Attribute("id"))
				theText += std::string("#") + theId;
		}
		else if (theItem.node->ToText() != nullptr)
			theText += "'" + theItem.node->ValueStr() + "'";
		else
			theText += "?" + theItem.node->ValueStr();
	}
	return theText;
}

class qvXPathEvaluatorTest : public ::testing::Test
{
protected:
	// GoogleTest builds a new fixture object for each test, so the document starts out empty here.
	// If parsing fails, the test body is not run.
	void SetUp() override
	{
		qvXMLUtil::parse(itsDocument, kAnswer, TIXML_ENCODING_UTF8);
		ASSERT_FALSE(itsDocument.Error()) << itsDocument.ErrorDesc();
	}

	std::string selected(const TiXmlNode* inContext, const std::string& inExpression)
	{
		std::vector<qvXPathEvaluator::item> theItems;
		const bool theEvaluated = qvXPathEvaluator::select(inContext, inExpression, theItems);
		// The prefix separates a refused expression from an empty node set. The items are
		// described in both cases, so nodes left behind by a refused expression would show up too.
		return (theEvaluated ? "" : "(not evaluated)") + describe(theItems);
	}

	TiXmlDocument itsDocument;
};
}

TEST_F(qvXPathEvaluatorTest, LocationPaths)
{
	struct Case
	{
		const char* itsExpression;
		// For a string() expression this is empty and lacks the refusal prefix: select() accepts
		// the expression but has no nodes to return.
		const char* itsSelected;
		// The text of the first selected node only, made of the texts below it in document order.
		// For the name of r2 that is "Net" and "B", giving NetB.
		const char* itsString;
	};
	// A position counts per parent, so //name[1] matches three names, each the first in its
	// parent. A later predicate counts what the earlier one left: r2 is number 1 after the test on
	// ref. Comparing with a number is numeric, so 5.0 equals 5, while comparing with '5' compares
	// the characters and fails. A position in a step without a match, such as 0, 1.5 or 4, is
	// valid and selects nothing.
	const Case kCases[] = {
	    {"/", "/", "{#2-#5}Net Ainner{#2-#6}NetB5.0textcdata"},
	    {".", "/", "{#2-#5}Net Ainner{#2-#6}NetB5.0textcdata"},
	    {"/GetRangeByIPAddressResponse/range", "range#r1 range#r2 range#r3", "{#2-#5}Net Ainner"},
	    {"GetRangeByIPAddressResponse/range/ref", "ref ref", "{#2-#5}"},
	    {"//range/ref", "ref ref", "{#2-#5}"},
	    {"//ref", "ref ref", "{#2-#5}"},
	    {"//name", "name name name", "Net A"},
	    {"//range//name", "name name name", "Net A"},
	    {"//*//name", "name name name", "Net A"},
	    {"//range/*", "ref name child ref name count", "{#2-#5}"},
	    {"/*", "GetRangeByIPAddressResponse", "{#2-#5}Net Ainner{#2-#6}NetB5.0textcdata"},
	    {"//note/text()", "'text' 'cdata'", "text"},
	    {"//range/@id", "@id=r1 @id=r2 @id=r3", "r1"},
	    {"//range/@*", "@id=r1 @type=ipv4 @id=r2 @id=r3 @xsi:nil=true", "r1"},
	    {"//@type/..", "range#r1", "{#2-#5}Net Ainner"},
	    {"//ref/..", "range#r1 range#r2", "{#2-#5}Net Ainner"},
	    {"//ref/.", "ref ref", "{#2-#5}"},
	    {"/..", "", ""},
	    {"//missing", "", ""},
	    {"//range/ref/name", "", ""},
	    {"//range/@id/@id", "", ""},
	    // Positions count among the children that the step selects from each node.
	    {"//range[2]/ref", "ref", "{#2-#6}"},
	    {"//range[1]", "range#r1", "{#2-#5}Net Ainner"},
	    {"//name[1]", "name name name", "Net A"},
	    {"//range/*[2]", "name name", "Net A"},
	    {"//range[3]", "range#r3", ""},
	    {"//range[4]", "", ""},
	    {"//range[0]", "", ""},
	    {"//range[1.5]", "", ""},
	    {"//range/@*[2]", "@type=ipv4 @xsi:nil=true", "ipv4"},
	    {"//note/text()[2]", "'cdata'", "cdata"},
	    // Equality with a text or a number; any selected node may match.
	    {"//range[@id='r2']/name", "name", "NetB"},
	    {"//range[ref=\"{#2-#6}\"]/@id", "@id=r2", "r2"},
	    {"//range['{#2-#6}'=ref]/@id", "@id=r2", "r2"},
	    {"//range[count=5]", "range#r2", "{#2-#6}NetB5.0"},
	    {"//range[count='5']", "", ""},
	    {"//range[@xsi:nil='true']", "range#r3", ""},
	    {"//range[.//name='inner']/@id", "@id=r1", "r1"},
	    {"//name[.='Net A']", "name", "Net A"},
	    {"//name[text()='Net']", "name", "NetB"},
	    {"//range[//note='textcdata']", "range#r1 range#r2 range#r3", "{#2-#5}Net Ainner"},
	    {"//range[ref='{#2-#6}'][1]/name", "name", "NetB"},
	    {"//range[name][1]", "(not evaluated)", ""},
	    {"//range[@id='r1' ]/child[name = 'inner']", "child", "inner"},
	    {"  //  range [ 2 ] / ref  ", "ref", "{#2-#6}"},
	    // string()
	    {"string(//range/name)", "", "Net A"},
	    {"string(//range[2]/@id)", "", "r2"},
	    {"string(//missing)", "", ""},
	    {"string()", "", "{#2-#5}Net Ainner{#2-#6}NetB5.0textcdata"},
	    {"string( //ref )", "", "{#2-#5}"},
	};
	for (const Case& theCase : kCases)
	{
		EXPECT_EQ(selected(&itsDocument, theCase.itsExpression), theCase.itsSelected) << theCase.itsExpression;
		EXPECT_EQ(qvXPathEvaluator::evaluateString(&itsDocument, theCase.itsExpression), theCase.itsString)
		    << theCase.itsExpression;
	}
}

TEST_F(qvXPathEvaluatorTest, RelativeToAnElement)
{
	// The context is r2, the middle range, so a result taken from the first range by mistake would
	// be noticed.
	const TiXmlElement* const theSecond = itsDocument.RootElement()->FirstChildElement("range")->NextSiblingElement();
	struct Case
	{
		const char* itsExpression;
		const char* itsSelected;
	};
	// Absolute paths leave the context: "/" is the document and //ref finds both references. The
	// test *[count=5.0] looks for a count inside the children of r2 and finds none, while
	// ../range[count=5.0] tests r2 itself.
	const Case kCases[] = {
	    {"ref", "ref"},          {".", "range#r2"},
	    {"..", "GetRangeByIPAddressResponse"}, {"../range[3]", "range#r3"},
	    {"/", "/"},              {"//ref", "ref ref"},
	    {".//b", "b"},           {"name/b/text()", "'B'"},
	    {"@id", "@id=r2"},       {"*[count=5.0]", ""},
	    {"../range[count=5.0]/@id", "@id=r2"},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(selected(theSecond, theCase.itsExpression), theCase.itsSelected) << theCase.itsExpression;
	// Without an argument string() takes the context node, here "{#2-#6}", "Net", "B" and "5.0"
	// joined.
	EXPECT_EQ(qvXPathEvaluator::evaluateString(theSecond, "string()"), "{#2-#6}NetB5.0");

	// A tree that is no document: "/" is its top node.
	TiXmlElement theTop("top");
	// LinkEndChild returns the node it linked, which allows the text to be added to a in the same
	// statement.
	theTop.LinkEndChild(new TiXmlElement("a"))->LinkEndChild(new TiXmlText("x"));
	// The top node takes the place of the document, so the first step of an absolute path names a
	// child of top and not top itself.
	EXPECT_EQ(selected(theTop.FirstChild(), "/a"), "a");
	EXPECT_EQ(selected(theTop.FirstChild(), "/"), "top");
	EXPECT_EQ(selected(&theTop, "a/text()"), "'x'");
}

TEST_F(qvXPathEvaluatorTest, ExpressionsNotEvaluated)
{
	// The list mixes broken syntax with valid XPath outside the supported subset, such as count(),
	// unions, named axes, last() and inequality. Both are refused as a whole, without a partial
	// result.
	const char* const kExpressions[] = {
	    "",       " ",       "count(//range)", "//range | //ref", "child::range", "//range[last()]",
	    "$x",     "//range[", "//range]",      "/ /",             "'lit'",        "1",
	    "string(", "string(1)", "string(string())", "//@", "@", "a//", "a/", "//range[@id!='r1']",
	    "//range[-1]", ".[1]", "..[1]", "//range[@id='r1'", "//range[@id='r1]", "//node()", "//comment()",
	    "(//range)[1]", "//range[1][", "a:b:c", "a::b", "//*[text()]", "//range[ref=ref]", "-a",
	    "string(//ref) x", "//range[1e3]",
	};
	for (const char* const theExpression : kExpressions)
	{
		EXPECT_EQ(selected(&itsDocument, theExpression), "(not evaluated)") << theExpression;
		// The text is empty here just as for a path without a match; only the return value of
		// select() tells the two apart.
		EXPECT_EQ(qvXPathEvaluator::evaluateString(&itsDocument, theExpression), "") << theExpression;
	}
	// The explicit length of 7 keeps the NUL and the x in the string. If the evaluator stopped at
	// the NUL, it would see a valid //ref.
	EXPECT_EQ(selected(&itsDocument, std::string("//ref\0x", 7)), "(not evaluated)");
	EXPECT_EQ(selected(nullptr, "//ref"), "(not evaluated)");
	EXPECT_EQ(qvXPathEvaluator::evaluateString(nullptr, "string()"), "");
}

TEST_F(qvXPathEvaluatorTest, NestingAndWorkAreBounded)
{
	// Two levels give //range[ref[ref='x']='x'], one predicate inside the other.
	auto nested = [](un32 inLevels) {
		std::string theExpression = "//range";
		for (un32 theLevel = 0; theLevel < inLevels; ++theLevel)
			theExpression += "[ref";
		for (un32 theLevel = 0; theLevel < inLevels; ++theLevel)
			theExpression += "='x']";
		return theExpression;
	};
	// The limit is inclusive: kMaxNesting levels are evaluated and match nothing, one more is
	// refused.
	EXPECT_EQ(selected(&itsDocument, nested(qvXPathEvaluator::kMaxNesting)), "");
	EXPECT_EQ(selected(&itsDocument, nested(qvXPathEvaluator::kMaxNesting + 1)), "(not evaluated)");
	// The refusal has to come early, since a parser that recursed for 100000 brackets could
	// exhaust the stack.
	EXPECT_EQ(selected(&itsDocument, std::string(100000, '[')), "(not evaluated)");

	// A long path is evaluated step by step.
	std::string theLong = "/";
	// Builds 2000 steps that stay on the same node. The nesting limit applies to predicates and
	// must not count the steps of a path.
	for (int theStep = 0; theStep < 2000; ++theStep)
		theLong += "./";
	theLong += "GetRangeByIPAddressResponse//ref";
	EXPECT_EQ(selected(&itsDocument, theLong), "ref ref");

	// An expression whose evaluation takes too long on a large tree is given up.
	TiXmlDocument theLarge;
	TiXmlElement* const theRoot = new TiXmlElement("r");
	theLarge.LinkEndChild(theRoot);
	for (int theChild = 0; theChild < 3000; ++theChild)
		theRoot->LinkEndChild(new TiXmlElement("e"));
	// All 3000 elements share one parent, so only the first has position 1. The comparison of
	// lengths expects a description of one character.
	EXPECT_EQ(selected(&theLarge, "//e[1]").size(), std::string("e").size());
	// Fully evaluated, the three nested searches over 3001 elements would take about 27 billion
	// visits. The evaluator has to give up and report the expression as not evaluated.
	EXPECT_EQ(selected(&theLarge, "//*[//*[//*='x']='x']"), "(not evaluated)");
	EXPECT_EQ(qvXPathEvaluator::evaluateString(&theLarge, "string(//*[//*[//*='x']='x'])"), "");
}
