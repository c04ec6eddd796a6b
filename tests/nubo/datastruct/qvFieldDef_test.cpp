/*
 * Covers field definitions, field values and the helpers that look them up or rewrite them. A
 * definition is set up for one type, then validates texts by throwing a coded exception on
 * refusal, and the local helper turns that into a string that can be compared. Definitions and
 * values are also written to a network buffer, compared byte by byte and read back. The last tests
 * work on lists, where an ID such as "x.1" names an array element and "s.on" a struct member.
 * Broken internal conditions are observed with an assertion capture that has to exist before the
 * call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "datastruct/qvFieldUtil.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "support/qvAssertionCapture.h"

namespace
{
// "" when the value passes, otherwise the built text of the refusal (with its code in front).
std::string check(const qvFieldDef& inDef, const std::string& inValue, bool inCheckMandatory = true)
{
	// Just qvException is turned into text. Any other exception leaves the helper and fails the
	// calling test.
	try
	{
		inDef.validate(inValue, inCheckMandatory);
		return "";
	}
	catch (const qvException& theError)
	{
		return std::to_string(theError.code()) + " " + theError.what();
	}
}

// Builds a field that is not mandatory and has no default, so the bounds alone decide the outcome.
qvFieldDef intField(int64 inMin, int64 inMax)
{
	qvFieldDef theDef;
	theDef.setupAsInt("count", "Count", "", "", false, false, inMin, inMax);
	return theDef;
}
}

TEST(qvFieldDef, IntegerBounds)
{
	const qvFieldDef theDef = intField(1, 10);
	EXPECT_EQ(check(theDef, "5"), "");
	EXPECT_EQ(check(theDef, "1"), "");
	EXPECT_EQ(check(theDef, "10"), "");
	EXPECT_EQ(check(theDef, "11"), "2049 Value for \"Count\" should be between 1 and 10.");
	EXPECT_EQ(check(theDef, "0"), "2049 Value for \"Count\" should be between 1 and 10.");
	EXPECT_EQ(check(theDef, "many"), "2049 Value for \"Count\" is not a valid number.");
	// With a minimum of 1 a minus sign already makes the text no number, so the message differs
	// from the one for "0". With a minimum of -5 the sign is read and "-6" fails on the bounds
	// instead.
	EXPECT_EQ(check(theDef, "-3"), "2049 Value for \"Count\" is not a valid number.");
	const qvFieldDef theSigned = intField(-5, 5);
	EXPECT_EQ(check(theSigned, "-3"), "");
	EXPECT_EQ(check(theSigned, "-6"), "2049 Value for \"Count\" should be between -5 and 5.");
	// 4294967296 is one above the 32-bit maximum used as the upper bound. It is reported as no
	// number, not as out of bounds.
	EXPECT_EQ(check(intField(0, 4294967295LL), "4294967296"), "2049 Value for \"Count\" is not a valid number.");
}

TEST(qvFieldDef, ValueChecksByType)
{
	qvFieldDef theFlag;
	theFlag.setupAsFlag("f", "Flag", "", "", false, false);
	qvFieldDef theText;
	const std::list<std::string> kPicklist = {"a", "b"};
	// The picklist is passed by pointer and may be left out, as the host field below does.
	theText.setupAsStr("t", "Text", "", "", false, false, false, false, &kPicklist);
	qvFieldDef theRadio;
	theRadio.setupAsRadio("r", "Radio", kPicklist, "", "a", false);
	qvFieldDef theFQDN;
	theFQDN.setupAsStr("h", "Host", "", "", false, false, false, true);
	qvFieldDef theFree;
	// Same text setup as the host field but without the domain name check, so "bad name" passes
	// here and fails there.
	theFree.setupAsStr("x", "\"Free\"", "", "", false, false, false, false);
	qvFieldDef theIP;
	theIP.setupAsIP("ip", "Address", "", "", false, false);
	qvFieldDef theIPDomain;
	theIPDomain.setupAsIPDomain("ipd", "Server", "", "", false, false);
	qvFieldDef theHex;
	theHex.setupAsHexStr("hex", "Hex", "", "", false, false);
	qvFieldDef theTyped[4];
	const char* const kTypedLabels[] = {"V4", "V6", "Mask", "Net"};
	const un32 kTypes[] = {qvFieldDef::type_ipv4, qvFieldDef::type_ipv6, qvFieldDef::type_subnetMask,
	                       qvFieldDef::type_subnet};
	// These four types are given with setType after a setup call, because the setup sets a type of
	// its own. The label stays, and the later type decides the check.
	for (int i = 0; i < 4; ++i)
	{
		theTyped[i].setupAsHexStr("id", kTypedLabels[i], "", "", false, false);
		theTyped[i].setType(kTypes[i]);
	}
	const qvFieldDef& theV4 = theTyped[0];
	const qvFieldDef& theV6 = theTyped[1];
	const qvFieldDef& theMask = theTyped[2];
	const qvFieldDef& theSubnet = theTyped[3];

	struct Case
	{
		// A reference, so the definitions above have to outlive the table.
		const qvFieldDef& itsDef;
		const char* itsValue;
		const char* itsResult;
	};
	const Case kCases[] = {
	    {theFlag, "Yes", ""},
	    {theFlag, "OFF", ""},
	    {theFlag, "1", ""},
	    {theFlag, "tRuE", ""},
	    {theFlag, "y", ""},
	    {theFlag, "2", "2049 Value for \"Flag\" is not a valid boolean flag."},
	    {theText, "a", ""},
	    {theText, "A", "2049 Value \"A\" is not valid for \"Text\"."},
	    {theRadio, "b", ""},
	    {theRadio, "A", "2049 Value \"A\" is not valid for \"Radio\"."},
	    {theFQDN, "host.example.com", ""},
	    {theFQDN, "bad name", "2049 Value for \"Host\" is not a valid fully qualified domain name."},
	    {theFree, "bad name", ""},
	    {theIP, "192.0.2.1", ""},
	    {theIP, "2001:db8::1", ""},
	    {theIP, "0.0.0.0", "2049 Value for \"Address\" is not a valid IP address."},
	    {theIP, "1.0.0.127.in-addr.arpa", "2049 Value for \"Address\" is not a valid IP address."},
	    {theIP, "host", "2049 Value for \"Address\" is not a valid IP address."},
	    {theIPDomain, "192.0.2.1", ""},
	    {theIPDomain, "ns1.example.com", ""},
	    {theIPDomain, "a b", "2049 Value for \"Server\" is neither a valid IP address nor a legal domain name."},
	    {theHex, "zz not hex", ""},
	    {theV4, "10.1.2.3", ""},
	    {theV4, "2001:db8::1", "2049 Value for \"V4\" is not a valid IPv4 address."},
	    {theV6, "2001:db8::1", ""},
	    {theV6, "10.1.2.3", "2049 Value for \"V6\" is not a valid IPv6 address."},
	    {theMask, "255.255.255.0", ""},
	    {theMask, "255.255.255.255", ""},
	    {theMask, "255.0.255.0", "2049 Value for \"Mask\" is not a valid subnet mask."},
	    {theMask, "0.0.0.0", "2049 Value for \"Mask\" is not a valid subnet mask."},
	    {theSubnet, "10.0.0.0/8", ""},
	    {theSubnet, "10.0.0.1/8", "2049 \"10.0.0.1/8\" is not a legal subnet for \"Net\"."},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(check(theCase.itsDef, theCase.itsValue), theCase.itsResult)
		    << theCase.itsDef.getLabel() << " " << theCase.itsValue;
	// A label already quoted at both ends is not quoted again.
	qvFieldDef theQuoted = theIP;
	theQuoted.setLabel("\"Quoted\"");
	EXPECT_EQ(check(theQuoted, "x"), "2049 Value for \"Quoted\" is not a valid IP address.");
}

TEST(qvFieldDef, MandatoryStructArrayAndUnknownTypes)
{
	qvFieldDef theDef;
	theDef.setupAsIP("ip", "Address", "", "", false, true);
	// An empty value is refused only when the field is mandatory and the caller asks for that
	// check. With the check off it passes, although "" is no IP address.
	EXPECT_EQ(check(theDef, "", false), "");
	EXPECT_EQ(check(theDef, "", true), "2049 \"Address\" is mandatory.");

	// Array elements are checked by their element type.
	theDef.setType(qvFieldDef::type_ip | qvFieldDef::type_array);
	EXPECT_EQ(check(theDef, "10.0.0.1"), "");
	EXPECT_NE(check(theDef, "x"), "");

	// Records assertions from here on, so the calls below can go on and their results can be
	// examined too.
	qvAssertionCapture theCapture;
	theDef.setType(qvFieldDef::type_struct);
	// A struct has no text of its own to check: the assertion is noted and the value passes.
	EXPECT_EQ(check(theDef, "anything"), "");
	EXPECT_TRUE(theCapture.saw("!isStruct()"));

	// 0x4000 is 16384 in decimal, the number expected in the message. The code is 261 instead of
	// 2049, which sets a faulty definition apart from a faulty value.
	theDef.setType(0x4000);
	const std::string theResult = check(theDef, "x");
	// The space is part of the comparison, so a longer code starting with 261 would not match.
	EXPECT_EQ(theResult.substr(0, 4), "261 ");
	EXPECT_NE(theResult.find("Unknown field type: \"16384\"."), std::string::npos) << theResult;

	qvFieldDef theRadio;
	theRadio.setupAsRadio("r", "R", {}, "", "", false);
	// Forgets the struct assertion, so the next match can come only from the radio check.
	theCapture.reset();
	// With no choices to match, a radio value is refused as well as asserted on.
	EXPECT_NE(check(theRadio, "a"), "");
	EXPECT_TRUE(theCapture.saw("!itsPicklist.empty()"));
}

TEST(qvFieldDef, SetupAndGuards)
{
	qvFieldDef theDef;
	const std::list<std::string> kPicklist = {"x"};
	// Turns on all four flags and fills the picklist, so that the next setup on the same object
	// shows what it resets and what it leaves.
	theDef.setupAsStr("s", "S", "aux", "d", true, true, true, true, &kPicklist);
	EXPECT_EQ(theDef.getType(), 1u);
	EXPECT_TRUE(theDef.getTextOption());
	EXPECT_TRUE(theDef.requiresFQDN());
	EXPECT_EQ(theDef.getPicklist(), kPicklist);

	theDef.setupAsInt("i", "I", "", "3", false, false, -1, 7);
	EXPECT_FALSE(theDef.getTextOption());
	EXPECT_TRUE(theDef.requiresFQDN()); // left as it was
	EXPECT_TRUE(theDef.getPicklist().empty());
	EXPECT_EQ(theDef.getMin(), -1);
	EXPECT_EQ(theDef.getMax(), 7);

	// This setup has no mandatory argument, so the flag keeps its earlier value. Trying it with
	// false and then with true shows that it is kept and not set to a fixed value.
	theDef.setupAsRadio("r", "R", {"p", "q"}, "", "p", false);
	EXPECT_EQ(theDef.getType(), 64u);
	EXPECT_FALSE(theDef.isMandatory()); // kept from setupAsInt
	theDef.setMandatory(true);
	theDef.setupAsRadio("r", "R", {"p"}, "", "p", false);
	EXPECT_TRUE(theDef.isMandatory());

	// The object was mandatory just before, so this setup clears the flag itself. It also turns
	// the auxiliary flag on without being asked.
	theDef.setupAsLabel("l", "Heading");
	EXPECT_EQ(theDef.getType(), 0x8000u);
	EXPECT_TRUE(theDef.getAuxFlag());
	EXPECT_FALSE(theDef.isMandatory());

	// The guards: picklists only for text and radio, bounds only for integers.
	auto theGuard = [](auto inCall) {
		// Returns the error text, or "" when the call went through. The code is checked here, so
		// callers look at the text alone.
		try
		{
			inCall();
			return std::string();
		}
		catch (const qvException& theError)
		{
			EXPECT_EQ(theError.code(), 261);
			return std::string(theError.what());
		}
	};
	qvFieldDef theFlag;
	theFlag.setupAsFlag("f", "F", "", "0", false, false);
	EXPECT_NE(theGuard([&] { theFlag.setPicklist("a,b", ','); }).find("Field type mismatch"), std::string::npos);
	EXPECT_NE(theGuard([&] { theFlag.setMin(3); }).find("Field type mismatch"), std::string::npos);
	EXPECT_NE(theGuard([&] { theFlag.setTextOption(true); }).find("Field type mismatch"), std::string::npos);
	// A default value is allowed for a flag, so the guards do not block every setter.
	EXPECT_EQ(theGuard([&] { theFlag.setDefaultValue("1"); }), "");
	qvFieldDef theBareArray;
	// An array bit without an element type is not usable: even setting a label throws.
	theBareArray.setType(qvFieldDef::type_array);
	EXPECT_NE(theGuard([&] { theBareArray.setLabel("x"); }), "");

	qvFieldDef theText;
	theText.setupAsStr("t", "T", "", "", false, false, false, false);
	// Two separators in a row give an empty entry, which is kept: three entries, not two.
	theText.setPicklist("a,,b", ',');
	EXPECT_EQ(theText.getPicklist(), (std::list<std::string>{"a", "", "b"}));
}

TEST(qvFieldDef, WireForms)
{
	qvFieldDef theDef;
	// The upper bound is 2^32 and the lower one negative, so both need the full signed 64 bits on
	// the wire.
	theDef.setupAsInt("n", "N", "aux1", "5", true, false, -2, 0x100000000LL);
	theDef.setArrayMin(1);
	theDef.setArrayMax(3);
	theDef.setAuxText2("aux2");
	theDef.setCloudTags({{7, "tag"}});

	// The 16 given here is less than the 52 bytes this one definition takes.
	qvDynamicNetWriter theWriter(16);
	theWriter << theDef;
	// Numbers go out with the high byte first and texts end in a zero byte. Type 16 takes four
	// bytes, then come ID, label and auxiliary text, one byte each for the auxiliary and mandatory
	// flags, and the default "5".
	std::vector<un8> theExpected = {0, 0, 0, 16, 'n', 0, 'N', 0, 'a', 'u', 'x', '1', 0, 1, 0, '5', 0};
	// The bounds follow in eight bytes each, -2 as FF FF FF FF FF FF FF FE, and then the array
	// limits 1 and 3 in four bytes each.
	const std::vector<un8> kRest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 1, 0, 0, 0, 0,
	                                0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 'a', 'u', 'x', '2', 0, 0, 0, 0, 0};
	theExpected.insert(theExpected.end(), kRest.begin(), kRest.end());
	EXPECT_EQ(std::vector<un8>(theWriter.getBuffer(), theWriter.getBuffer() + theWriter.count()), theExpected);

	qvFieldDef theRadio;
	theRadio.setupAsRadio("r", "R", {"p", ""}, "", "p", false);
	theWriter << theRadio;
	qvFieldValue theValue("opt.1", "on", true);
	theWriter << theValue;

	// Made after the last write, so count() covers all three records. They have to be read in the
	// order they were written.
	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	qvFieldDef theRead;
	theReader >> theRead;
	theDef.setCloudTags({}); // cloud tags do not travel
	EXPECT_EQ(theRead, theDef);
	// theRead still holds the integer definition, so reading has to replace its contents. The
	// empty last picklist entry has to survive as well.
	theReader >> theRead;
	EXPECT_EQ(theRead.getPicklist(), (std::list<std::string>{"p", ""}));
	EXPECT_EQ(theRead, theRadio);
	qvFieldValue theReadValue;
	theReader >> theReadValue;
	EXPECT_EQ(theReadValue, theValue);
	// Nothing may be left over: a record that reads too little would otherwise go unnoticed at the
	// end.
	EXPECT_EQ(theReader.count(), theReader.size());

	// A value is its ID, its text and one flag byte. It was written last, so its 10 bytes are the
	// tail of the buffer.
	const std::vector<un8> kValueBytes = {'o', 'p', 't', '.', '1', 0, 'o', 'n', 0, 1};
	EXPECT_EQ(std::vector<un8>(theWriter.getBuffer() + theWriter.count() - kValueBytes.size(),
	                           theWriter.getBuffer() + theWriter.count()),
	          kValueBytes);

	// Cuts the 52-byte record at every length from 0 to 51. Even with just the last byte gone the
	// read has to throw.
	for (un32 theCut = 0; theCut < theExpected.size(); ++theCut)
	{
		qvNetReader theShort(theExpected.data(), theCut);
		EXPECT_THROW(theShort >> theRead, std::out_of_range) << theCut;
	}
}

TEST(qvFieldUtil, LookupsAndWords)
{
	// Value IDs are matched with their case, so "b" does not find "B". Of the two "a" entries the
	// first one wins.
	qvFieldValueList theValues = {{"a", "1"}, {"B", "2"}, {"a", "3"}};
	EXPECT_EQ(qvFieldUtil::getFieldValueIter(theValues, "a")->getValue(), "1");
	EXPECT_EQ(qvFieldUtil::getFieldValueIter(theValues, "b"), theValues.end());
	// A failed lookup leaves the output alone, so a caller can put a fallback in it beforehand.
	std::string theText = "untouched";
	EXPECT_FALSE(qvFieldUtil::getFieldValue(theValues, "c", theText));
	EXPECT_EQ(theText, "untouched");
	EXPECT_TRUE(qvFieldUtil::getFieldValue(theValues, "B", theText));
	EXPECT_EQ(theText, "2");
	EXPECT_EQ(qvFieldUtil::getFieldValueDef(theValues, "c", "fallback"), "fallback");

	qvFieldDefList theDefs(2);
	theDefs.front().setID("Name");
	theDefs.back().setID("other");
	// Definition IDs, unlike value IDs in the lookups above, are matched without regard to case.
	// The whole ID has to match, so "nam" finds nothing.
	EXPECT_EQ(qvFieldUtil::getFieldDefIter(theDefs, "NAME"), theDefs.begin());
	EXPECT_EQ(qvFieldUtil::getFieldDefIter(theDefs, "nam"), theDefs.end());

	// A dot followed by digits is an element number and is cut off. Without digits after the dot,
	// or without a dot, the ID stays whole.
	EXPECT_EQ(qvFieldUtil::getRealFieldID("x.12"), "x");
	EXPECT_EQ(qvFieldUtil::getRealFieldID("opt.3"), "opt");
	EXPECT_EQ(qvFieldUtil::getRealFieldID("x."), "x.");
	EXPECT_EQ(qvFieldUtil::getRealFieldID("12"), "12");
	EXPECT_EQ(qvFieldUtil::getRealFieldID("a.b"), "a.b");

	// Starts as the opposite of the first expected answer, so the first word has to set it.
	bool theValue = false;
	for (const char* theWord : {"on", "TRUE", "Yes", "1", "y", "T"})
	{
		EXPECT_TRUE(qvFieldUtil::asBoolean(theWord, theValue)) << theWord;
		EXPECT_TRUE(theValue) << theWord;
	}
	for (const char* theWord : {"OFF", "false", "nO", "0", "N", "f"})
	{
		EXPECT_TRUE(qvFieldUtil::asBoolean(theWord, theValue)) << theWord;
		EXPECT_FALSE(theValue) << theWord;
	}
	// Whole words count: a beginning such as "ye" or an addition such as "yes!" is refused, and so
	// are numbers other than 0 and 1.
	for (const char* theWord : {"2", "", "ye", "yes!", "o", "10", "tr"})
		EXPECT_FALSE(qvFieldUtil::isBoolean(theWord)) << theWord;
}

TEST(qvFieldUtil, FixFieldArray)
{
	qvFieldDefList theDefs(2);
	theDefs.front().setupAsStr("x", "X", "", "", false, false, false, false);
	theDefs.front().setType(qvFieldDef::type_str | qvFieldDef::type_array);
	theDefs.back().setupAsStr("y", "Y", "", "", false, false, false, false);
	// Same kind of comma text three times: x is defined as an array, y as plain text, and z has no
	// definition. Only x is split.
	qvFieldValueList theValues = {{"x", "a, b ,c", true}, {"y", "p,q", true}, {"z", "1,2", true}};
	qvFieldUtil::fixFieldArray(theValues, theDefs);
	// The entry x stays in front with its text emptied. Its parts follow, numbered from 1 and
	// without the spaces around them: "a, b ,c" gives a, b and c.
	const qvFieldValueList kExpected = {{"x", "", true}, {"x.1", "a", true}, {"x.2", "b", true}, {"x.3", "c", true},
	                                    {"y", "p,q", true}, {"z", "1,2", true}};
	EXPECT_EQ(theValues, kExpected);

	// Two entries that stay as they are: one has its flag off, the other is flagged but has no
	// text to split.
	qvFieldValueList theUnflagged = {{"x", "a, b ,c", false}, {"x", "", true}};
	qvFieldUtil::fixFieldArray(theUnflagged, theDefs);
	EXPECT_EQ(theUnflagged, (qvFieldValueList{{"x", "a, b ,c", false}, {"x", "", true}}));
}

TEST(qvFieldUtil, ValueFromFields)
{
	// A struct is one definition followed by its members, whose IDs start with its own ID and a
	// dot. The plain field t after them shows where the struct ends.
	qvFieldDefList theDefs(5);
	auto theDef = theDefs.begin();
	theDef->setID("s");
	theDef->setType(qvFieldDef::type_struct);
	(++theDef)->setupAsFlag("s.on", "On", "", "0", false, false);
	(++theDef)->setupAsInt("s.n", "N", "", "1", false, false, 0, 9);
	(++theDef)->setupAsStr("s.list", "List", "", "", false, false, false, false);
	theDef->setType(qvFieldDef::type_str | qvFieldDef::type_array);
	(++theDef)->setupAsStr("t", "T", "", "d", false, false, false, false);

	std::string theText;
	// "S.ON" still counts for s.on, so case is ignored here. Its empty text comes out as "0", and
	// the list elements follow their parent entry.
	qvFieldValueList theValues = {{"S.ON", ""}, {"s.n", "1"}, {"s.list", ""}, {"s.list.1", "a"}, {"s.list.2", "b"}};
	EXPECT_TRUE(qvFieldUtil::getValueFromFields(theDefs.begin(), theDefs.end(), theValues.begin(), theValues.end(),
	                                            theText, ','));
	// Members are joined with spaces and list elements with the given separator. The first two
	// equal their defaults, so the list alone makes the result true.
	EXPECT_EQ(theText, "0 1 a,b");

	// Every member at its default: not changed.
	theText.clear();
	qvFieldValueList theDefaults = {{"s.on", "0"}, {"s.n", "1"}};
	EXPECT_FALSE(qvFieldUtil::getValueFromFields(theDefs.begin(), theDefs.end(), theDefaults.begin(),
	                                             theDefaults.end(), theText, ','));
	// The text is built even when the answer is false. The list has no values here and adds
	// nothing, not even a space.
	EXPECT_EQ(theText, "0 1");

	// An array definition collects its elements.
	const auto theList = std::next(theDefs.begin(), 3);
	theText.clear();
	EXPECT_TRUE(qvFieldUtil::getValueFromFields(theList, theDefs.end(), std::next(theValues.begin(), 2),
	                                            theValues.end(), theText, ';'));
	EXPECT_EQ(theText, "a;b");
	theText.clear();
	EXPECT_FALSE(qvFieldUtil::getValueFromFields(theList, theDefs.end(), theValues.end(), theValues.end(), theText,
	                                             ';'));

	// A plain definition gives its value when it differs from the default.
	const auto thePlain = std::prev(theDefs.end());
	// The value is taken from the position passed in: "d" equals the default and gives false,
	// while starting one entry later gives "e".
	qvFieldValueList thePlainValues = {{"t", "d"}, {"t", "e"}};
	theText = "kept";
	EXPECT_FALSE(qvFieldUtil::getValueFromFields(thePlain, theDefs.end(), thePlainValues.begin(),
	                                             thePlainValues.end(), theText, ','));
	// Unlike the struct case, an unchanged plain field does not touch the output.
	EXPECT_EQ(theText, "kept");
	EXPECT_TRUE(qvFieldUtil::getValueFromFields(thePlain, theDefs.end(), std::next(thePlainValues.begin()),
	                                            thePlainValues.end(), theText, ','));
	EXPECT_EQ(theText, "e");
}
