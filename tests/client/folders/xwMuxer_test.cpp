/*
 * Checks how values of several objects are merged into one for editing and how an edit is written
 * back. The mux calls fold in one object at a time, told which is the first, and report whether it
 * differed from what was gathered so far. The demux calls write into a target and report whether
 * it changed; a mixed value leaves the target alone. List edits travel as differences, and the
 * clipboard hands back values only for the kind they were copied for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xwCustomFieldClipboard.h"
#include "engine/xwMuxer.h"
#include "util/qvProperties.h"

namespace
{
const std::string kMixed = "<multiple values>";
typedef std::vector<std::string> texts;
}

TEST(Muxer, MuxingOverSeveralObjects)
{
	// Three texts of which only the third differs: true on the third object only.
	std::string theText;
	std::vector<bool> theResults;
	// The flag for the first object is theResults.empty(), worked out before push_back adds the
	// result, so it is true for the first value alone.
	for (const char* theValue : {"a", "a", "b"})
		theResults.push_back(xwMuxer::muxString(theText, theValue, theResults.empty(), kMixed));
	EXPECT_EQ(theResults, (std::vector<bool>{false, false, true}));
	EXPECT_EQ(theText, kMixed);
	std::string theTarget = "a";
	// Writing the marker back would replace an object's own text with the placeholder, so demuxing
	// it changes nothing.
	EXPECT_FALSE(xwMuxer::demuxString(theTarget, theText, kMixed));
	EXPECT_EQ(theTarget, "a");

	un8 theState = 0;
	theResults.clear();
	for (bool theValue : {true, false, true})
		theResults.push_back(xwMuxer::muxBool(theState, theValue, theResults.empty()));
	EXPECT_EQ(theState, xwMuxer::tri_mixed);
	// The second object turns the state to mixed, so the third one, true again, is no difference
	// although the objects disagree.
	EXPECT_EQ(theResults, (std::vector<bool>{false, true, false}));
	// A mixed state counts as true: a later false is a difference.
	EXPECT_TRUE(xwMuxer::muxBool(theState, false, false));
	for (bool theFlag : {true, false})
	{
		bool theBool = theFlag;
		EXPECT_FALSE(xwMuxer::demuxBool(theBool, xwMuxer::tri_mixed));
		EXPECT_EQ(theBool, theFlag);
	}

	un32 theNumber = 0;
	EXPECT_FALSE(xwMuxer::muxUn32(theNumber, 5, true, 0xFFFFFFFF));
	EXPECT_FALSE(xwMuxer::muxUn32(theNumber, 5, false, 0xFFFFFFFF));
	EXPECT_TRUE(xwMuxer::muxUn32(theNumber, 6, false, 0xFFFFFFFF));
	EXPECT_EQ(theNumber, 0xFFFFFFFFu);
	un32 theNumberTarget = 5;
	EXPECT_FALSE(xwMuxer::demuxUn32(theNumberTarget, 0xFFFFFFFF, 0xFFFFFFFF));
	EXPECT_TRUE(xwMuxer::demuxUn32(theNumberTarget, 7, 0xFFFFFFFF));
	EXPECT_EQ(theNumberTarget, 7u);

	texts theCommon;
	EXPECT_FALSE(xwMuxer::muxStringVec(theCommon, {"x", "y"}, true));
	// Keeps what the lists share: x drops out, which counts as a difference. In the next call z is
	// extra but y stays, so none is reported.
	EXPECT_TRUE(xwMuxer::muxStringVec(theCommon, {"y", "z"}, false));
	EXPECT_FALSE(xwMuxer::muxStringVec(theCommon, {"z", "y"}, false));
	EXPECT_EQ(theCommon, texts{"y"});

	std::vector<xwMuxer::checklistEntry> theEntries = {{"one", 0, 1}, {"two", 0, 2}, {"three", 0, 3}};
	// The first object sets one and two to true and leaves three false; the second has one and
	// three, so two and three become mixed.
	EXPECT_FALSE(xwMuxer::muxCheckList(theEntries, {1, 2}, true));
	EXPECT_TRUE(xwMuxer::muxCheckList(theEntries, {1, 3}, false));
	EXPECT_EQ(theEntries[0].itsState, xwMuxer::tri_true);
	EXPECT_EQ(theEntries[1].itsState, xwMuxer::tri_mixed);
	EXPECT_EQ(theEntries[2].itsState, xwMuxer::tri_mixed);
	// The user ticks three and clears one; two stays mixed.
	theEntries[0].itsState = xwMuxer::tri_false;
	theEntries[2].itsState = xwMuxer::tri_true;
	std::vector<un32> theIDs = {2, 1, 1};
	// From {2, 1, 1}, clearing one takes out a single 1, the mixed two leaves the 2 in place, and
	// ticking three appends 3.
	EXPECT_TRUE(xwMuxer::demuxCheckList(theIDs, theEntries));
	EXPECT_EQ(theIDs, (std::vector<un32>{2, 1, 3}));
}

TEST(Muxer, DemuxingIntoProperties)
{
	qvProperties theProperties;
	theProperties.putString("name", "old");
	theProperties.putString("count", "12");
	theProperties.putString("bad", "x1");
	theProperties.putString("flag", "1");
	struct propertyCase
	{
		const char* itsName;
		std::function<bool()> itsRun;
		bool itsChanged;
		const char* itsKey;
		const char* itsAfter;
	};
	// The cases share theProperties and run in order, so their sequence matters: count holds 12
	// until the second number case. 4000000000 is above the signed 32-bit maximum of 2147483647,
	// so it must be stored as unsigned. Where no number can be read, the default is compared
	// instead, and an equal value writes nothing, which leaves x1 as it is.
	const std::vector<propertyCase> theCases = {
	    {"an empty text never writes", [&] { return xwMuxer::demuxStrProperty(theProperties, "name", ""); }, false,
	     "name", "old"},
	    {"the same text", [&] { return xwMuxer::demuxStrProperty(theProperties, "name", "old"); }, false, "name", "old"},
	    {"a new text", [&] { return xwMuxer::demuxStrProperty(theProperties, "name", "new"); }, true, "name", "new"},
	    {"a missing key gets a text", [&] { return xwMuxer::demuxStrProperty(theProperties, "other", "v"); }, true,
	     "other", "v"},
	    {"the same number", [&] { return xwMuxer::demuxUn32Property(theProperties, "count", 12, 0); }, false, "count",
	     "12"},
	    {"a new number", [&] { return xwMuxer::demuxUn32Property(theProperties, "count", 4000000000u, 0); }, true,
	     "count", "4000000000"},
	    {"no number: the default counts",
	     [&] { return xwMuxer::demuxUn32Property(theProperties, "bad", 7, 7); }, false, "bad", "x1"},
	    {"a missing number at its default", [&] { return xwMuxer::demuxUn32Property(theProperties, "n", 3, 3); },
	     false, "n", ""},
	    {"mixed flag", [&] { return xwMuxer::demuxBoolProperty(theProperties, "flag", xwMuxer::tri_mixed); }, false,
	     "flag", "1"},
	    {"the same flag", [&] { return xwMuxer::demuxBoolProperty(theProperties, "flag", xwMuxer::tri_true); }, false,
	     "flag", "1"},
	    {"flag cleared", [&] { return xwMuxer::demuxBoolProperty(theProperties, "flag", xwMuxer::tri_false); }, true,
	     "flag", "0"},
	    {"a missing flag counts as false",
	     [&] { return xwMuxer::demuxBoolProperty(theProperties, "newflag", xwMuxer::tri_false); }, false, "newflag",
	     ""},
	};
	for (const propertyCase& theCase : theCases)
	{
		EXPECT_EQ(theCase.itsRun(), theCase.itsChanged) << theCase.itsName;
		EXPECT_EQ(theProperties.getStringDef(theCase.itsKey, ""), theCase.itsAfter) << theCase.itsName;
	}
}

TEST(Muxer, ApplyingAnEditedList)
{
	struct applyCase
	{
		const char* itsName;
		texts itsBefore;
		texts itsEdited;
		bool itsUnique;
		texts itsTarget;
		texts itsExpected;
	};
	// The edit is reduced to its difference and replayed on the target: {a, b} to {b, c} removes a
	// and adds c, so {a, b, d} keeps its own d and becomes {b, d, c}. Unique skips an addition
	// that the target already holds.
	const std::vector<applyCase> theCases = {
	    {"another target gets the difference", {"a", "b"}, {"b", "c"}, false, {"a", "b", "d"}, {"b", "d", "c"}},
	    {"the target the editor started from", {"a", "b"}, {"b", "c"}, false, {"a", "b"}, {"b", "c"}},
	    {"every occurrence removed", {"a"}, {}, false, {"a", "x", "a"}, {"x"}},
	    {"added twice without unique", {"a"}, {"a", "x"}, false, {"x", "y"}, {"x", "y", "x"}},
	    {"added twice with unique", {"a"}, {"a", "x"}, true, {"x", "y"}, {"x", "y"}},
	    {"case counts", {}, {"A"}, true, {"a"}, {"a", "A"}},
	};
	for (const applyCase& theCase : theCases)
	{
		texts theTarget = theCase.itsTarget;
		xwMuxer::applyVector(theCase.itsBefore, theCase.itsEdited, theCase.itsUnique, theTarget);
		EXPECT_EQ(theTarget, theCase.itsExpected) << theCase.itsName;
	}
	texts theAdded = {"stale"};
	texts theRemoved = {"stale"};
	// Equal lists still clear both outputs, so the stale texts do not survive.
	EXPECT_FALSE(xwMuxer::diffVectors(texts{"a"}, texts{"a"}, theAdded, theRemoved));
	EXPECT_TRUE(theAdded.empty() && theRemoved.empty());
	std::vector<un32> theAddedIDs, theRemovedIDs;
	EXPECT_TRUE(xwMuxer::diffVectors(std::vector<un32>{1, 2, 3}, std::vector<un32>{3, 4}, theAddedIDs, theRemovedIDs));
	EXPECT_EQ(theAddedIDs, (std::vector<un32>{4}));
	EXPECT_EQ(theRemovedIDs, (std::vector<un32>{1, 2}));

	// On a TAB-separated property; a missing key takes the edited list.
	qvProperties theProperties;
	theProperties.putString("list", "a\tb\td");
	xwMuxer::applyVector({"a", "b"}, {"b", "c"}, false, "list", theProperties);
	EXPECT_EQ(theProperties.getString("list"), "b\td\tc");
	// Unique also merges duplicates within the edited list: x, x, y is stored as x and y.
	xwMuxer::applyVector({"a"}, {"x", "x", "y"}, true, "missing", theProperties);
	EXPECT_EQ(theProperties.getString("missing"), "x\ty");
}

TEST(CustomFieldClipboard, CopyAndPaste)
{
	xwCustomFieldClipboard theClipboard;
	EXPECT_FALSE(theClipboard.canPaste(0));
	theClipboard.copy(6, {{1, "a"}, {2, "b"}});
	EXPECT_TRUE(theClipboard.canPaste(6));
	EXPECT_FALSE(theClipboard.canPaste(7));
	// Kind 0 has nothing to paste even while the clipboard holds values.
	EXPECT_FALSE(theClipboard.canPaste(0));
	std::vector<vuzCustomFieldValue> theValues = {{9, "untouched"}};
	// A kind that doesn't match leaves the caller's values alone, whereas a match replaces them:
	// two values afterwards, not three.
	EXPECT_FALSE(theClipboard.getCustomFields(7, theValues));
	EXPECT_EQ(theValues.size(), 1u);
	EXPECT_TRUE(theClipboard.getCustomFields(6, theValues));
	ASSERT_EQ(theValues.size(), 2u);
	EXPECT_EQ(theValues[1].value, "b");
	// Copying nothing empties it for every kind.
	theClipboard.copy(6, {});
	for (un32 theKind : {0u, 6u, 7u})
		EXPECT_FALSE(theClipboard.canPaste(theKind)) << theKind;
	EXPECT_FALSE(theClipboard.getCustomFields(6, theValues));
	theClipboard.copy(4, {{1, "z"}});
	theClipboard.clear();
	EXPECT_FALSE(theClipboard.canPaste(4));
	// The global clipboard is a separate object, untouched by the copies made here.
	EXPECT_FALSE(gCustomFieldClipboard.canPaste(6));
}
