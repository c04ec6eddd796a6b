/*
 * Message templates with "$" and a letter as placeholders are filled in and compared with the
 * finished text. A qvMessage keeps the template and its parameters apart until buildMessage joins
 * them; qvErrorMessage adds an error code and tidies the end of the sentence, and qvException
 * carries such a message and offers the text through what(). The last test checks the ready-made
 * internal and unspecified error texts.
 */
#include <gtest/gtest.h>

#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"

TEST(qvMessage, PlaceholdersAreReplacedInLetterOrder)
{
	struct Case
	{
		const char* itsTemplate;
		std::vector<std::pair<char, std::string>> itsParams;
		const char* itsExpected;
	};
	// Letters are replaced one after the other over the whole text, so a value may bring in a
	// placeholder for a later letter. With a="$b" and b="x", "$a and $b" becomes "$b and $b" and
	// then "x and x". With b="$a" the turn of a is already over, so that "$a" remains.
	const Case kCases[] = {
	    {"Got error ($i) while running 'tar' command.", {{'i', "2"}}, "Got error (2) while running 'tar' command."},
	    {"$n and $n again", {{'n', "x"}}, "x and x again"},
	    {"$a and $b", {{'a', "$b"}, {'b', "x"}}, "x and x"},
	    {"$a and $b", {{'b', "$a"}, {'a', "y"}}, "y and $a"},
	    {"no $z param", {{'a', "unused"}}, "no $z param"},
	    {"$$a", {{'a', "1"}}, "$1"},
	    {"", {{'a', "1"}}, ""},
	};
	for (const auto& theCase : kCases)
	{
		// The parameters are added in the order of the row, and the fourth row adds b before a,
		// which shows that the order of adding has no influence.
		qvMessage theMessage(theCase.itsTemplate);
		for (const auto& [theLetter, theValue] : theCase.itsParams)
			theMessage.addParam(theLetter, theValue);
		EXPECT_EQ(theMessage.buildMessage(), theCase.itsExpected) << theCase.itsTemplate;
	}
}

TEST(qvMessage, AddKeepsFirstValueSetReplaces)
{
	qvMessage theMessage("$s");
	// addParam does not overwrite a letter that already has a value; only setParam does.
	theMessage.addParam('s', std::string("one"));
	theMessage.addParam('s', std::string("two"));
	EXPECT_EQ(theMessage.getParam('s'), "one");
	theMessage.setParam('s', std::string("two"));
	EXPECT_EQ(theMessage.buildMessage(), "two");
	theMessage.addParam('n', static_cast<int32>(-42));
	theMessage.addParam('u', static_cast<un32>(4000000000u));
	EXPECT_EQ(theMessage.getParamAsInt32('n'), -42);
	EXPECT_EQ(theMessage.getParamAsUn32('u'), 4000000000u);
	// The whole value must be a number. "12a" gives 0 instead of 12, a plus sign is accepted, and
	// a negative value gives 0 when it is read as unsigned.
	theMessage.setParam('x', std::string("12a"));
	EXPECT_EQ(theMessage.getParamAsUn32('x'), 0u);
	theMessage.setParam('x', std::string("+12"));
	EXPECT_EQ(theMessage.getParamAsUn32('x'), 12u);
	theMessage.setParam('x', std::string("-1"));
	EXPECT_EQ(theMessage.getParamAsUn32('x'), 0u);
}

TEST(qvMessage, ParameterAccessAndComparison)
{
	qvMessage theMessage("Err $e in $s", 's', "x", 'e', "1");
	// The parameters were given as s, e but are listed by letter, which also makes s the one at
	// index 1 below.
	EXPECT_EQ(theMessage.getParamsAsStr(','), "e=1,s=x");
	EXPECT_EQ(qvMessage().getParamsAsStr(','), "");
	char theLetter = '?';
	std::string theValue = "untouched";
	EXPECT_TRUE(theMessage.getIndParam(1, theLetter, theValue));
	EXPECT_EQ(theLetter, 's');
	// The index equal to the count is the first invalid one. The call returns false and leaves
	// both output arguments alone.
	EXPECT_FALSE(theMessage.getIndParam(theMessage.count(), theLetter, theValue));
	EXPECT_EQ(theLetter, 's');
	EXPECT_TRUE(theMessage.wantsParam('e'));
	// The question is whether the template has such a placeholder; "x" is merely the value of s.
	EXPECT_FALSE(theMessage.wantsParam('x'));
	// The comparison ignores case, takes the template before replacement and needs all of it, not
	// just its beginning.
	EXPECT_TRUE(theMessage.is("ERR $E IN $S"));
	EXPECT_FALSE(theMessage.is("Err $e in"));

	qvMessage theCopy = theMessage;
	EXPECT_EQ(theCopy, theMessage);
	EXPECT_FALSE(theCopy < theMessage || theMessage < theCopy);
	theCopy.setParam('s', std::string("y"));
	EXPECT_NE(theCopy, theMessage);
	EXPECT_TRUE(theMessage < theCopy);
	qvMessage theShorter("Err $e in $s", 'e', "1");
	// With the same template and the same first parameter, the message with fewer parameters sorts
	// first.
	EXPECT_TRUE(theShorter < theMessage);
	EXPECT_TRUE(qvMessage("A") < qvMessage("B"));
}

TEST(qvErrorMessage, FinishingRules)
{
	// Blanks at the end are removed and a full stop is added unless the text already ends a
	// sentence, also inside a closing quotation mark. A tab is not removed, and a text that is
	// empty after trimming gets no full stop.
	const std::pair<const char*, const char*> kCases[] = {
	    {"value too long   ", "value too long."}, {"Done!", "Done!"},
	    {"Really?", "Really?"},                    {"He said \"stop.\"", "He said \"stop.\""},
	    {"tab\t", "tab\t."},                       {"", ""},
	    {"   ", ""},                               {"ends.", "ends."},
	};
	for (const auto& [theTemplate, theExpected] : kCases)
		EXPECT_EQ(qvErrorMessage(1, theTemplate).buildMessage(), theExpected) << theTemplate;

	// The finishing survives a call through the base class.
	const qvErrorMessage theError(5, "broken");
	const qvMessage& theBase = theError;
	EXPECT_EQ(theBase.buildMessage(), "broken.");
}

TEST(qvErrorMessage, Emptiness)
{
	// Either error code 0 or an empty text makes the message empty, so a real error needs both.
	EXPECT_TRUE(qvErrorMessage(0, "some text").empty());
	EXPECT_TRUE(qvErrorMessage(261, "").empty());
	EXPECT_FALSE(qvErrorMessage(261, "x").empty());
	qvErrorMessage theMessage(7, "x");
	theMessage.clear();
	EXPECT_EQ(theMessage.itsErrorCode, 0);
	EXPECT_TRUE(theMessage.getMessage().empty());
}

TEST(qvException, BuildsTextOnce)
{
	const qvException theException(293, "value too long   ");
	EXPECT_STREQ(theException.what(), "value too long.");
	EXPECT_EQ(theException.code(), 293);
	// The comparison uses the stored template, so the three blanks at the end still count although
	// what() no longer shows them.
	EXPECT_TRUE(theException.is("VALUE TOO LONG   "));

	const qvException theBare(514);
	EXPECT_STREQ(theBare.what(), "");
	EXPECT_TRUE(theBare.message().empty());

	const qvException theWithParams(2049, "Value $v is not valid for $n", 'v', "7", 'n', "port");
	// The copy must bring its own text and parameters, as exceptions are copied when they are
	// thrown by value.
	const qvException theCopy = theWithParams;
	EXPECT_STREQ(theCopy.what(), "Value 7 is not valid for port.");
	EXPECT_EQ(theCopy.itsMessage, theWithParams.itsMessage);
}

TEST(qvStandardTexts, NameTheSupportContact)
{
	const qvErrorMessage theAt = qvStandardTexts::makeInternalErrorAt("src/x.cpp", 12);
	EXPECT_EQ(theAt.itsErrorCode, 261);
	// The contact is taken from supportAddress here too, so changing the address does not break
	// the comparison.
	EXPECT_EQ(theAt.buildMessage(), "An internal error occurred in \"src/x.cpp\" line \"12\".  Please notify Corvane "
	                                "Technical Support at " + qvStandardTexts::supportAddress() + ".");
	EXPECT_EQ(qvStandardTexts::makeUnspecifiedError(1234).buildMessage(),
	          "An unspecified error \"1234\" occurred.  Please notify Corvane Technical Support at " +
	              qvStandardTexts::supportAddress() + ".");
	EXPECT_EQ(qvStandardTexts::makeUnspecifiedError(1234).itsErrorCode, 1234);
	EXPECT_FALSE(qvStandardTexts::supportAddress().empty());
}
