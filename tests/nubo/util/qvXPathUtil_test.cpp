/*
 * Parses one small XML document and checks what the XPath helpers return for it: string values,
 * existence, node and element lookup, and a forward iterator. The fixture fills itsDocument before
 * each test, and the tests query it by address without changing it. Lookups that must find
 * something are run through failure(), which turns a thrown qvException into its code and text, so
 * one comparison covers both.
 */
#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

#include "messages/qvException.h"
#include "util/qvXMLUtil.h"
#include "util/qvXPathUtil.h"

namespace
{
class qvXPathUtilTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The nil attributes differ in prefix, letter case and value: gone and gone2 must count as
		// absent for exists, while kept, with the value false, must count as present.
		qvXMLUtil::parse(itsDocument,
		                 "<r><item n=\"1\">one</item><item n=\"2\">two</item><item n=\"3\">three</item>"
		                 "<gone xsi:nil=\"true\"/><gone2 i:nil=\"TRUE\"/><kept xsi:nil=\"false\"/></r>",
		                 TIXML_ENCODING_UTF8);
		// A fatal failure in SetUp makes the framework skip the test body, so no query runs on a
		// document that did not parse.
		ASSERT_FALSE(itsDocument.Error());
	}

	// The code and text of the qvException the call throws.
	template <typename F>
	static std::string failure(F inCall)
	{
		// A call that returns normally yields a text no expected message equals, so a missing
		// throw shows up as a plain mismatch. Other exception types pass through.
		try
		{
			inCall();
		}
		catch (const qvException& inError)
		{
			return std::to_string(inError.code()) + " " + inError.what();
		}
		return "(no exception)";
	}

	TiXmlDocument itsDocument;
};
}

TEST_F(qvXPathUtilTest, GetStrAndExists)
{
	// A null node, like the null expression below, gives an empty string and not an exception.
	EXPECT_EQ(qvXPathUtil::getStr(nullptr, "string()"), "");
	EXPECT_EQ(qvXPathUtil::getStr(&itsDocument, "//item[2]"), "two");
	EXPECT_EQ(qvXPathUtil::getStr(&itsDocument, std::string("string(//item[3]/@n)")), "3");
	EXPECT_EQ(qvXPathUtil::getStr(&itsDocument, static_cast<const char*>(nullptr)), "");

	struct Case
	{
		const char* itsExpression;
		bool itsExists;
	};
	// Only elements count as existing here. Text nodes, attributes, the document node and a number
	// give false, even though count(//item) evaluates to 3.
	const Case kCases[] = {
	    {"//item", true},         {"/r", true},          {"//item/text()", false}, {"//item/@n", false},
	    {"//gone", false},        {"//gone2", false},    {"//kept", true},         {"//missing", false},
	    {"/", false},             {"count(//item)", false},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(qvXPathUtil::exists(&itsDocument, theCase.itsExpression), theCase.itsExists) << theCase.itsExpression;
	EXPECT_FALSE(qvXPathUtil::exists(nullptr, "//item"));
}

TEST_F(qvXPathUtilTest, FindNodeAndElement)
{
	const TiXmlNode* const theNode = qvXPathUtil::findNode(&itsDocument, "//item[2]", true);
	ASSERT_NE(theNode, nullptr);
	EXPECT_STREQ(theNode->ToElement()->Attribute("n"), "2");
	// Comparing pointers shows that both lookups return the very node inside itsDocument.
	EXPECT_EQ(qvXPathUtil::findElement(&itsDocument, std::string("//item[2]"), true), theNode);

	EXPECT_EQ(qvXPathUtil::findNode(&itsDocument, "//missing", false), nullptr);
	EXPECT_EQ(failure([&]() { qvXPathUtil::findNode(&itsDocument, "//missing", true); }),
	          "288 Missing node for xpath \"//missing\".");
	// The attributes match the expression, but TinyXML attributes are not TiXmlNode objects, so a
	// required lookup fails just as for a missing node.
	EXPECT_EQ(failure([&]() { qvXPathUtil::findNode(&itsDocument, std::string("//item/@n"), true); }),
	          "288 Missing node for xpath \"//item/@n\".");
	EXPECT_EQ(failure([&]() { qvXPathUtil::findNode(nullptr, "//item", true); }),
	          "288 Missing node for xpath \"//item\".");

	// A text node is a node but no element.
	const TiXmlNode* const theText = qvXPathUtil::findNode(&itsDocument, "//item/text()", true);
	ASSERT_NE(theText, nullptr);
	EXPECT_EQ(theText->ValueStr(), "one");
	EXPECT_EQ(qvXPathUtil::findElement(&itsDocument, "//item/text()", false), nullptr);
	EXPECT_EQ(failure([&]() { qvXPathUtil::findElement(&itsDocument, "//item/text()", true); }),
	          "288 Missing element for xpath \"//item/text()\".");
	EXPECT_EQ(failure([&]() { qvXPathUtil::findElement(&itsDocument, "//missing", true); }),
	          "288 Missing element for xpath \"//missing\".");
	// Nil elements are found; only exists treats them as absent.
	EXPECT_NE(qvXPathUtil::findElement(&itsDocument, "//gone", true), nullptr);
}

TEST_F(qvXPathUtilTest, IteratorOverThreeElements)
{
	qvXPathUtil::iterator theIterator(&itsDocument, "//item");
	// The count is known before the first step, while the iterator still stands in front of the
	// first node.
	EXPECT_EQ(theIterator.count(), 3u);
	EXPECT_FALSE(theIterator.valid());
	EXPECT_EQ(theIterator.cur(), nullptr);
	EXPECT_EQ(theIterator.curElem(), nullptr);
	for (const char* const theN : {"1", "2", "3"})
	{
		const TiXmlElement* const theElement = theIterator.nextElem();
		ASSERT_NE(theElement, nullptr);
		EXPECT_STREQ(theElement->Attribute("n"), theN);
		EXPECT_TRUE(theIterator.valid());
		EXPECT_EQ(theIterator.cur(), theElement);
	}
	EXPECT_EQ(theIterator.next(), nullptr);
	EXPECT_FALSE(theIterator.valid());
	// Stepping again past the end must neither wrap round nor become valid.
	EXPECT_EQ(theIterator.next(), nullptr);
	EXPECT_FALSE(theIterator.valid());

	// The walk of the helpers' callers: next first, then on while valid.
	std::string theTexts;
	// The comma expression calls next before each test of valid, the first included, because a new
	// iterator is not valid until it has been advanced.
	for (qvXPathUtil::iterator theWalk(&itsDocument, std::string("//item/text()")); theWalk.next(), theWalk.valid();)
	{
		EXPECT_EQ(theWalk.curElem(), nullptr);
		theTexts += theWalk.cur()->ValueStr() + ";";
	}
	EXPECT_EQ(theTexts, "one;two;three;");

	// Attributes are counted but give no node.
	qvXPathUtil::iterator theAttributes(&itsDocument, "//item/@n");
	EXPECT_EQ(theAttributes.count(), 3u);
	EXPECT_EQ(theAttributes.next(), nullptr);
	// valid reports the position, not the node: here it is true although next gave null.
	EXPECT_TRUE(theAttributes.valid());
}

TEST_F(qvXPathUtilTest, EmptyIterators)
{
	qvXPathUtil::iterator theDefault;
	qvXPathUtil::iterator theNull(nullptr, "//item");
	qvXPathUtil::iterator theUnevaluated(&itsDocument, "count(//item)");
	for (qvXPathUtil::iterator* theIterator : {&theDefault, &theNull, &theUnevaluated})
	{
		EXPECT_FALSE(theIterator->valid());
		EXPECT_EQ(theIterator->count(), 0u);
		EXPECT_EQ(theIterator->next(), nullptr);
		EXPECT_FALSE(theIterator->valid());
		EXPECT_EQ(theIterator->nextElem(), nullptr);
		EXPECT_FALSE(theIterator->valid());
	}
}
