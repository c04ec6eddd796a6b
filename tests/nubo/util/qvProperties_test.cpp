/*
 * Checks an ordered set of string entries whose keys ignore case, together with the entity coder
 * that makes its values fit into quoted attributes. Writing encodes each value into an element of
 * the form <key value="..." />, and reading parses such elements and decodes them again. On top of
 * that come typed getters, sub-sets addressed by a "name:" prefix in the key, and a list form that
 * wraps each set in an element with the set's name. Most tests compare the complete entries, so
 * order and key spelling count as much as the values.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/qvAssertionCapture.h"
#include "util/qvEntityCoder.h"
#include "util/qvProperties.h"

namespace
{
// Walks the index until getItem returns false, which gives the entries in the set's current order
// and with the keys as stored.
std::vector<std::pair<std::string, std::string>> entries(const qvProperties& inSet)
{
	std::vector<std::pair<std::string, std::string>> theEntries;
	std::string theKey, theValue;
	for (unsigned theIndex = 0; inSet.getItem(theIndex, theKey, theValue); ++theIndex)
		theEntries.emplace_back(theKey, theValue);
	return theEntries;
}

// Uses EXPECT_TRUE because the fatal ASSERT forms can only stand in functions that return void.
std::string textOf(const qvProperties& inSet)
{
	std::string theText;
	EXPECT_TRUE(inSet.write(theText, true));
	return theText;
}
}

TEST(qvEntityCoder, EncodesEveryEscapedForm)
{
	struct Case
	{
		// A std::string and not a char pointer, since one case contains a zero byte that would end
		// a C string early.
		std::string itsText;
		// When set, a control byte such as 0x07 becomes '?'; line feed and tab are still written
		// as references.
		bool itsQuestionMarks;
		// When set, a tab stays raw; otherwise it becomes &#x09;. It also wins over the question
		// marks, as the case with both flags shows.
		bool itsKeepTab;
		const char* itsExpected;
	};
	// Encoding works byte by byte and knows no character set: the two bytes C3 A9 become two
	// references. Encoding is not idempotent either, since &amp; becomes &amp;amp; while a
	// complete hexadecimal reference passes through.
	const Case kCases[] = {
	    {"\"<>&'\\", false, true, "&quot;&lt;&gt;&amp;&apos;&#x5C;"},
	    {"a\nb", false, true, "a&#x0A;b"},
	    {"a\tb", false, true, "a\tb"},
	    {"a\tb\r", false, false, "a&#x09;b&#x0D;"},
	    {"\xe9", false, true, "&#xE9;"},
	    {"\x7f\xc3\xa9", false, false, "&#x7F;&#xC3;&#xA9;"},
	    {std::string("a\0b", 3), false, false, "a&#x00;b"},
	    {"\x07\n\t", true, false, "?&#x0A;&#x09;"},
	    {"\x07\t", true, true, "?\t"},
	    {"&#x41;", false, false, "&#x41;"},
	    {"x&#x4a1F;y", false, false, "x&#x4a1F;y"},
	    // Only complete hexadecimal references pass unchanged; everything else is encoded, so that
	    // no byte that needs encoding reaches the output raw.
	    {"&#x\"q;", false, false, "&amp;#x&quot;q;"},
	    {"&#x", false, false, "&amp;#x"},
	    {"&#x;", false, false, "&amp;#x;"},
	    {"&#65;", false, false, "&amp;#65;"},
	    {"&amp;", false, false, "&amp;amp;"},
	    {"plain text 123", false, false, "plain text 123"},
	    {"", false, false, ""},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(qvEntityCoder::encode(theCase.itsText, theCase.itsQuestionMarks, theCase.itsKeepTab),
		          theCase.itsExpected)
		    << theCase.itsText;
	// This overload appends to its output argument, so what the caller already has in the string
	// is kept.
	std::string theOut = "prefix:";
	qvEntityCoder::encode("<", theOut, false, false);
	EXPECT_EQ(theOut, "prefix:&lt;");
}

TEST(qvEntityCoder, DecodesReferencesAndKeepsEverythingElse)
{
	struct Case
	{
		const char* itsText;
		std::string itsExpected;
	};
	// Each reference yields at most one byte: &#x141; is 321, whose low byte 0x41 is 'A', and
	// digits beyond 64 bits do no harm. Unknown names, names in another case and incomplete
	// references are copied as they stand, and decoding goes on after them. The text is decoded
	// once only, so &amp;amp; ends as &amp;.
	const Case kCases[] = {
	    {"&quot;&lt;&gt;&amp;&apos;&#x5C;", "\"<>&'\\"},
	    {"&#x41;&#65;&#x0a;&#xE9;", "AA\n\xe9"},
	    {"&#x141;&#321;", "AA"},   // the low 8 bits
	    {"&#x100;&#0;x", "x"},     // a value whose low 8 bits are 0 produces nothing
	    {"&#x123456789ABCDEF41;", "A"},
	    {"&unknown; & &am", "&unknown; & &am"},
	    {"&#x;&#;&#x4G;&#4a;", "&#x;&#;&#x4G;&#4a;"},
	    {"&#x41", "&#x41"},
	    {"&#x41 &lt;", "&#x41 <"},
	    {"&#", "&#"},
	    {"&", "&"},
	    {"&AMP;", "&AMP;"},
	    {"a&amp;amp;b", "a&amp;b"},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(qvEntityCoder::decode(theCase.itsText), theCase.itsExpected) << theCase.itsText;
}

TEST(qvProperties, TextWithEveryEscapedFormRoundTripsByteForByte)
{
	// To come back byte for byte, this text has to be exactly what write produces: two upper-case
	// hex digits, a raw tab, one element per line. Other spellings, such as &#x0a;, can be read
	// but would be written differently.
	const std::string kText = "<Quotes value=\"&quot;&lt;&gt;&amp;&apos;&#x5C;\" />\n"
	                          "<Lines value=\"a&#x0A;b&#x0D;&#x0A;c\" />\n"
	                          "<Tab value=\"x\ty\" />\n"
	                          "<High value=\"caf&#xE9; &#xC3;&#xA9;\" />\n"
	                          "<Control value=\"&#x01;&#x1F;&#x7F;\" />\n"
	                          "<Empty value=\"\" />\n"
	                          "<Srv:Port value=\"4603\" />\n"
	                          "<a-b.c_d value=\"plain\" />\n";
	qvProperties theSet;
	ASSERT_TRUE(theSet.read(kText));
	EXPECT_EQ(theSet.getString("Quotes"), "\"<>&'\\");
	EXPECT_EQ(theSet.getString("Lines"), "a\nb\r\nc");
	EXPECT_EQ(theSet.getString("Tab"), "x\ty");
	EXPECT_EQ(theSet.getString("High"), "caf\xe9 \xc3\xa9");
	EXPECT_EQ(theSet.getString("Control"), "\x01\x1f\x7f");
	EXPECT_TRUE(theSet.find("Empty"));
	EXPECT_EQ(theSet.getString("srv:port"), "4603");
	EXPECT_EQ(textOf(theSet), kText);

	// And the other way: values of arbitrary bytes survive writing and reading.
	qvProperties theValues;
	// Starts at 1 because a zero byte does not survive: it is encoded as &#x00;, and decoding
	// drops a reference whose low byte is 0.
	std::string theAllBytes;
	for (int theByte = 1; theByte < 256; ++theByte)
		theAllBytes += static_cast<char>(theByte);
	theValues.putString("All", theAllBytes);
	theValues.putString("Reference", "&#x41;");
	theValues.putString("Partial", "&#x\"<x;&#x");
	const std::string theWritten = textOf(theValues);
	// The first line feed has to follow directly on the first "/>", which proves that the line
	// feed inside the value was encoded. The value cannot contain a raw "/>" itself, as '>' is
	// written as &gt;.
	EXPECT_EQ(theWritten.find('\n'), theWritten.find("/>") + 2) << "one line per entry";
	qvProperties theBack;
	ASSERT_TRUE(theBack.read(theWritten));
	EXPECT_EQ(theBack.getString("All"), theAllBytes);
	// An encoded reference in a value is kept as it is and is therefore read as its character.
	EXPECT_NE(theWritten.find("<Reference value=\"&#x41;\" />"), std::string::npos);
	EXPECT_EQ(theBack.getString("Reference"), "A");
	// Incomplete references do round-trip, unlike the complete one above: their '&' is encoded, so
	// decoding restores it.
	EXPECT_EQ(theBack.getString("Partial"), "&#x\"<x;&#x");
}

TEST(qvProperties, WritesOneElementPerEntryInInsertionOrder)
{
	qvProperties theSet;
	theSet.putString("LogLevel", "5");
	theSet.putString("a", "1");
	EXPECT_EQ(textOf(theSet), "<LogLevel value=\"5\" />\n<a value=\"1\" />\n");
	std::string theCompact;
	// Without the flag the elements follow each other with no line feed between or after them.
	ASSERT_TRUE(theSet.write(theCompact, false));
	EXPECT_EQ(theCompact, "<LogLevel value=\"5\" /><a value=\"1\" />");
	EXPECT_EQ(textOf(qvProperties()), "");
	std::ostringstream theBroken;
	// A stream that is already bad makes write return false, so callers can rely on the result to
	// notice failed output.
	theBroken.setstate(std::ios::badbit);
	EXPECT_FALSE(theSet.write(theBroken, true));
	std::string theKept = "kept";
	// A key with a blank is written as it is, and its line cannot be read back.
	qvProperties theOdd;
	theOdd.putString("two words", "x");
	ASSERT_TRUE(theOdd.write(theKept, true));
	// The old text "kept" is gone: writing to a string replaces its content, whereas the coder's
	// overload appends.
	EXPECT_EQ(theKept, "<two words value=\"x\" />\n");
	qvProperties theBack;
	EXPECT_FALSE(theBack.read(theKept));
}

TEST(qvProperties, ReadingStopsAtTheFirstMalformedEntry)
{
	struct Case
	{
		const char* itsText;
		// False means malformed input, not an empty set. Plain text or a closing element after an
		// entry just ends the reading with true.
		bool itsResult;
		// What the set holds afterwards, in the failing cases too: entries before the malformed
		// one stay, so a caller that wants all or nothing has to read into a separate set.
		std::vector<std::pair<std::string, std::string>> itsEntries;
	};
	// Blanks around the parts are free, but the word value is case-sensitive and its quotes are
	// required. Comments are skipped unless they are unclosed or contain a further "--". A
	// repeated key takes the later value under the first spelling, so A="x" followed by a="y"
	// leaves A with "y".
	const Case kCases[] = {
	    {"", true, {}},
	    {" \n\t ", true, {}},
	    {"<A value=\"1\" /> junk", true, {{"A", "1"}}},
	    {"<A value=1 />", false, {}},
	    {"<A value=\"1\" /><!-- note --><B value=\"2\" />", true, {{"A", "1"}, {"B", "2"}}},
	    {"<!-- a -- b --><A value=\"1\" />", false, {}},
	    {"<!-- never ends", false, {}},
	    {"<!x --><A value=\"1\" />", false, {}},
	    {"  <A   value  =  \"1\"   />\n<B value=\"2\"/>", true, {{"A", "1"}, {"B", "2"}}},
	    {"<A value=\"1\" /><B value=\"2\" <C value=\"3\" />", false, {{"A", "1"}}},
	    {"<A Value=\"1\" />", false, {}},
	    {"<A value=\"unterminated />", false, {}},
	    {"<A value=\"1\" ", false, {}},
	    {"<A value=\"line\nbreak\" />", true, {{"A", "line\nbreak"}}},
	    {"<A value=\"1\" /></list>", true, {{"A", "1"}}},
	    {"<A value=\"x\" /><a value=\"y\" />", true, {{"A", "y"}}},
	    {"<", true, {}},
	};
	for (const auto& theCase : kCases)
	{
		qvProperties theSet;
		EXPECT_EQ(theSet.read(theCase.itsText), theCase.itsResult) << theCase.itsText;
		EXPECT_EQ(entries(theSet), theCase.itsEntries) << theCase.itsText;
	}
	// Reading adds to what is there and stops before a closing element.
	qvProperties theSet;
	theSet.putString("Old", "1");
	std::istringstream theStream("<New value=\"2\" /></Server1>");
	ASSERT_TRUE(theSet.read(theStream));
	EXPECT_EQ(entries(theSet), (std::vector<std::pair<std::string, std::string>>{{"Old", "1"}, {"New", "2"}}));
	// The '<' of the closing element is still unread, so the caller can parse that element itself
	// from the same stream.
	EXPECT_EQ(theStream.get(), '<');
}

TEST(qvProperties, KeysIgnoreCaseAndKeepTheirFirstSpelling)
{
	qvProperties theSet;
	// The flag is cleared before each step, so that a true afterwards can only come from the call
	// under test.
	theSet.setModified(false);
	theSet.putString("Port", "1");
	EXPECT_TRUE(theSet.isModified());
	theSet.putString("Host", "h");
	theSet.setModified(false);
	// Changes the existing entry in place: the value becomes "2", while the spelling "Port" and
	// the position before Host stay.
	theSet.putString("PORT", "2");
	EXPECT_TRUE(theSet.isModified());
	EXPECT_EQ(entries(theSet), (std::vector<std::pair<std::string, std::string>>{{"Port", "2"}, {"Host", "h"}}));
	EXPECT_EQ(theSet.getString("port"), "2");
	theSet.setModified(false);
	// Storing the value that is already there leaves the flag alone, so it does not make the set
	// look changed.
	theSet.putString("port", "2");
	EXPECT_FALSE(theSet.isModified());

	EXPECT_TRUE(theSet.erase("HOST"));
	EXPECT_TRUE(theSet.isModified());
	EXPECT_FALSE(theSet.erase("Host"));
	EXPECT_EQ(theSet.count(), 1u);
	qvProperties theEmpty;
	EXPECT_FALSE(theEmpty.isModified());
	// Unlike putString with an equal value, clear marks the set as modified even if there was
	// nothing to remove.
	theEmpty.clear();
	EXPECT_TRUE(theEmpty.isModified());

	std::string theValue = "kept";
	EXPECT_FALSE(theSet.getString("missing", theValue));
	EXPECT_EQ(theValue, "kept");
	// Compares addresses: a missing key gives a reference to the shared constant, not to a
	// temporary that would be gone after the call.
	EXPECT_EQ(&theSet.getString("missing"), &kEmptyString);
	EXPECT_EQ(theSet.getStringDef("missing", "def"), "def");
	EXPECT_EQ(theSet.getStringDef("Port", "def"), "2");

	// Sorting puts the insertion order into key order.
	qvProperties theSorted;
	// The underscore shows how case is folded. '_' is 0x5F and comes after 'C' at 0x43 but before
	// 'a' at 0x61, so the expected order fits a comparison in upper case and would break with one
	// in lower case.
	for (const char* theKey : {"b", "C", "a", "_x"})
		theSorted.putString(theKey, "v");
	theSorted.sort();
	EXPECT_EQ(entries(theSorted), (std::vector<std::pair<std::string, std::string>>{
	                                  {"a", "v"}, {"b", "v"}, {"C", "v"}, {"_x", "v"}}));
	// The old element disappears, since keys replaces the content of the vector.
	std::vector<std::string> theKeys = {"junk"};
	theSorted.keys(theKeys);
	EXPECT_EQ(theKeys, (std::vector<std::string>{"a", "b", "C", "_x"}));
}

TEST(qvProperties, TypedGetters)
{
	qvProperties theSet("zero\t0\tbig\t99\tword\tx\tno\tno\ttwo\t2\tyes\tYes\ttrue\tTRUE\tneg\t-5\tmax16\t65535\tover16\t65536");
	// The last two arguments limit a number that was found: 0 is raised to 1 and 99 lowered to 10.
	// A value that is no number gives the default instead, and the default itself is not limited,
	// as the 50 for the missing key shows.
	EXPECT_EQ(theSet.getInt32Def("zero", 5, 1, 10), 1);
	EXPECT_EQ(theSet.getInt32Def("big", 5, 1, 10), 10);
	EXPECT_EQ(theSet.getInt32Def("word", 5, 1, 10), 5);
	EXPECT_EQ(theSet.getInt32Def("missing", 50, 1, 10), 50);
	EXPECT_EQ(theSet.getInt32Def("neg", 0, -10, 10), -5);
	int theInt = 7;
	EXPECT_FALSE(theSet.getInt32("word", theInt));
	EXPECT_EQ(theInt, 7);
	EXPECT_TRUE(theSet.getInt32("neg", theInt));
	EXPECT_EQ(theInt, -5);

	un32 theUn32 = 0;
	// A negative number is refused by the unsigned getters and not wrapped around to a large one;
	// the variant with a default then returns the default and not the lower limit.
	EXPECT_FALSE(theSet.getUn32("neg", theUn32));
	EXPECT_TRUE(theSet.getUn32("big", theUn32));
	EXPECT_EQ(theUn32, 99u);
	EXPECT_EQ(theSet.getUn32Def("big", 1, 0, 50), 50u);
	EXPECT_EQ(theSet.getUn32Def("neg", 1, 0, 50), 1u);
	un16 theUn16 = 0;
	EXPECT_TRUE(theSet.getUn16("max16", theUn16));
	EXPECT_EQ(theUn16, 65535);
	EXPECT_FALSE(theSet.getUn16("over16", theUn16));
	// Whether the number fits the type is decided before the limits apply: 65536 does not fit into
	// 16 bits and gives the default 3, while 99 fits and is lowered to the limit 10.
	EXPECT_EQ(theSet.getUn16Def("over16", 3, 0, 100), 3);
	EXPECT_EQ(theSet.getUn16Def("big", 3, 0, 10), 10);

	bool theFlag = false;
	EXPECT_TRUE(theSet.getYesNo("no", theFlag));
	EXPECT_FALSE(theFlag);
	EXPECT_TRUE(theSet.getYesNo("two", theFlag));
	EXPECT_TRUE(theFlag);
	// Reset before each positive case, so that a true left over from the previous one cannot hide
	// a failure.
	theFlag = false;
	EXPECT_TRUE(theSet.getYesNo("yes", theFlag));
	EXPECT_TRUE(theFlag);
	theFlag = false;
	EXPECT_TRUE(theSet.getYesNo("true", theFlag));
	EXPECT_TRUE(theFlag);
	// The return value only says that the key exists. Any text that does not count as yes, such as
	// "x", sets the flag to false.
	EXPECT_TRUE(theSet.getYesNo("word", theFlag));
	EXPECT_FALSE(theFlag);
	theFlag = true;
	EXPECT_FALSE(theSet.getYesNo("missing", theFlag));
	EXPECT_TRUE(theFlag);
	EXPECT_TRUE(theSet.getYesNoDef("missing", true));
	// For the same reason the default applies to a missing key only, not to a value that is not
	// understood.
	EXPECT_FALSE(theSet.getYesNoDef("word", true));

	// The bool getters expect a number, unlike the yes/no ones: "Yes" falls back to the default
	// whichever it is, 0 is false and -5 is true.
	EXPECT_TRUE(theSet.getBoolDef("yes", true));
	EXPECT_FALSE(theSet.getBoolDef("yes", false));
	EXPECT_FALSE(theSet.getBoolDef("zero", true));
	EXPECT_TRUE(theSet.getBoolDef("neg", false));
	EXPECT_FALSE(theSet.getBool("word", theFlag));

	qvProperties theLists("list\ta,b,,c\tone\tx");
	std::vector<std::string> theVector = {"old"};
	EXPECT_TRUE(theLists.getStringVector("list", theVector, ','));
	// The empty piece between two separators is kept, so positions in the list stay meaningful,
	// and the previous content is replaced.
	EXPECT_EQ(theVector, (std::vector<std::string>{"a", "b", "", "c"}));
	std::list<std::string> theList = {"old"};
	EXPECT_TRUE(theLists.getStringList("LIST", theList, ','));
	EXPECT_EQ(theList, (std::list<std::string>{"a", "b", "", "c"}));
	// With the key missing the output list is not cleared and still has its four elements.
	EXPECT_FALSE(theLists.getStringList("missing", theList, ','));
	EXPECT_EQ(theList.size(), 4u);
}

TEST(qvProperties, ConstructionAssignmentAndComparison)
{
	// Keys and values alternate in the text; a last key without a value gets an empty one.
	qvProperties theFromText("k1\tv1\tk2");
	EXPECT_EQ(entries(theFromText), (std::vector<std::pair<std::string, std::string>>{{"k1", "v1"}, {"k2", ""}}));
	// The second argument decides whether the set is cleared first: with false k3 joins k1 and k2,
	// with true only k4 is left.
	theFromText.assign("k3,v3", false, ',');
	EXPECT_EQ(theFromText.count(), 3u);
	theFromText.assign("k4,v4", true, ',');
	EXPECT_EQ(entries(theFromText), (std::vector<std::pair<std::string, std::string>>{{"k4", "v4"}}));

	qvProperties::map_type theMap = {{"b", "2"}, {"A", "1"}};
	qvProperties theFromMap(theMap);
	EXPECT_EQ(entries(theFromMap), (std::vector<std::pair<std::string, std::string>>{{"A", "1"}, {"b", "2"}}));

	qvProperties theOriginal;
	theOriginal.setName("Set");
	theOriginal.putString("z", "1");
	theOriginal.putString("a", "2");
	theOriginal.setModified(false);
	qvProperties theCopy(theOriginal);
	EXPECT_EQ(entries(theCopy), entries(theOriginal));
	EXPECT_EQ(theCopy.getName(), "Set");
	EXPECT_FALSE(theCopy.isModified());
	EXPECT_TRUE(theCopy == theOriginal);
	// Assigning a set to itself must not clear it before copying, or both entries would be lost.
	theCopy.assign(theCopy);
	EXPECT_EQ(theCopy.count(), 2u);

	qvProperties theMoved(std::move(theCopy));
	EXPECT_EQ(entries(theMoved), entries(theOriginal));
	qvProperties theAssigned;
	theAssigned = theMoved;
	EXPECT_TRUE(theAssigned == theOriginal);
	// The insertion order still works after assignment and swap.
	theAssigned.putString("new", "3");
	EXPECT_EQ(entries(theAssigned).back().first, "new");
	theAssigned.swap(theMoved);
	// The three entries and the two have changed places, so swap exchanges the contents in both
	// directions.
	EXPECT_EQ(theMoved.count(), 3u);
	EXPECT_EQ(theAssigned.count(), 2u);

	// Same entries in another order are equal; a key spelled in another case is not.
	qvProperties theOther;
	theOther.setName("Set");
	theOther.putString("a", "2");
	theOther.putString("z", "1");
	EXPECT_TRUE(theOther == theOriginal);
	qvProperties theCased;
	theCased.setName("Set");
	theCased.putString("Z", "1");
	theCased.putString("a", "2");
	// Equality is stricter than lookup: getString("z") would find "Z", yet the sets differ. The
	// name takes part in the comparison as well, as the next case shows.
	EXPECT_FALSE(theCased == theOriginal);
	theOther.setName("other");
	EXPECT_FALSE(theOther == theOriginal);

	qvProperties theAppended;
	theAppended.putString("a", "old");
	// Appending overwrites entries with the same key, so "old" becomes "2" in its place. Appending
	// the set to itself changes nothing and must not disturb the walk over its own entries.
	theAppended.append(theOriginal);
	theAppended.append(theAppended);
	EXPECT_EQ(entries(theAppended), (std::vector<std::pair<std::string, std::string>>{{"a", "2"}, {"z", "1"}}));
}

TEST(qvProperties, QualifiedKeysAndSubSets)
{
	qvProperties theSet;
	theSet.putString("Srv:Port", "1");
	theSet.putString("srv:Host", "h");
	theSet.putString("Server", "s");

	qvProperties theSub;
	theSub.putString("junk", "x");
	// The prefix matches in any case and is cut off together with the colon, so "Srv:Port" arrives
	// as "Port". Earlier content of the target is dropped, and the target takes the name as the
	// caller spelled it.
	ASSERT_TRUE(theSet.getSubProperties("SRV", theSub, false));
	EXPECT_EQ(theSub.getName(), "SRV");
	EXPECT_EQ(entries(theSub), (std::vector<std::pair<std::string, std::string>>{{"Host", "h"}, {"Port", "1"}}));
	// The last argument chooses the order of the result: true keeps the insertion order, Port
	// before Host, and false gives key order.
	ASSERT_TRUE(theSet.getSubProperties("srv", theSub, true));
	EXPECT_EQ(entries(theSub), (std::vector<std::pair<std::string, std::string>>{{"Port", "1"}, {"Host", "h"}}));
	// Without a match the target still ends up empty, so a caller cannot keep its old content as a
	// fallback.
	EXPECT_FALSE(theSet.getSubProperties("None", theSub, false));
	EXPECT_EQ(theSub.count(), 0u);
	EXPECT_FALSE(theSet.getSubProperties("Zzz", theSub, true));

	std::string theValue;
	// Of several keys under the prefix the first in key order counts, hence Host and not Port,
	// although Port was inserted first.
	EXPECT_TRUE(theSet.getStringStartingWith("SRV", theValue));
	EXPECT_EQ(theValue, "h");
	std::string theKey;
	EXPECT_TRUE(theSet.findStartsWith("server", &theKey));
	EXPECT_EQ(theKey, "Server");
	// A match needs the whole key or the part before a colon; "Serv" is merely the beginning of
	// "Server".
	EXPECT_FALSE(theSet.findStartsWith("Serv"));
	// Overwrites the entry that the lookup above would find. If none matches, as with "Other"
	// below, a plain key without a colon is added.
	theSet.putStringStartingWith("srv", "h2");
	EXPECT_EQ(theSet.getString("srv:host"), "h2");
	theSet.putStringStartingWith("Other", "o");
	EXPECT_EQ(theSet.getString("Other"), "o");
	theSet.eraseStartingWith("other");
	EXPECT_FALSE(theSet.find("Other"));

	qvProperties theNew;
	theNew.setName("Srv");
	theNew.putString("Addr", "a");
	// Replaces the whole sub-set and does not merge: the old Port and Host go, and Addr is stored
	// under the set's name as "Srv:Addr".
	theSet.setSubProperties(theNew);
	EXPECT_EQ(entries(theSet),
	          (std::vector<std::pair<std::string, std::string>>{{"Server", "s"}, {"Srv:Addr", "a"}}));
	theSet.setModified(false);
	theSet.eraseSubProperties("srv");
	EXPECT_EQ(entries(theSet), (std::vector<std::pair<std::string, std::string>>{{"Server", "s"}}));
	EXPECT_TRUE(theSet.isModified());
	theSet.setModified(false);
	theSet.eraseSubProperties("nothing");
	// The flag is set even though no key matched, so a call without effect still makes the set
	// look changed.
	EXPECT_TRUE(theSet.isModified());

	// Collects the texts of failed assertions, so the test can continue past them and check which
	// condition was reported. An empty sub-key is reported but still delivered.
	qvAssertionCapture theCapture;
	theSet.putString("Srv:", "bare");
	EXPECT_TRUE(theSet.getSubProperties("Srv", theSub, false));
	EXPECT_TRUE(theSub.find(""));
	EXPECT_TRUE(theCapture.saw("!subKey.empty()"));
	theSet.eraseSubProperties("");
	EXPECT_TRUE(theCapture.saw("!keyStr.empty()"));
}

TEST(qvProperties, ListFormWritesAndReadsNamedSets)
{
	qvProperties theFirst;
	theFirst.setName("Server1");
	theFirst.putString("Port", "4603");
	qvProperties theSecond;
	theSecond.setName("Empty");
	std::ostringstream theStream;
	ASSERT_TRUE(writePropertiesList(theStream, {theFirst, theSecond}, true));
	EXPECT_EQ(theStream.str(), "<?xml version='1.0'?>\n<Server1>\n<Port value=\"4603\" />\n</Server1>\n<Empty>\n</Empty>\n");
	std::ostringstream theCompact;
	ASSERT_TRUE(writePropertiesList(theCompact, {theFirst}, false));
	EXPECT_EQ(theCompact.str(), "<?xml version='1.0'?><Server1><Port value=\"4603\" /></Server1>");

	std::list<qvProperties> theList;
	std::istringstream theInput(theStream.str());
	ASSERT_TRUE(readPropertiesList(theInput, theList));
	ASSERT_EQ(theList.size(), 2u);
	// Equality includes the name, so this also proves that the element name was read back as the
	// set's name.
	EXPECT_TRUE(theList.front() == theFirst);
	EXPECT_EQ(theList.back().getName(), "Empty");

	struct Case
	{
		const char* itsText;
		bool itsResult;
		// The number of sets added to the list, including those completed before an error.
		size_t itsSets;
	};
	// A set is added only once its closing element has been read and its name matches, ignoring
	// case. A malformed or unclosed set is therefore left out, while complete ones before it stay.
	// Blanks inside the tags are accepted, and text after the last set ends the reading without an
	// error.
	const Case kCases[] = {
	    {"<A><x value=\"1\" /></A>", true, 1},
	    {"<A><x value=\"1\" /></a>", true, 1},
	    {"<A><x value=\"1\" /></B>", false, 0},
	    {"  <?xml version='1.0'?> <!-- c --> < A ><x value=\"1\" /><!-- d --></A >\n<B></B> trailing", true, 2},
	    {"<?xml never closed", false, 0},
	    {"<A><x value=1 /></A>", false, 0},
	    {"<A><x value=\"1\" /></A><B>", false, 1},
	    {"<>", false, 0},
	    {"", true, 0},
	};
	for (const auto& theCase : kCases)
	{
		// Starts with one set in the list, so the + 1 below shows that reading appends and never
		// clears, on failure as well.
		std::list<qvProperties> theSets(1);
		std::istringstream theText(theCase.itsText);
		EXPECT_EQ(readPropertiesList(theText, theSets), theCase.itsResult) << theCase.itsText;
		EXPECT_EQ(theSets.size(), theCase.itsSets + 1) << theCase.itsText;
	}
}
