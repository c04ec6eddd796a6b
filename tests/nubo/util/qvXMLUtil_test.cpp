/*
 * Checks the qvXMLUtil helpers against small documents written inline: reading typed values,
 * choosing among child elements, walking paths, building elements, escaping, printing and parsing.
 * Source text goes through parse() into a document that the test owns, and the element pointers
 * taken from it are valid only while that document lives. Expected failures go through thrown(),
 * which turns a qvException into a code and text to compare. Where a helper reports a broken
 * precondition, a qvAssertionCapture in scope records the failed condition, and the test checks
 * what the helper returns afterwards. The last test places its input against an unreadable memory
 * page.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "messages/qvException.h"
#include "support/qvAssertionCapture.h"
#include "util/qvXMLUtil.h"

namespace
{
// A parsed document that the test keeps alive.
std::unique_ptr<TiXmlDocument> parse(const char* inXml)
{
	// A parse error is recorded as a non-fatal failure that names the source text, and the
	// document is still returned, so the caller goes on with whatever was parsed.
	auto theDoc = std::make_unique<TiXmlDocument>();
	theDoc->Parse(inXml);
	EXPECT_FALSE(theDoc->Error()) << inXml << ": " << theDoc->ErrorDesc();
	return theDoc;
}

// The code and text of the qvException that the call throws.
template <typename Call>
std::pair<int, std::string> thrown(Call inCall)
{
	// Only qvException is turned into a result; another exception type leaves this function and
	// fails the test. Code 0 with "no exception" stands for a normal return, so a call that
	// wrongly succeeds shows up in the comparison.
	try
	{
		inCall();
	}
	catch (const qvException& theError)
	{
		return {theError.code(), theError.what()};
	}
	return {0, "no exception"};
}
}

TEST(qvXMLUtil, TextValuesWithLimitsAndDefaults)
{
	// The values sit on type limits: 18446744073709551615 is the largest 64-bit unsigned number
	// and 256 is one more than 8 bits can hold. In c a comment comes before the text, and cd holds
	// its text as CDATA.
	const auto theDoc = parse("<r><name>abcd</name><empty/><c><!--x-->text</c><n>42</n><neg>-7</neg>"
	                          "<big>18446744073709551615</big><byte>256</byte><cd><![CDATA[raw]]></cd></r>");
	const TiXmlElement* theRoot = theDoc->RootElement();
	const TiXmlElement* theName = theRoot->FirstChildElement("name");
	std::string theValue = "untouched";
	// A limit of 0 means no limit. Other limits are inclusive: the four characters of "abcd" pass
	// with 4 and throw with 3.
	EXPECT_TRUE(qvXMLUtil::strValue(theName, theValue, 0));
	EXPECT_EQ(theValue, "abcd");
	EXPECT_TRUE(qvXMLUtil::strValue(theName, theValue, 4));
	const auto theError = thrown([&] { qvXMLUtil::strValue(theName, theValue, 3); });
	EXPECT_EQ(theError.first, 293);
	EXPECT_EQ(theError.second, "'name' must not exceed 3 characters.");
	theValue = "untouched";
	// Text that follows a comment is not found, so c counts as having no text, like an empty or
	// null element. The marker value proves that a false result leaves the output alone.
	EXPECT_FALSE(qvXMLUtil::strValue(theRoot->FirstChildElement("c"), theValue, 0));
	EXPECT_FALSE(qvXMLUtil::strValue(theRoot->FirstChildElement("empty"), theValue, 0));
	EXPECT_FALSE(qvXMLUtil::strValue(nullptr, theValue, 0));
	EXPECT_EQ(theValue, "untouched");
	EXPECT_TRUE(qvXMLUtil::strValue(theRoot->FirstChildElement("cd"), theValue, 0));
	EXPECT_EQ(theValue, "raw");
	EXPECT_EQ(qvXMLUtil::strValueDef(theRoot->FirstChildElement("empty"), "def", 0), "def");

	// findString gives no value both for a child that is absent and for one without text, so a
	// caller cannot tell these apart. getString throws for the absent child instead.
	EXPECT_EQ(qvXMLUtil::findString(*theRoot, "n"), std::optional<std::string>("42"));
	EXPECT_FALSE(qvXMLUtil::findString(*theRoot, "empty").has_value());
	EXPECT_FALSE(qvXMLUtil::findString(*theRoot, "missing").has_value());
	EXPECT_EQ(qvXMLUtil::getString(*theRoot, "name"), "abcd");
	const auto theMissing = thrown([&] { qvXMLUtil::getString(*theRoot, "missing"); });
	EXPECT_EQ(theMissing.first, 288);
	EXPECT_EQ(theMissing.second, "Element missing cannot be found.");

	const TiXmlElement* theN = theRoot->FirstChildElement("n");
	const TiXmlElement* theNeg = theRoot->FirstChildElement("neg");
	int theInt = 5;
	EXPECT_TRUE(qvXMLUtil::int32Value(theNeg, theInt));
	EXPECT_EQ(theInt, -7);
	// Text that is no number returns false and keeps the -7 of the previous call.
	EXPECT_FALSE(qvXMLUtil::int32Value(theName, theInt));
	EXPECT_EQ(theInt, -7);
	EXPECT_EQ(qvXMLUtil::int32ValueDef(nullptr, 9), 9);
	EXPECT_EQ(qvXMLUtil::un8ValueDef(theN, 1), 42);
	// 256 does not fit into 8 bits, so the default 1 comes back instead of a wrapped 0. The same
	// element reads as 256 through the 16-bit variant.
	EXPECT_EQ(qvXMLUtil::un8ValueDef(theRoot->FirstChildElement("byte"), 1), 1);
	EXPECT_EQ(qvXMLUtil::un16ValueDef(theRoot->FirstChildElement("byte"), 1), 256);
	// A negative number is rejected by the unsigned readers instead of wrapping to a large value,
	// so the default 1 is returned here and theUn32 keeps its 3 below.
	EXPECT_EQ(qvXMLUtil::un16ValueDef(theNeg, 1), 1);
	un32 theUn32 = 3;
	EXPECT_FALSE(qvXMLUtil::un32Value(theNeg, theUn32));
	EXPECT_EQ(theUn32, 3u);
	EXPECT_EQ(qvXMLUtil::un32ValueDef(theN, 0), 42u);
	un64 theUn64 = 0;
	// The full unsigned range has to survive; a conversion through a signed 64-bit number could
	// not hold this value.
	EXPECT_TRUE(qvXMLUtil::un64Value(theRoot->FirstChildElement("big"), theUn64));
	EXPECT_EQ(theUn64, 18446744073709551615ull);
	EXPECT_EQ(qvXMLUtil::un64ValueDef(theRoot->FirstChildElement("empty"), 77), 77u);
}

TEST(qvXMLUtil, BooleansAndNilElements)
{
	// TinyXML does not resolve namespaces, so xsi:nil and i:nil are plain attribute names here and
	// the undeclared prefixes cause no parse error.
	const auto theDoc = parse("<r><e/><t>T</t><f>FALSE</f><one>1</one><zero>0</zero><yes>yes</yes><two>a<x/></two>"
	                          "<c><!--c--></c><a xsi:nil=\"TRUE\"/><b i:nil=\"true\"/><both xsi:nil=\"false\" i:nil=\"true\"/>"
	                          "<no xsi:nil=\"false\">v</no></r>");
	const TiXmlElement* theRoot = theDoc->RootElement();
	auto child = [&](const char* inName) { return theRoot->FirstChildElement(inName); };
	// The default passed with an existing element is the opposite of the expected result, so a
	// pass cannot come from the default. An empty element reads as true, and letter case does not
	// matter.
	EXPECT_TRUE(qvXMLUtil::boolValueDef(child("e"), false));
	EXPECT_TRUE(qvXMLUtil::boolValueDef(child("t"), false));
	EXPECT_FALSE(qvXMLUtil::boolValueDef(child("f"), true));
	EXPECT_TRUE(qvXMLUtil::boolValueDef(child("one"), false));
	EXPECT_FALSE(qvXMLUtil::boolValueDef(child("zero"), true));
	EXPECT_TRUE(qvXMLUtil::boolValueDef(nullptr, true));
	EXPECT_FALSE(qvXMLUtil::boolValueDef(nullptr, false));
	// An element that exists but holds no clear boolean throws instead of using the default: "yes"
	// is not an accepted word, two mixes text with a child element, and c contains only a comment.
	for (const char* theName : {"yes", "two", "c"})
	{
		const auto theError = thrown([&] { qvXMLUtil::boolValueDef(child(theName), false); });
		EXPECT_EQ(theError.first, 2049) << theName;
		EXPECT_EQ(theError.second, std::string("Invalid XML in element <") + theName + ">.");
	}

	// A null element counts as nil, so callers can pass the result of a child lookup without
	// testing it first.
	EXPECT_TRUE(qvXMLUtil::isNilElement(nullptr));
	EXPECT_TRUE(qvXMLUtil::isNilElement(child("a")));
	EXPECT_TRUE(qvXMLUtil::isNilElement(child("b")));
	// One true attribute is enough: xsi:nil says false here, but i:nil says true.
	EXPECT_TRUE(qvXMLUtil::isNilElement(child("both")));
	EXPECT_FALSE(qvXMLUtil::isNilElement(child("no")));
	// Being empty does not make an element nil; only the attribute does.
	EXPECT_FALSE(qvXMLUtil::isNilElement(child("e")));

	EXPECT_NO_THROW(qvXMLUtil::throwIfInvalidStringElement(child("no"), "no"));
	// A nil, an empty, a comment-only and a missing element are all rejected. The message carries
	// the name passed as the second argument, "field", and not the tag of the element.
	for (const char* theName : {"a", "e", "c", "missing"})
	{
		const auto theError = thrown([&] { qvXMLUtil::throwIfInvalidStringElement(child(theName), "field"); });
		EXPECT_EQ(theError.first, 2049) << theName;
		EXPECT_EQ(theError.second, "Element field is invalid.");
	}
}

TEST(qvXMLUtil, ChoicesListsAndPaths)
{
	// The keys are the element names allowed and the values receive the matching elements. The map
	// keeps its keys sorted, which fixes the order "a, b" in the messages.
	std::map<std::string, const TiXmlElement*> theChoices = {{"a", nullptr}, {"b", nullptr}};
	const auto theBoth = parse("<p><a/><b/></p>");
	const auto theError = thrown([&] { qvXMLUtil::choice(theBoth->RootElement(), theChoices); });
	EXPECT_EQ(theError.first, 2049);
	EXPECT_EQ(theError.second, "Only one of the following elements can be specified: a, b.");

	// Starts again from null entries, so that nothing the throwing call may have stored plays a
	// part in the next one.
	theChoices = {{"a", nullptr}, {"b", nullptr}};
	// A nil element does not count as chosen, so a and b together are no conflict here and the
	// entry for a stays null. The child c is not among the choices and is ignored.
	const auto theNilA = parse("<p><a xsi:nil=\"true\"/><c/><b>x</b></p>");
	const TiXmlElement* theChosen = qvXMLUtil::choice(theNilA->RootElement(), theChoices);
	ASSERT_NE(theChosen, nullptr);
	EXPECT_EQ(theChosen->ValueStr(), "b");
	EXPECT_EQ(theChoices["b"], theChosen);
	EXPECT_EQ(theChoices["a"], nullptr);

	// The map still holds the b found in the previous document. The call must throw all the same,
	// so an entry left from an earlier call may not pass for a match.
	const auto theOnlyC = parse("<p><c/></p>");
	const auto theNone = thrown([&] { qvXMLUtil::choice(theOnlyC->RootElement(), theChoices); });
	EXPECT_EQ(theNone.first, 2049);
	EXPECT_EQ(theNone.second, "One of the following elements must be specified: a, b.");
	EXPECT_EQ(getChoiceElementNames({}), "");
	{
		// A null parent is reported as a failed assertion and then throws like an invalid
		// document. The block ends the capture before the rest of the test runs.
		qvAssertionCapture theCapture;
		EXPECT_EQ(thrown([&] { qvXMLUtil::choice(nullptr, theChoices); }).first, 2049);
		EXPECT_TRUE(theCapture.saw("inParentElement"));
	}

	const auto theList = parse("<r><servers><Server>x</Server><server/></servers><bad><server>1</server><host/></bad>"
	                           "<none></none></r>");
	// Values are appended after what the vector already holds. Item names match without regard to
	// case, so Server is accepted, and an empty item adds an empty string instead of being
	// skipped.
	std::vector<std::string> theValues = {"before"};
	qvXMLUtil::childElementListToVector(theList->RootElement(), "servers", "server", theValues, 0);
	EXPECT_EQ(theValues, (std::vector<std::string>{"before", "x", ""}));
	// A list element without items is valid and adds nothing, whereas a missing list element
	// throws further down.
	qvXMLUtil::childElementListToVector(theList->RootElement(), "none", "server", theValues, 0);
	EXPECT_EQ(theValues.size(), 3u);
	theValues.clear();
	const auto theUnexpected =
	    thrown([&] { qvXMLUtil::childElementListToVector(theList->RootElement(), "bad", "server", theValues, 0); });
	EXPECT_EQ(theUnexpected.first, 2049);
	EXPECT_EQ(theUnexpected.second, "Unexpected child element <host> of XML element <bad>.");
	// Items are stored as they are read, so the "1" before the unexpected host stays in the vector
	// after the exception. Callers cannot count on an unchanged vector when the call fails.
	EXPECT_EQ(theValues, std::vector<std::string>{"1"});
	const auto theMissingList =
	    thrown([&] { qvXMLUtil::childElementListToVector(theList->RootElement(), "hosts", "host", theValues, 0); });
	EXPECT_EQ(theMissingList.first, 2049);
	EXPECT_EQ(theMissingList.second, "Missing <hosts> child of XML element <r>.");
	// The first call has no limit and succeeds, so the code 293 comes from the second one, where
	// "long" has four characters and the limit is 3.
	EXPECT_EQ(thrown([&] { qvXMLUtil::childElementListToVector(theList->RootElement(), "servers", "server", theValues, 0);
	                       // The temporary document lives until the end of this full expression,
	                       // which keeps its root element valid during the call.
	                       qvXMLUtil::childElementListToVector(parse("<r><l><i>long</i></l></r>")->RootElement(), "l",
	                                                           "i", theValues, 3); })
	              .first,
	          293);

	// The tree has several matches for a/b, so the result shows which one is taken: the first b in
	// the first a, even though x stands before it.
	const auto theTree = parse("<r><a><x/><b>first</b><b>second</b></a><a><b>other</b></a></r>");
	const TiXmlElement* theRoot = theTree->RootElement();
	const TiXmlElement* theB = qvXMLUtil::psuedoXPath(theRoot, "a/b");
	ASSERT_NE(theB, nullptr);
	EXPECT_EQ(qvXMLUtil::strValueDef(theB, "", 0), "first");
	EXPECT_EQ(qvXMLUtil::psuedoXPath(theRoot, "a/x/y"), nullptr);
	EXPECT_EQ(qvXMLUtil::psuedoXPath(theRoot, "a/missing"), nullptr);
	// The start must be an element: a document gives null although r is its direct child.
	EXPECT_EQ(qvXMLUtil::psuedoXPath(theTree.get(), "r"), nullptr);
	EXPECT_EQ(qvXMLUtil::psuedoXPath(nullptr, "r"), nullptr);
	EXPECT_EQ(qvXMLUtil::psuedoXPathStrDef(theRoot, "a/b", "def"), "first");
	// The path leads to an existing element without text, which gives the default just as a failed
	// lookup would.
	EXPECT_EQ(qvXMLUtil::psuedoXPathStrDef(theRoot, "a/x", "def"), "def");
	// Malformed paths are reported as assertions but still return: an empty path gives the start
	// node itself, and an empty step, as between the two slashes of a//b, gives null.
	qvAssertionCapture theCapture;
	EXPECT_EQ(qvXMLUtil::psuedoXPath(theRoot, ""), theRoot);
	EXPECT_TRUE(theCapture.saw("!inPath.empty() && inPath[0] != '/'"));
	EXPECT_EQ(qvXMLUtil::psuedoXPath(theRoot, "a//b"), nullptr);
	EXPECT_TRUE(theCapture.saw("!iter->empty()"));
}

TEST(qvXMLUtil, AttributesAndBuilding)
{
	// The enc attribute is escaped twice. TinyXML removes one level while parsing and leaves
	// a&amp;b&#x41; as the value; unescapeAttribute removes the second and gives a&bA.
	const auto theDoc = parse("<r id=\"12\" neg=\"-1\" enc=\"a&amp;amp;b&amp;#x41;\"/>");
	const TiXmlElement* theRoot = theDoc->RootElement();
	std::string theValue = "x";
	EXPECT_TRUE(qvXMLUtil::attributeToStr(theRoot, "id", theValue));
	EXPECT_EQ(theValue, "12");
	// Unlike strValue, a failed attribute lookup clears the output, so the earlier "12" is gone.
	EXPECT_FALSE(qvXMLUtil::attributeToStr(theRoot, "missing", theValue));
	EXPECT_EQ(theValue, "");
	EXPECT_FALSE(qvXMLUtil::attributeToStr(nullptr, "id", theValue));
	EXPECT_STREQ(qvXMLUtil::attributeToStrDef(theRoot, "missing", "def"), "def");
	EXPECT_STREQ(qvXMLUtil::attributeToStrDef(theRoot, "id", "def"), "12");
	un32 theNumber = 0;
	EXPECT_TRUE(qvXMLUtil::attributeToUn32(theRoot, "id", theNumber));
	EXPECT_EQ(theNumber, 12u);
	// A minus sign makes the value invalid for an unsigned number, so the variant with a default
	// returns 5.
	EXPECT_FALSE(qvXMLUtil::attributeToUn32(theRoot, "neg", theNumber));
	EXPECT_EQ(qvXMLUtil::attributeToUn32Def(theRoot, "neg", 5), 5u);
	EXPECT_EQ(qvXMLUtil::unescapeAttribute(theRoot, "enc"), "a&b" "A");
	EXPECT_EQ(qvXMLUtil::unescapeAttribute(theRoot, "missing"), "");

	TiXmlElement theParent("p");
	TiXmlElement* theChild = qvXMLUtil::addChildWithText(&theParent, "c", "t");
	ASSERT_NE(theChild, nullptr);
	EXPECT_EQ(qvXMLUtil::strValueDef(theChild, "", 0), "t");
	// Empty text still creates a text node. That is why e prints as a start and an end tag below,
	// while inner, which has no child, prints in the self-closing form.
	TiXmlElement* theEmpty = qvXMLUtil::addChildWithText(&theParent, "e", "");
	ASSERT_NE(theEmpty->FirstChild(), nullptr);
	EXPECT_NE(theEmpty->FirstChild()->ToText(), nullptr);
	EXPECT_EQ(qvXMLUtil::addChildWithText(nullptr, "c", "t"), nullptr);

	qvXMLUtil::setValue(theChild, "new");
	EXPECT_EQ(qvXMLUtil::strValueDef(theChild, "", 0), "new");
	// LinkEndChild hands ownership to the parent, which deletes its children, so linked nodes have
	// to come from new.
	TiXmlElement* theBare = new TiXmlElement("bare");
	theBare->LinkEndChild(new TiXmlElement("inner"));
	theParent.LinkEndChild(theBare);
	// The existing text of c was replaced above; bare has no text to replace, so a new text node
	// goes after inner.
	qvXMLUtil::setValue(theBare, "appended");
	EXPECT_EQ(qvXMLUtil::xmlToStr(theParent, false, false, false),
	          "<p><c>new</c><e></e><bare><inner />appended</bare></p>");
	qvAssertionCapture theCapture;
	qvXMLUtil::setValue(nullptr, "x");
	EXPECT_TRUE(theCapture.saw("inNode"));
}

TEST(qvXMLUtil, EscapingAndPrinting)
{
	// With true, a control character that XML cannot carry becomes a question mark; with false it
	// becomes a character reference. Tab and newline are written as references, which keeps them
	// from being normalized when read back.
	EXPECT_EQ(qvXMLUtil::escape("\x07\n<\t", true), "?&#x0A;&lt;&#x09;");
	EXPECT_EQ(qvXMLUtil::escape("\x07\n", false), "&#x07;&#x0A;");
	// This overload appends to the output and does not escape what is already there.
	std::string theOut = ">";
	qvXMLUtil::escape("&", theOut, false);
	EXPECT_EQ(theOut, ">&amp;");
	// An unknown entity is copied as it stands, ampersand included.
	EXPECT_EQ(qvXMLUtil::unescape("&lt;&#x41;&bogus;"), "<A&bogus;");

	const auto theDoc = parse("<a x=\"1\"><b>t</b><c/></a>");
	// Of the three flags, the first replaces control characters with question marks, the second
	// leaves out attributes and the third indents by two spaces, which also puts a line break
	// before the root.
	EXPECT_EQ(qvXMLUtil::xmlToStr(*theDoc, false, false, false), "<a x=\"1\"><b>t</b><c /></a>");
	EXPECT_EQ(qvXMLUtil::xmlToStr(*theDoc, false, false, true), "\n<a x=\"1\">\n  <b>t</b>\n  <c />\n</a>");
	EXPECT_EQ(qvXMLUtil::xmlToStr(*theDoc, false, true, false), "<a><b>t</b><c /></a>");

	// Covers the other node kinds and control characters in both an attribute and a text. The
	// attribute holds a reference that the parser decodes and the printer must encode again.
	const auto theMixed = parse("<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE d><r a=\"&lt;&#x07;\">"
	                            "<!--note--><![CDATA[<raw>]]><s>x&amp;\x01</s><d><e><f/></e></d></r>");
	EXPECT_EQ(qvXMLUtil::xmlToStr(*theMixed, false, false, false),
	          "<?xml version=\"1.0\" encoding=\"utf-8\" ?><!DOCTYPE d><r a=\"&lt;&#x07;\"><!--note--><![CDATA[<raw>]]>"
	          "<s>x&amp;&#x01;</s><d><e><f /></e></d></r>");
	// Only elements start a new line when indenting. Comments, CDATA and text stay where they are,
	// and an end tag gets its own line only after a child element.
	EXPECT_EQ(qvXMLUtil::xmlToStr(*theMixed->RootElement(), true, false, true),
	          "\n<r a=\"&lt;?\"><!--note--><![CDATA[<raw>]]>\n  <s>x&amp;?</s>\n  <d>\n    <e>\n      <f />\n    </e>\n"
	          "  </d>\n</r>");
	std::string theAppended = "head:";
	qvXMLUtil::xmlToStr(*theDoc->RootElement()->FirstChildElement("c"), theAppended, false, false, false);
	EXPECT_EQ(theAppended, "head:<c />");
}

TEST(qvXMLUtil, ParsingTextsThatEndInsideAUtf8Sequence)
{
	// Each text ends right before a page that cannot be read, so that a read past its end stops the
	// test. A text that ends after a lead byte is an error or a short document.
	const size_t thePage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
	// Two pages are mapped and the second loses its access rights, so the first byte after the
	// text faults when read.
	void* const theMapping = ::mmap(nullptr, 2 * thePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	ASSERT_NE(theMapping, MAP_FAILED);
	char* const theGuard = static_cast<char*>(theMapping) + thePage;
	ASSERT_EQ(::mprotect(theGuard, thePage, PROT_NONE), 0);
	// The texts stop after the lead byte of a two-byte or four-byte sequence, or after two bytes
	// of a three-byte one. A parser that trusts the length announced by the lead byte would run
	// into the guard page.
	for (const std::string_view theText : {"<update><name>package \xd7", "<update><name a=\"\xf0",
	                                       "<update><name>x</name>\xc7", "<?xml version=\"1.0\"?><updates>\xe2\x82"})
	{
		// The text is placed flush against the guard, without a terminating NUL. Its length in the
		// string_view is the only sign of where it ends.
		char* const theStart = theGuard - theText.size();
		std::memcpy(theStart, theText.data(), theText.size());
		for (const TiXmlEncoding theEncoding : {TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY, TIXML_ENCODING_UNKNOWN})
		{
			TiXmlDocument theDocument;
			qvXMLUtil::parse(theDocument, std::string_view(theStart, theText.size()), theEncoding);
			EXPECT_TRUE(theDocument.Error() || theDocument.RootElement()) << theText;
		}
	}
	::munmap(theMapping, 2 * thePage);

	// Well-formed text reads as TinyXML reads it, multi-byte characters included; a NUL ends it.
	TiXmlDocument theDocument;
	// The NUL is appended as a character because a literal with a NUL inside would be cut there.
	// If the parser went past it, the unfinished junk tag would cause an error.
	qvXMLUtil::parse(theDocument, std::string("<r><x a=\"\xc3\xa9\">t\xe2\x82\xac</x></r>") + '\0' + "<junk",
	                 TIXML_ENCODING_UTF8);
	ASSERT_FALSE(theDocument.Error()) << theDocument.ErrorDesc();
	const TiXmlElement* const theX = theDocument.RootElement()->FirstChildElement("x");
	ASSERT_NE(theX, nullptr);
	EXPECT_STREQ(theX->Attribute("a"), "\xc3\xa9");
	EXPECT_EQ(qvXMLUtil::strValueDef(theX, ""), "t\xe2\x82\xac");
}
