/*
 * Checks the layer around JsonCpp: which texts parse, how values become numbers, texts and joined
 * lists, and which error a failure turns into. Texts that do not parse surface as a qvException
 * with code 1793, exceptions from JsonCpp itself as 261, while a failed number conversion throws
 * std::invalid_argument. Most inputs are built with parsedJson(), so the conversion tests depend
 * on strToJson() working.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "messages/qvException.h"
#include "support/qvAssertionCapture.h"
#include "util/qvIPRange.h"
#include "util/qvJsonUtils.h"

namespace
{
Json::Value parsedJson(const std::string& inText)
{
	return qvJsonUtils::strToJson(inText);
}

// The code and text of the qvException the parse throws; code 0 when it throws none.
std::pair<un16, std::string> parseFailure(const std::string& inText)
{
	// Only qvException is caught. Any other type leaves the helper and fails the calling test,
	// which thereby also checks that JsonCpp's exceptions do not get through.
	try
	{
		parsedJson(inText);
	}
	catch (const qvException& inError)
	{
		return {inError.code(), inError.what()};
	}
	return {0, ""};
}
}

TEST(qvJsonUtils, ReaderSettingsAreJsonCppsOwn)
{
	Json::CharReaderBuilder theBuilder;
	qvJsonUtils::setReaderSettings(theBuilder);
	Json::Value theInvalid;
	// validate() fails on a key JsonCpp does not know and puts it in theInvalid, so a misspelt
	// setting is found here instead of being silently ignored.
	EXPECT_TRUE(theBuilder.validate(&theInvalid)) << theInvalid.toStyledString();
	// With strictRoot off a bare value such as 5 is a whole document; allowDroppedNullPlaceholders
	// is what lets [1,,2] be read with a null in the gap.
	EXPECT_FALSE(theBuilder.settings_["strictRoot"].asBool());
	EXPECT_TRUE(theBuilder.settings_["allowDroppedNullPlaceholders"].asBool());
	EXPECT_TRUE(theBuilder.settings_["allowSingleQuotes"].asBool());
	EXPECT_FALSE(theBuilder.settings_["allowComments"].asBool());
	EXPECT_FALSE(theBuilder.settings_["allowTrailingCommas"].asBool());
	EXPECT_EQ(theBuilder.settings_["stackLimit"].asInt(), 1000);
}

TEST(qvJsonUtils, StrToJsonAccepts)
{
	struct Case
	{
		const char* itsText;
		const char* itsWritten; // the value written back compactly
	};
	// A comma separates two places, and an empty place is null: [,] has two of them, [1,2,] three.
	const Case kCases[] = {
	    {"5", "5"},
	    {"  \"x\"  ", "\"x\""},
	    {"'single'", "\"single\""},
	    {"{'k': 'v'}", "{\"k\":\"v\"}"},
	    {"[1,,2]", "[1,null,2]"},
	    // A comma before the end of an array leaves out an element too.
	    {"[1,2,]", "[1,2,null]"},
	    {"[,]", "[null,null]"},
	    {"true", "true"},
	    {"{\"a\":{\"b\":[1.5,-2]}}", "{\"a\":{\"b\":[1.5,-2]}}"},
	};
	for (const Case& theCase : kCases)
	{
		Json::StreamWriterBuilder theWriter;
		// An empty indentation makes JsonCpp write without line breaks or padding, so the texts
		// can be compared exactly.
		theWriter["indentation"] = "";
		EXPECT_EQ(Json::writeString(theWriter, parsedJson(theCase.itsText)), theCase.itsWritten) << theCase.itsText;
	}
	// The value starts as 7 to show that the two-argument form replaces what was there.
	Json::Value theValue(7);
	qvJsonUtils::strToJson("[3]", theValue);
	EXPECT_EQ(theValue, parsedJson("[3]"));
}

TEST(qvJsonUtils, StrToJsonRefuses)
{
	const char* const kTexts[] = {
	    "{\"a\": 1",          // unterminated object
	    "",                   // nothing
	    "// c\n1",            // comments
	    "/* c */ 1",          //
	    "# c\n1",             //
	    "{\"a\":1,\"a\":2}",  // a key twice
	    "1 2",                // text after the value
	    "[1,2] x",            //
	    "{\"a\":1,}",         // an extra comma in an object
	    "{,\"a\":1}",         //
	    "{1:2}",              // a numeric key
	    "NaN",                // special floats
	    "[-Infinity]",        //
	    "\"open",             // an unterminated string
	    "[\"a\\q\"]",         // a bad escape
	};
	for (const char* const theText : kTexts)
	{
		const auto [theCode, theMessage] = parseFailure(theText);
		EXPECT_EQ(theCode, 1793) << theText;
		// rfind() with position 0 can match only at the start, so this tests for a prefix. The
		// next check wants some detail after it.
		EXPECT_EQ(theMessage.rfind("Unable to parse JSON data: ", 0), 0u) << theText << ": " << theMessage;
		EXPECT_GT(theMessage.size(), std::string("Unable to parse JSON data: ").size()) << theText;
	}

	// JsonCpp's own nesting limit is a runtime error of JsonCpp: 261 with its text.
	const auto [theCode, theMessage] = parseFailure(std::string(1100, '[') + std::string(1100, ']'));
	EXPECT_EQ(theCode, 261);
	EXPECT_NE(theMessage.find("stackLimit"), std::string::npos) << theMessage;
	EXPECT_EQ(parseFailure(std::string(900, '[') + std::string(900, ']')).first, 0);
}

TEST(qvJsonUtils, JsonToUn32)
{
	struct Case
	{
		const char* itsJson;
		bool itsOk;
		un32 itsValue;
	};
	// The type counts as well as the value: 7.0 is a whole number and passes, but the string "5"
	// and true are not converted. 4294967295 is the largest 32-bit value, and one more is refused,
	// not wrapped.
	const Case kCases[] = {
	    {"0", true, 0},        {"4294967295", true, 4294967295u}, {"7.0", true, 7},  {"4294967296", false, 0},
	    {"-1", false, 0},      {"4.5", false, 0},                 {"\"5\"", false, 0}, {"null", false, 0},
	    {"true", false, 0},    {"[1]", false, 0},
	};
	for (const Case& theCase : kCases)
	{
		const Json::Value theValue = parsedJson(theCase.itsJson);
		// 99 is no row's value, so it shows that a refusal leaves the output unwritten.
		un32 theNumber = 99;
		EXPECT_EQ(qvJsonUtils::jsonToUn32(theValue, theNumber), theCase.itsOk) << theCase.itsJson;
		EXPECT_EQ(theNumber, theCase.itsOk ? theCase.itsValue : 99u) << theCase.itsJson;
		EXPECT_EQ(qvJsonUtils::jsonToUn32Def(theValue, 42), theCase.itsOk ? theCase.itsValue : 42u) << theCase.itsJson;
		if (theCase.itsOk)
			EXPECT_EQ(qvJsonUtils::jsonToUn32(theValue), theCase.itsValue);
		else
		{
			try
			{
				qvJsonUtils::jsonToUn32(theValue);
				ADD_FAILURE() << theCase.itsJson;
			}
			catch (const std::invalid_argument& inError)
			{
				EXPECT_STREQ(inError.what(), "Unable to convert a Json value to integer.");
			}
		}
	}
}

TEST(qvJsonUtils, ArraysToTexts)
{
	struct Case
	{
		const char* itsJson;
		bool itsOk;
		// The vector after the call. On a refusal it holds the elements converted before the bad
		// one.
		std::vector<std::string> itsTexts;
		const char* itsJoined; // with ", "; null when the output stays untouched
	};
	// A null element becomes an empty text, which is why the first joined text ends in its
	// separator. Nested arrays and objects are refused: the third array keeps only "a" and never
	// reaches "b".
	const Case kCases[] = {
	    {"[1, true, \"x\", null]", true, {"1", "true", "x", ""}, "1, true, x, "},
	    {"[]", true, {}, ""},
	    {"[-3, 2.5, false]", true, {"-3", "2.5", "false"}, "-3, 2.5, false"},
	    {"[\"a\", {\"o\": 1}, \"b\"]", false, {"a"}, nullptr},
	    {"[[1]]", false, {}, nullptr},
	    {"{\"a\": 1}", false, {}, nullptr},
	    {"\"text\"", false, {}, nullptr},
	};
	for (const Case& theCase : kCases)
	{
		const Json::Value theValue = parsedJson(theCase.itsJson);
		// The old entry must be gone in each row, even where the value is no array at all.
		std::vector<std::string> theTexts{"old"};
		EXPECT_EQ(qvJsonUtils::jsonArrayToStrVector(theValue, theTexts), theCase.itsOk) << theCase.itsJson;
		EXPECT_EQ(theTexts, theCase.itsTexts) << theCase.itsJson;
		// Unlike the vector, the joined text is written only on success.
		std::string theJoined = "untouched";
		EXPECT_EQ(qvJsonUtils::jsonArrayToStr(theValue, ", ", theJoined), theCase.itsOk) << theCase.itsJson;
		EXPECT_EQ(theJoined, theCase.itsJoined ? theCase.itsJoined : "untouched") << theCase.itsJson;
	}
}

TEST(qvJsonUtils, WritingAndOutputOperators)
{
	const Json::Value theValue = parsedJson("{\"a\": [1, \"x\\\"y\"], \"b\": {\"c\": null}}");
	// Reading the text back and comparing values leaves the layout of jsonToStr() open and still
	// covers the escaped quote and the null.
	EXPECT_EQ(parsedJson(qvJsonUtils::jsonToStr(theValue)), theValue);

	Json::Value theText;
	// The operator must return its left operand itself, not a copy, so the addresses are compared.
	EXPECT_EQ(&(theText << std::string("a\"b")), &theText);
	EXPECT_EQ(theText, Json::Value("a\"b"));

	Json::Value theRange;
	theRange << qvIPRange(qvIPv6("192.168.1.0"), qvIPv6("192.168.1.255"));
	EXPECT_EQ(theRange, Json::Value("192.168.1.0/24"));
	try
	{
		// The ends are in the wrong order, which makes the range invalid.
		theRange << qvIPRange(qvIPv6("10.0.0.5"), qvIPv6("10.0.0.1"));
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& inError)
	{
		EXPECT_EQ(inError.code(), 261);
		EXPECT_STREQ(inError.what(), "Invalid range.");
	}
	// The earlier text survives, so the exception comes before anything is assigned.
	EXPECT_EQ(theRange, Json::Value("192.168.1.0/24"));
}

TEST(qvJsonUtils, JsonCppErrorsBecomeInternalErrors)
{
	// Set up before the calls so that the report made inside call() is recorded.
	qvAssertionCapture theCapture;
	// A logic error (a number asked of a string) is reported as a failed check, then thrown as 261.
	try
	{
		qvJsonUtils::call([]() { return Json::Value("text").asInt(); });
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& inError)
	{
		EXPECT_EQ(inError.code(), 261);
		EXPECT_NE(std::string(inError.what()).find("convert"), std::string::npos) << inError.what();
		EXPECT_EQ(theCapture.count(), 1u);
	}
	theCapture.reset();
	try
	{
		qvJsonUtils::call([]() {
			// Asking an array for a named member is a misuse that JsonCpp itself throws for; it
			// must arrive as 261 too.
			Json::Value theArray(Json::arrayValue);
			return theArray["key"].asString();
		});
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& inError)
	{
		EXPECT_EQ(inError.code(), 261);
	}
	// Without an exception call() hands back what the function returned.
	EXPECT_EQ(qvJsonUtils::call([]() { return Json::Value(3).asInt(); }), 3);
}
