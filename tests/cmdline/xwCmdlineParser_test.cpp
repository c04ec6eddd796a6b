// The argument parser of the command line: positional words and named items against the
// item names a command takes, custom fields among the items, the single-word readers and the converters.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/xwConfiguration.h"
#include "engine/xwDHCPServer.h"
#include "messages/qvException.h"
#include "skins/xwApplicationSkin.h"
#include "support/qvAssertionCapture.h"
#include "support/qvClientFlavour.h"
#include "xwCmdlineParser.h"

namespace
{
// What a parse gave: the message of its exception, or the outputs.
struct ParsedLine
{
	// Stays empty when the parse returns normally, so the tests compare it with "" to say that a
	// line is accepted.
	std::string error;
	// Keeps 0 unless a qvException was caught; it is then that exception's code.
	un16 code = 0;
	xwCmdlineParser::argVector args;
	xwCmdlineParser::itemMap items;
	xwCmdlineParser::customFieldVector fields;
};

// Turns the outcome of a parse into data, so that accepted and refused lines can be compared the
// same way. inRequired and inMaximum bound the number of positional words. The default
// objectType_unknown parses without custom fields. An exception of another type than qvException
// is not caught here and fails the running test.
ParsedLine parseLine(const std::string& inLine, un32 inRequired, un32 inMaximum, const std::string& inItemNames,
                     objectType inType = objectType_unknown, bool inMandatory = false)
{
	ParsedLine theResult;
	try
	{
		xwCmdlineParser::parse(inLine, inRequired, inMaximum, inItemNames, inType, inMandatory, theResult.args,
		                       theResult.items, theResult.fields);
	}
	catch (const qvException& inError)
	{
		theResult.error = inError.what();
		theResult.code = inError.code();
	}
	return theResult;
}

// The message of the exception the call throws; empty when it throws none.
template <class Call>
std::string errorOf(Call inCall, un16 inExpectedCode = xwCmdlineParser::kArgumentError)
{
	// A call that returns normally gives the empty string, which cannot equal an expected message,
	// so a missing exception shows up in the caller's comparison.
	try
	{
		inCall();
	}
	catch (const qvException& inError)
	{
		// A wrong code is a non-fatal failure, so the message is still returned and compared as
		// well.
		EXPECT_EQ(inExpectedCode, inError.code()) << inError.what();
		return inError.what();
	}
	return std::string();
}

constexpr const char* kMissing = "Command missing an argument.";
}

// The item names "name|comment,sc" with exactly one positional word.
TEST(CmdlineParserTest, ItemNamesTable)
{
	// Rows that expect an error leave args and items empty, because the loop compares these two
	// only for accepted lines.
	struct
	{
		const char* line;
		const char* error;
		std::vector<std::string> args;
		std::map<std::string, std::string> items;
	} const kCases[] = {
	    {"host1 name=x", "", {"host1"}, {{"name", "x"}}},
	    {"  host1   name  =   x  ", "", {"host1"}, {{"name", "x"}}},
	    {"host1\tname=x\tsc=why", "", {"host1"}, {{"name", "x"}, {"sc", "why"}}},
	    {"HOST1 NAME=Value", "", {"HOST1"}, {{"name", "Value"}}},
	    {"name=x host1 comment=\"two words\"", "", {"host1"}, {{"name", "x"}, {"comment", "two words"}}},
	    {"\"a b=c\" name=\"x = y\"", "", {"a b=c"}, {{"name", "x = y"}}},
	    {"host1 \"\" name=\"\"", "", {"host1"}, {{"name", ""}}},
	    {"host1 host2 name=x", "Unknown argument \"host2\".", {}, {}},
	    {"host1", "Missing argument \"name\".", {}, {}},
	    {"host1 name=x ttl=5", "Unknown argument \"ttl\".", {}, {}},
	    {"host1 Name=a name=b", "Argument \"name\"duplicated.", {}, {}},
	    {"", kMissing, {}, {}},
	    {"name=x", kMissing, {}, {}},
	    {"host1 name=\"open", kMissing, {}, {}},
	    {"\"host1 name=x", kMissing, {}, {}},
	    {"host1 name=", kMissing, {}, {}},
	    {"host1 name =   ", kMissing, {}, {}},
	    // An '=' where a name belongs is refused, never read again and again.
	    {"host1 name=x =", kMissing, {}, {}},
	    {"=", kMissing, {}, {}},
	    {" = host1", kMissing, {}, {}},
	    {"host1 name==x", kMissing, {}, {}},
	    {"host1 name=x=y", kMissing, {}, {}},
	    {"host1 a=b=c", kMissing, {}, {}},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.line);
		// The bar splits the item names: "name" before it is required, "comment" and "sc" after it
		// are optional. With both bounds at 1, "host1 host2 name=x" fails on its second word, and
		// "host1" alone passes the word count and fails on the absent name.
		const ParsedLine theResult = parseLine(theCase.line, 1, 1, "name|comment,sc");
		EXPECT_EQ(theCase.error, theResult.error);
		// An empty expected text begins with the terminating zero, so this branch is taken only
		// for rows that must be refused.
		if (*theCase.error)
		{
			EXPECT_EQ(2049, theResult.code);
			continue;
		}
		EXPECT_EQ(theCase.args, theResult.args);
		EXPECT_EQ(theCase.items, theResult.items);
	}
}

// Here the two counts differ and the list of item names takes its other shapes: empty, without a
// bar, with nothing after the bar and with nothing before it.
TEST(CmdlineParserTest, CountsAndItemNameForms)
{
	// Counts: the first surplus word is named; empty item names allow no item.
	EXPECT_EQ("Unknown argument \"c\".", parseLine("a b c d", 0, 2, "").error);
	// One word is below the minimum of 2.
	EXPECT_EQ(kMissing, parseLine("a", 2, 3, "").error);
	// The maximum of 5 leaves room for more words, yet x=1 is refused: an item has to be among the
	// item names and does not count as a positional word.
	EXPECT_EQ("Unknown argument \"x\".", parseLine("a x=1", 0, 5, "").error);
	// Item names in any case; the smallest missing required name is reported.
	EXPECT_EQ("", parseLine("Zone=a VIEW=b", 0, 0, "ZONE,view|").error);
	// Both names stand before the bar and are therefore required. The message gives the name in
	// lower case.
	EXPECT_EQ("Missing argument \"view\".", parseLine("Zone=a", 0, 0, "ZONE,view|").error);
	// "a" is reported although "z" comes first in the list: the order of the names decides, not
	// their position.
	EXPECT_EQ("Missing argument \"a\".", parseLine("", 0, 0, "z,a").error);
	// Nothing stands before the bar, so no item is required and opt may be given.
	EXPECT_EQ("", parseLine("opt=1", 0, 0, "|opt").error);

	// The reduced forms, from a stream and from a text.
	xwCmdlineParser::argVector theArgs;
	std::istringstream theStream("one \"two three\"");
	// This form has no output for items. The quoted text is one word, so the line has exactly the
	// two words that are asked for.
	xwCmdlineParser::parse(theStream, 2, 2, theArgs);
	EXPECT_EQ((xwCmdlineParser::argVector{"one", "two three"}), theArgs);
	xwCmdlineParser::itemMap theItems;
	// theArgs still holds the two words of the call before. The result must be "x" alone, so parse
	// has to replace the old content and not append to it.
	xwCmdlineParser::parse("x c=1", 1, 1, "|c", theArgs, theItems);
	EXPECT_EQ((xwCmdlineParser::argVector{"x"}), theArgs);
	// The index operator inserts an empty value for an absent key, so a lost item fails this
	// comparison instead of ending the test.
	EXPECT_EQ("1", theItems["c"]);

	// Item names of more than two parts are reported as a broken check.
	qvAssertionCapture theAssertions;
	// The capture has to exist before this call to record the failed check. Parsing carries on
	// after it: the line is accepted and no exception is thrown.
	EXPECT_EQ("", parseLine("a=1", 0, 0, "a|b|c").error);
	EXPECT_TRUE(theAssertions.saw("reqAndOptArg.size() < 3"));
}

// Gives objectType_range five custom fields, one for each rule: 7 is unrestricted, 8 read-only, 9
// limited to a list, 10 limited to a list without entries, and 11 mandatory. The definitions live
// in the global gConfig, so they are set before each test and removed after it.
class CmdlineParserCustomFieldTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		vuzCustomField theLocation;
		theLocation.fieldId = 7;
		theLocation.name = "Location";
		vuzCustomField theOwner;
		theOwner.fieldId = 8;
		theOwner.name = "Owner";
		// Any assignment to this field is expected to be refused, whatever the value.
		theOwner.readOnly = 1;
		vuzCustomField theTier;
		theTier.fieldId = 9;
		theTier.name = "Tier";
		// With a strict list the value must be one of listItems; the case of the letters does not
		// matter, as TIER=gold is accepted for "Gold".
		theTier.strictList = true;
		theTier.listItems = {{1, "Gold"}, {2, "Silver"}};
		vuzCustomField theEmptyList;
		theEmptyList.fieldId = 10;
		theEmptyList.name = "Grade";
		// No items are set, so there is no entry that a value such as "a" could match.
		theEmptyList.strictList = true;
		vuzCustomField theCost;
		theCost.fieldId = 11;
		theCost.name = "Cost";
		theCost.mandatory = true;
		gConfig.setCustomFieldDefinition(objectType_range, {theLocation, theOwner, theTier, theEmptyList, theCost});
	}
	// Other tests share gConfig; without this reset they would meet these definitions when they
	// parse for the same object type.
	void TearDown() override { gConfig.setCustomFieldDefinition(objectType_range, {}); }
};

TEST_F(CmdlineParserCustomFieldTest, ItemsOfCustomFieldsAreTakenOutAndChecked)
{
	// The item names list only c. Location and Tier are accepted because the object type defines
	// them, and their names match in any case. The mandatory Cost may be absent because
	// inMandatory is false by default.
	ParsedLine theResult = parseLine("r1 location=\"Room 1\" TIER=gold c=x", 1, 1, "|c", objectType_range);
	ASSERT_EQ("", theResult.error);
	EXPECT_EQ((xwCmdlineParser::itemMap{{"c", "x"}}), theResult.items);
	// This has to be fatal, since the next lines index the first two elements.
	ASSERT_EQ(2u, theResult.fields.size());
	EXPECT_EQ(7u, theResult.fields[0].fieldId);
	EXPECT_EQ("Room 1", theResult.fields[0].value);
	EXPECT_EQ(9u, theResult.fields[1].fieldId);
	// The value is kept as typed and is not replaced by the list's spelling "Gold".
	EXPECT_EQ("gold", theResult.fields[1].value);

	const char* const kIncorrect = "Incorrect argument for a command.";
	// The field is known, so the refusal speaks of an incorrect argument and not of an unknown
	// one, even with empty item names.
	EXPECT_EQ(kIncorrect, parseLine("r1 owner=me", 1, 1, "", objectType_range).error);
	EXPECT_EQ(kIncorrect, parseLine("r1 tier=bronze", 1, 1, "", objectType_range).error);
	EXPECT_EQ(kIncorrect, parseLine("r1 grade=a", 1, 1, "", objectType_range).error);
	// A mandatory field is asked for only when the caller requires it.
	EXPECT_EQ("", parseLine("r1", 1, 1, "", objectType_range).error);
	// The name appears as it was defined, with its capital, unlike the lower-case names of
	// ordinary items.
	EXPECT_EQ("Missing argument \"Cost\".", parseLine("r1", 1, 1, "", objectType_range, true).error);
	EXPECT_EQ("", parseLine("r1 cost=3", 1, 1, "", objectType_range, true).error);
	// Without an object type the same names are ordinary items.
	EXPECT_EQ("Unknown argument \"location\".", parseLine("r1 location=x", 1, 1, "").error);
}

TEST(CmdlineParserTest, ItemReaders)
{
	std::string theWord;
	// The name goes into parseItemValue in upper case and is expected back in lower case, so that
	// parameter is both input and output.
	std::string theName = "TTL";
	std::string theValue;

	std::istringstream theItem("  \"a b\"=c");
	EXPECT_TRUE(xwCmdlineParser::parseItem(theItem, theWord));
	EXPECT_EQ("a b", theWord);
	// The reader skips leading blanks, removes the quotes and stops in front of '='. The sign must
	// stay in the stream, because parseItemValue looks for it to tell an item from a positional
	// word.
	EXPECT_EQ('=', theItem.peek());
	std::istringstream theOpen("\"open");
	EXPECT_FALSE(xwCmdlineParser::parseItem(theOpen, theWord));

	// Blanks on both sides of '=' are skipped, and the value ends at the next blank: "rest" is not
	// part of it.
	std::istringstream theValued(" = 300 rest");
	EXPECT_TRUE(xwCmdlineParser::parseItemValue(theValued, theName, theValue));
	EXPECT_EQ("ttl", theName);
	EXPECT_EQ("300", theValue);
	// A name and '=' at the end: an empty value.
	std::istringstream theEnd("=");
	EXPECT_TRUE(xwCmdlineParser::parseItemValue(theEnd, theName, theValue));
	EXPECT_EQ("", theValue);
	// No '=': false, and what follows stays to be read.
	std::istringstream theNoValue("  next");
	EXPECT_FALSE(xwCmdlineParser::parseItemValue(theNoValue, theName, theValue));
	EXPECT_TRUE(xwCmdlineParser::parseItem(theNoValue, theWord));
	EXPECT_EQ("next", theWord);

	// The save comment is one word; any other item takes the rest of the line as it stands.
	std::istringstream theComment("SC = \"a comment\" more");
	// Emptied so that the value checked below can only come from this call.
	theValue.clear();
	EXPECT_TRUE(xwCmdlineParser::parseSaveCommentOrItemVector(theComment, theName, theValue));
	EXPECT_EQ("sc", theName);
	EXPECT_EQ("a comment", theValue);
	std::istringstream theList("Option=1, 2 x=\"y\" =z");
	theValue.clear();
	// Unlike parseItemValue, this reader takes the name from the stream itself. Quotes, commas and
	// further '=' signs stay in the value unchanged.
	EXPECT_TRUE(xwCmdlineParser::parseSaveCommentOrItemVector(theList, theName, theValue));
	EXPECT_EQ("option", theName);
	EXPECT_EQ("1, 2 x=\"y\" =z", theValue);
	std::istringstream theBare("word rest");
	// A word that is not followed by '=' is no item, so the result is false.
	EXPECT_FALSE(xwCmdlineParser::parseSaveCommentOrItemVector(theBare, theName, theValue));
}

TEST(CmdlineParserTest, ExtractOption)
{
	// Each call removes only the first match, ignoring case. Looking for "-d" takes "-D" first and
	// leaves the later "-d", the second call takes that one, and the third finds nothing and
	// leaves the words as they are.
	xwCmdlineParser::argVector theWords{"a", "-D", "b", "-d"};
	EXPECT_TRUE(xwCmdlineParser::extractOption("-d", theWords));
	EXPECT_EQ((xwCmdlineParser::argVector{"a", "b", "-d"}), theWords);
	EXPECT_TRUE(xwCmdlineParser::extractOption("-d", theWords));
	EXPECT_FALSE(xwCmdlineParser::extractOption("-d", theWords));
	EXPECT_EQ((xwCmdlineParser::argVector{"a", "b"}), theWords);

	qvAssertionCapture theAssertions;
	// An option without a leading dash breaks a check, but the search still runs and finds the
	// word "a".
	EXPECT_TRUE(xwCmdlineParser::extractOption("a", theWords));
	EXPECT_TRUE(theAssertions.saw("inOption && *inOption == '-'"));
}

TEST(CmdlineParserTest, ServerNameOrAddress)
{
	// Names get a closing dot, placed in front of a port: "ns1:5353" becomes "ns1.:5353".
	// Addresses stay as they are, so the colons of "2001:db8::1" must not be taken for a port, and
	// "1.0.0.10.in-addr.arpa" must count as a name despite its leading numbers.
	struct
	{
		const char* text;
		const char* expected;
	} const kCases[] = {
	    {"ns1", "ns1."},
	    {"ns1.", "ns1."},
	    {"ns1.example.com", "ns1.example.com."},
	    {"ns1:5353", "ns1.:5353"},
	    {"ns1.:5353", "ns1.:5353"},
	    {"10.0.0.1", "10.0.0.1"},
	    {"10.0.0.1:53", "10.0.0.1:53"},
	    {"::1", "::1"},
	    {"2001:db8::1", "2001:db8::1"},
	    {"[2001:db8::1]:53", "[2001:db8::1]:53"},
	    {"1.0.0.10.in-addr.arpa", "1.0.0.10.in-addr.arpa."},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(theCase.expected, xwCmdlineParser::argAsServerNameOrIP(theCase.text)) << theCase.text;
	EXPECT_EQ(kMissing, errorOf([] { xwCmdlineParser::argAsServerNameOrIP(""); }));
}

TEST(CmdlineParserTest, AddressesSubnetsAndDates)
{
	// Both families, the IPv4 addresses held IPv4-mapped; the two error texts.
	const struct
	{
		const char* itsText;
		const char* itsAddress;
		// Null marks a legal address. Rows with an error leave out itsIPv4, which is then false
		// and is not read.
		const char* itsError;
		bool itsIPv4;
	} kAddressCases[] = {
	    {"10.0.0.1", "10.0.0.1", nullptr, true},
	    {"::ffff:10.0.0.1", "10.0.0.1", nullptr, true},
	    {"2001:db8::a00:1", "2001:db8::a00:1", nullptr, false},
	    {"2001:DB8:0:0:0:0:0:1", "2001:db8::1", nullptr, false},
	    {"::1", "::1", nullptr, false},
	    {"fe80::1", "fe80::1", nullptr, false},
	    {"", nullptr, kMissing},
	    {"bogus", nullptr, "\"bogus\" is not a legal IP address."},
	    {"0.0.0.0", nullptr, "\"0.0.0.0\" is not a legal IP address."},
	    {"::", nullptr, "\"::\" is not a legal IP address."},
	    {"10.0.0.256", nullptr, "\"10.0.0.256\" is not a legal IP address."},
	    {"10.0.0", nullptr, "\"10.0.0\" is not a legal IP address."},
	    {"2001:db8::1::2", nullptr, "\"2001:db8::1::2\" is not a legal IP address."},
	    {"2001:db8:0:0:0:0:0:0:1", nullptr, "\"2001:db8:0:0:0:0:0:0:1\" is not a legal IP address."},
	    {"2001:db8::g", nullptr, "\"2001:db8::g\" is not a legal IP address."},
	    {"10.0.0.1/24", nullptr, "\"10.0.0.1/24\" is not a legal IP address."},
	    {"[::1]", nullptr, "\"[::1]\" is not a legal IP address."},
	};
	for (const auto& theCase : kAddressCases)
	{
		if (theCase.itsError)
		{
			EXPECT_EQ(theCase.itsError, errorOf([&] { xwCmdlineParser::argAsIP(theCase.itsText); })) << theCase.itsText;
			// For illegal text both converters must give the same message, so one expected text
			// serves both.
			EXPECT_EQ(theCase.itsError, errorOf([&] { xwCmdlineParser::argAsIPv4(theCase.itsText); }))
			    << theCase.itsText;
			continue;
		}
		// The IPv4 form of a scope's addresses: an IPv6 address, legal elsewhere, is refused.
		if (theCase.itsIPv4)
			EXPECT_EQ(theCase.itsAddress, xwCmdlineParser::argAsIPv4(theCase.itsText).dottedFormat()) << theCase.itsText;
		else
			EXPECT_EQ("\"" + std::string(theCase.itsText) + "\" is not a legal IP address.",
			          errorOf([&] { xwCmdlineParser::argAsIPv4(theCase.itsText); }))
			    << theCase.itsText;
		// An exception for a legal address is reported with its text, and the loop goes on to the
		// remaining rows.
		try
		{
			const qvIPv6 theAddress = xwCmdlineParser::argAsIP(theCase.itsText);
			EXPECT_EQ(theAddress.dottedFormat(true), theCase.itsAddress) << theCase.itsText;
			EXPECT_EQ(theAddress.isIPv4(), theCase.itsIPv4) << theCase.itsText;
		}
		catch (const qvException& theError)
		{
			ADD_FAILURE() << theCase.itsText << ": " << theError.what();
		}
	}

	qvIPv6 theFirst;
	un16 theLength = 0;
	xwCmdlineParser::argAsSubnet("10.1.0.0/16", theFirst, theLength, true);
	EXPECT_EQ("10.1.0.0", theFirst.dottedFormat());
	// The length counts in the 128 bits of the IPv4-mapped form: 96 + 16 = 112.
	EXPECT_EQ(112, theLength);
	xwCmdlineParser::argAsSubnet("10.0.0.1-10.0.0.5", theFirst, theLength, true);
	EXPECT_EQ("10.0.0.1", theFirst.dottedFormat());
	// A range written as first and last address gives 129, one more than the longest prefix length
	// of 128, and theFirst receives the start of the range.
	EXPECT_EQ(129, theLength);
	xwCmdlineParser::argAsSubnet("2001:db8::/32", theFirst, theLength, false);
	EXPECT_EQ("2001:db8::0", theFirst.dottedFormat());
	// An IPv6 prefix keeps its own length, without the 96 that an IPv4 one gains.
	EXPECT_EQ(32, theLength);
	// The template has no full stop; the message adds one when it is built.
	for (const auto& [theText, theIPv4Only] : {std::pair<const char*, bool>{"2001:db8::/32", true}, {"nonsense", false}})
		try
		{
			xwCmdlineParser::argAsSubnet(theText, theFirst, theLength, theIPv4Only);
			// Reached only when the call returned without an exception. The first text is a valid
			// IPv6 subnet that is refused because only IPv4 is allowed; the second is no subnet at
			// all.
			ADD_FAILURE() << theText;
		}
		catch (const qvException& inError)
		{
			EXPECT_EQ(2049, inError.code());
			// is() compares with the template, placeholder included, while what() gives the text
			// with the placeholder filled in.
			EXPECT_TRUE(inError.is("\"$r\" is not a legal subnet")) << inError.what();
			EXPECT_EQ("\"" + std::string(theText) + "\" is not a legal subnet.", inError.what());
		}

	const qvDateTime theDate = xwCmdlineParser::argAsDate("2024-03-05", qvDate::format_ymd);
	// The constructor takes day, month and year in that order. Comparing seconds also requires the
	// parsed date to stand at midnight.
	EXPECT_EQ(qvDateTime(5, 3, 2024, 0, 0, 0).getTimeAsSecSince1970(), theDate.getTimeAsSecSince1970());
	EXPECT_EQ("Incorrect argument for a command.",
	          errorOf([] { xwCmdlineParser::argAsDate("next tuesday", qvDate::format_ymd); }));
	EXPECT_EQ("Incorrect argument for a command.", errorOf([] { xwCmdlineParser::argAsDate("", qvDate::format_ymd); }));
}

TEST(CmdlineParserTest, MACAddresses)
{
	// The normal form whatever the separators and case, or the refusal naming the text.
	const struct
	{
		const char* itsText;
		// Null marks a text that must be refused. Accepted ones come back in upper case with
		// colons, so "aa:bb:cc:dd:ee:ff" gives "AA:BB:CC:DD:EE:FF".
		const char* itsMAC;
	} kCases[] = {
	    {"00:11:22:33:44:55", "00:11:22:33:44:55"},
	    {"00-11-22-33-44-55", "00:11:22:33:44:55"},
	    {"0011.2233.4455", "00:11:22:33:44:55"},
	    {"001122334455", "00:11:22:33:44:55"},
	    {"aa:bb:cc:dd:ee:ff", "AA:BB:CC:DD:EE:FF"},
	    {"00:11:22:33:44", nullptr},
	    {"00:11:22:33:44:55:66", nullptr},
	    {"00:11:22:33:44:5g", nullptr},
	    {"bogus", nullptr},
	    {"", nullptr},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsText);
		if (theCase.itsMAC)
			EXPECT_EQ(theCase.itsMAC, xwCmdlineParser::argAsMAC(theCase.itsText));
		else
			EXPECT_EQ("\"" + std::string(theCase.itsText) + "\" is not a legal MAC address.",
			          errorOf([&] { xwCmdlineParser::argAsMAC(theCase.itsText); }));
	}
}

TEST(CmdlineParserTest, DHCPServerByAddressOrName)
{
	// The lookup goes through the servers in the global gConfig, so the test puts a single one
	// there, with id 5, a name and an address, and clears the list at the end.
	gConfig.itsDHCPServers = {xwDHCPServer(5, "dhcp1.example.", "", qvIPv6("10.9.0.1"), qvIPv6(),
	                                       voskDHCPServerType_isc, voskDHCPServerSubType_unknown, serverState_usable5, "",
	                                       true, false, false, false, false, false, false, false, false, "")};
	xwDHCPServer theServer;
	// The typed name differs in case and lacks the closing dot, yet it finds the server. The
	// return value is the server's id, and the server itself is copied out through the pointer.
	EXPECT_EQ(5u, xwCmdlineParser::argAsDHCPServer("DHCP1.example", &theServer));
	EXPECT_EQ("dhcp1.example.", theServer.getName());
	// The pointer may be null when only the id is wanted.
	EXPECT_EQ(5u, xwCmdlineParser::argAsDHCPServer("10.9.0.1", nullptr));
	// The message shows the completed name with its closing dot; the address in the next check is
	// shown without one.
	EXPECT_EQ("You are not connected to the server \"other.\".",
	          errorOf([] { xwCmdlineParser::argAsDHCPServer("other", nullptr); }));
	EXPECT_EQ("You are not connected to the server \"10.9.0.2\".",
	          errorOf([] { xwCmdlineParser::argAsDHCPServer("10.9.0.2", nullptr); }));
	EXPECT_EQ(kMissing, errorOf([] { xwCmdlineParser::argAsDHCPServer("", nullptr); }));
	gConfig.itsDHCPServers.clear();
}

TEST(CmdlineParserTest, NextWordAndLeftAlignedColumns)
{
	std::istringstream theWords("  \"file name.scr\"\tcont  last");
	EXPECT_EQ("file name.scr", xwApplicationSkin::getNextWord(theWords));
	EXPECT_EQ("cont", xwApplicationSkin::getNextWord(theWords));
	EXPECT_EQ("last", xwApplicationSkin::getNextWord(theWords));
	// The end of the line gives an empty word and no exception, so a caller can read until it gets
	// one.
	EXPECT_EQ("", xwApplicationSkin::getNextWord(theWords));
	// '=' is an ordinary character here.
	std::istringstream theEquals("a=b c");
	EXPECT_EQ("a=b", xwApplicationSkin::getNextWord(theEquals));
	std::istringstream theOpen("\"no end");
	// An open quote gives the same message as the parser but another code, so the default of
	// errorOf is overridden.
	EXPECT_EQ(kMissing, errorOf([&] { xwApplicationSkin::getNextWord(theOpen); }, 1793));

	// A text shorter than the width is filled with blanks up to it. Otherwise it is written whole
	// with one blank added, or, when truncate is set, cut to width - 1 characters plus a blank. At
	// width 20 the 20-character text thus becomes 21 characters uncut, or 19 and a blank when cut.
	// "Lab\xC3\xB6r" is 6 bytes but 5 characters, so width 7 adds two blanks.
	struct
	{
		const char* text;
		int width;
		bool truncate;
		const char* expected;
	} const kColumns[] = {
	    {"abc", 5, false, "abc  "},
	    {"abc", 5, true, "abc  "},
	    {"twenty-five characters...", 20, false, "twenty-five characters... "},
	    // A cut text keeps the blank that ends its column.
	    {"twenty-five characters...", 20, true, "twenty-five charact "},
	    {"exactly-twenty-chars", 20, false, "exactly-twenty-chars "},
	    {"exactly-twenty-chars", 20, true, "exactly-twenty-char "},
	    {"nineteen-characters", 20, true, "nineteen-characters "},
	    {"", 3, false, "   "},
	    {"x", 0, false, "x "},
	    // Widths count characters, not the bytes of their UTF-8 form; a cut falls between characters.
	    {"Lab\xC3\xB6r", 7, false, "Lab\xC3\xB6r  "},
	    {"dhcp-\xC3\xBC.example.com.", 22, false, "dhcp-\xC3\xBC.example.com.   "},
	    {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", 4, true, "\xC3\xBC\xC3\xBC\xC3\xBC "},
	    {"a\xE2\x82\xAC\xE2\x82\xAC", 3, true, "a\xE2\x82\xAC "},
	    {"\xE2\x82\xAC", 1, false, "\xE2\x82\xAC "},
	};
	for (const auto& theColumn : kColumns)
	{
		// A new stream for each row keeps the output of earlier rows out of the comparison.
		std::ostringstream theOut;
		xwApplicationSkin::leftAlignString(theOut, theColumn.text, theColumn.width, theColumn.truncate);
		EXPECT_EQ(theColumn.expected, theOut.str()) << theColumn.text << " " << theColumn.width;
	}
}
