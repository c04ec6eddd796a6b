/*
 * Checks how qvStruct, a tree of named values, objects and arrays, behaves when built, written,
 * read back, compared, searched and changed. Values are built through the obj and array views that
 * root() leads to, and each change made through a view lands in the one tree behind the value.
 * Wire puts the expected bytes together by hand, so the writer and reader are tested against a
 * fixed form and not merely against each other. writtenStruct and readInto carry a value to bytes
 * and back, while failure turns a thrown qvException into its text for the tables of failing
 * calls. Most cases start from structSample, whose node counts and positions the checks rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datastruct/qvStruct.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"

namespace
{
typedef std::vector<un8> Bytes;

// Builds a wire form by hand.
class Wire
{
public:
	Wire& u32(un32 inValue)
	{
		// The most significant byte goes first: the shift runs 24, 16, 8, 0 and the cast keeps the
		// low eight bits, so 250 becomes 00 00 00 FA.
		for (int theShift = 24; theShift >= 0; theShift -= 8)
			itsBytes.push_back(static_cast<un8>(inValue >> theShift));
		return *this;
	}
	// Key and value each end with a zero byte, which is present even for an empty text. So
	// record(1, "a", "1") takes 4 + 2 + 2 = 8 bytes and record(2, "", "") takes 6.
	Wire& record(un32 inType, const std::string& inKey, const std::string& inValue)
	{
		u32(inType);
		itsBytes.insert(itsBytes.end(), inKey.begin(), inKey.end());
		itsBytes.push_back(0);
		itsBytes.insert(itsBytes.end(), inValue.begin(), inValue.end());
		itsBytes.push_back(0);
		return *this;
	}
	// A marker stands where the type of a record would, and opens the children of the record just
	// before it. A node without children gets no marker at all; one more close after the root's
	// level ends the whole value.
	Wire& open() { return u32(250); }
	Wire& close() { return u32(251); }
	const Bytes& bytes() const { return itsBytes; }

private:
	Bytes itsBytes;
};

Bytes writtenStruct(const qvStruct& inValue)
{
	qvDynamicNetWriter theWriter(16);
	theWriter << inValue;
	// The writer is local, so its bytes are copied out before it goes away.
	return Bytes(theWriter.getBuffer(), theWriter.getBuffer() + theWriter.count());
}

// Reads the bytes into the value; the count of bytes consumed.
un32 readInto(const Bytes& inBytes, qvStruct& outValue)
{
	qvNetReader theReader(inBytes.data(), static_cast<un32>(inBytes.size()));
	theReader >> outValue;
	// Callers compare this count with the size of the input to see that nothing was left over.
	// When the reader throws, the exception passes through and the value keeps what had been read.
	return theReader.count();
}

bool anyDirty(qvStruct& inValue)
{
	// Goes through the node storage directly, which needs no root and so works for a cleared value
	// too.
	for (const auto& theNode : inValue.getTree().itsNodeStorage)
		if (theNode.itsData.dirty)
			return true;
	return false;
}

// The text of the qvException 261 that the call throws, or a note that it threw none.
std::string failure(const std::function<void()>& inCall)
{
	// Only qvException is turned into text; a std::out_of_range leaves this function and fails the
	// test. A wrong code is reported here but the text is still returned, so both can show up in
	// one run.
	try
	{
		inCall();
	}
	catch (const qvException& inError)
	{
		EXPECT_EQ(inError.code(), 261);
		return inError.what();
	}
	return "(no exception)";
}

// { "a": "1", "o": { "b": "2", "p": { "c": "3", "d": "4" } }, "l": [ "x", { }, [ ] ] }
qvStruct structSample()
{
	// This makes eleven nodes: the root, a, o, b, p, c, d, l and the three elements of l. Object o
	// and all below it are five of them. Changing the sample changes the cut position, the indexes
	// and the sizes used further down.
	qvStruct theValue;
	qvStruct::obj theRoot = theValue.root();
	theRoot.add("a", "1");
	qvStruct::obj theO = theRoot.addObj("o");
	theO.add("b", 2u);
	qvStruct::obj theP = theO.addObj("p");
	theP.add("c", "3");
	theP.add("d", "4");
	qvStruct::array theL = theRoot.addArray("l");
	theL.add("x");
	theL.addObj();
	theL.addArray();
	return theValue;
}
}

TEST(qvStruct, NewValueAndClearedValue)
{
	qvStruct theValue;
	// A new value already has a root object, whereas clear() removes even that. The wire form
	// shows the difference: the root record and a close against the close alone.
	EXPECT_EQ(theValue.root().asJSON(), "{ }\n");
	EXPECT_EQ(writtenStruct(theValue), Wire().record(2, "", "").close().bytes());
	EXPECT_FALSE(anyDirty(theValue));

	theValue.clear();
	EXPECT_TRUE(theValue.empty());
	EXPECT_EQ(writtenStruct(theValue), Wire().close().bytes());
	qvStruct theOtherEmpty;
	theOtherEmpty.clear();
	EXPECT_EQ(theValue, theOtherEmpty);
	EXPECT_NE(theValue, qvStruct());
	EXPECT_NE(qvStruct(), theValue);

	// The target starts filled to show that reading replaces the old content: four bytes holding
	// just a close leave it without nodes, and using its root then throws.
	qvStruct theTarget = structSample();
	EXPECT_EQ(readInto(Wire().close().bytes(), theTarget), 4u);
	EXPECT_TRUE(theTarget.empty());
	EXPECT_THROW(theTarget.root().size(), std::out_of_range);
}

TEST(qvStruct, WireExample)
{
	qvStruct theValue;
	theValue.root().add("a", "1");
	const Bytes theExpected = Wire().record(2, "", "").open().record(1, "a", "1").close().close().bytes();
	// The parts add up to 26 bytes: 6 for the root record, 4 for open, 8 for the member and 4 for
	// each close.
	EXPECT_EQ(writtenStruct(theValue), theExpected);

	qvStruct theRead;
	EXPECT_EQ(readInto(theExpected, theRead), theExpected.size());
	EXPECT_EQ(theRead, theValue);
	EXPECT_EQ(theRead.root().get("a"), "1");
	EXPECT_FALSE(anyDirty(theRead));
}

TEST(qvStruct, WriteAndReadBack)
{
	qvStruct theDeep;
	qvStruct::obj theLevel = theDeep.root();
	// Each round moves the view down into the object just added, giving five nested objects with
	// the leaf in the innermost, so the wire form ends in a run of closes.
	for (int theDepth = 0; theDepth < 5; ++theDepth)
		theLevel = theLevel.addObj("n");
	theLevel.add("leaf", "v");

	qvStruct theLastOfMany = structSample();
	// Puts an array at the end of the deepest object, so that several levels close in a row before
	// the next member, z, whose empty value has to come back as well.
	theLastOfMany.root().getObj("o").getObj("p").addArray("q").add(std::vector<std::string>{"1", "2"});
	theLastOfMany.root().add("z", "");

	const qvStruct kCases[] = {qvStruct(), structSample(), theDeep, theLastOfMany};
	for (const qvStruct& theCase : kCases)
	{
		const Bytes theBytes = writtenStruct(theCase);
		qvStruct theRead;
		EXPECT_EQ(readInto(theBytes, theRead), theBytes.size());
		// Built values carry dirty flags and values just read carry none, so this equality also
		// shows that == does not look at the flags.
		EXPECT_EQ(theRead, theCase) << theRead.root().asJSON();
		EXPECT_FALSE(anyDirty(theRead));
		EXPECT_EQ(writtenStruct(theRead), theBytes);
	}

	// Nested children close one level each: { "o": { "x": "1" }, "y": "2" }.
	qvStruct theNested;
	theNested.root().addObj("o").add("x", "1");
	theNested.root().add("y", "2");
	EXPECT_EQ(writtenStruct(theNested), Wire()
	                                  .record(2, "", "")
	                                  .open()
	                                  .record(2, "o", "")
	                                  .open()
	                                  .record(1, "x", "1")
	                                  .close()
	                                  .record(1, "y", "2")
	                                  .close()
	                                  .close()
	                                  .bytes());
}

TEST(qvStruct, ReaderOfPeerData)
{
	// A truncated form throws the reader's error and keeps the nodes read so far.
	{
		// The root record takes bytes 1 to 6, open 7 to 10, a 11 to 18, o 19 to 25 and the next
		// open 26 to 29. A cut at 30 therefore falls inside the type of b, after a and o are
		// complete.
		const Bytes theFull = writtenStruct(structSample());
		qvStruct theRead;
		EXPECT_THROW(readInto(Bytes(theFull.begin(), theFull.begin() + 30), theRead), std::out_of_range);
		EXPECT_FALSE(theRead.empty());
		EXPECT_EQ(theRead.root().get("a"), "1");
	}
	// A type the reader does not know is kept as it is and writtenStruct back.
	{
		const Bytes theBytes = Wire().record(2, "", "").open().record(7, "k", "v").close().close().bytes();
		qvStruct theRead;
		readInto(theBytes, theRead);
		EXPECT_EQ(theRead.root().find("k")->type, static_cast<qvStruct::nodeType>(7));
		EXPECT_EQ(writtenStruct(theRead), theBytes);
		// The text form leaves out a member of unknown type, while the wire form keeps it.
		EXPECT_EQ(theRead.root().asJSON(), "{ }\n");
	}
	// Nesting: 1000 open levels are read, the 1001st is refused.
	for (const un32 theDepth : {qvStruct::kMaxWireDepth, qvStruct::kMaxWireDepth + 1})
	{
		Wire theWire;
		theWire.record(2, "", "");
		for (un32 theLevel = 0; theLevel < theDepth; ++theLevel)
			theWire.open().record(3, "", "");
		// One close more than there were opens, because the last one ends the value itself.
		for (un32 theLevel = 0; theLevel <= theDepth; ++theLevel)
			theWire.close();
		qvStruct theRead;
		if (theDepth <= qvStruct::kMaxWireDepth)
		{
			EXPECT_EQ(readInto(theWire.bytes(), theRead), theWire.bytes().size());
			EXPECT_EQ(theRead.getTree().size(), theDepth + 1);
			// Copying, both ways of comparing and writing are tried at the greatest depth as well,
			// with 1001 nodes in a single line of descent.
			const qvStruct theCopy = theRead;
			EXPECT_TRUE(theCopy == theRead && theCopy.compare(theRead, false));
			EXPECT_EQ(writtenStruct(theCopy), theWire.bytes());
		}
		else
			EXPECT_EQ(failure([&]() { readInto(theWire.bytes(), theRead); }),
			          "Structured data nested deeper than 1000 levels.");
	}
	// Opening levels without records counts as nesting too.
	{
		Wire theWire;
		theWire.record(2, "", "");
		// Starting at zero and including the limit gives 1001 opens, one too many, with no record
		// below the root.
		for (un32 theLevel = 0; theLevel <= qvStruct::kMaxWireDepth; ++theLevel)
			theWire.open();
		qvStruct theRead;
		EXPECT_NE(failure([&]() { readInto(theWire.bytes(), theRead); }), "(no exception)");
	}
	// A record after the root's level closed becomes a second root, which the value does not carry on.
	{
		const Bytes theBytes = Wire().record(2, "", "").open().record(1, "a", "1").close().record(2, "", "").close().bytes();
		qvStruct theRead;
		EXPECT_EQ(readInto(theBytes, theRead), theBytes.size());
		EXPECT_EQ(theRead.getTree().itsRoots.size(), 2u);
		// The tree just read has three nodes under two roots; the copy takes the first root and
		// its member a, hence two.
		EXPECT_EQ(qvStruct(theRead).getTree().size(), 2u);
	}
}

TEST(qvStruct, TextForm)
{
	struct Case
	{
		const char* itsName;
		std::function<void(qvStruct::obj)> itsBuild;
		const char* itsJSON;
	};
	// The expected texts are exact, down to the blanks and line feeds. An object ends with a line
	// feed and an array does not, and an object or array inside an array is written with an empty
	// key in front, unlike a plain value.
	const Case kCases[] = {
	    {"empty", [](qvStruct::obj) {}, "{ }\n"},
	    {"value and empty array",
	     [](qvStruct::obj inRoot) {
		     inRoot.add("a", "1");
		     inRoot.addArray("l");
	     },
	     "{ \"a\" : \"1\",\"l\": [ ]}\n"},
	    {"nested object", [](qvStruct::obj inRoot) { inRoot.addObj("o").add("b", "2"); }, "{ \"o\": { \"b\" : \"2\"}\n}\n"},
	    {"array elements",
	     [](qvStruct::obj inRoot) {
		     qvStruct::array theList = inRoot.addArray("l");
		     theList.add("x");
		     theList.addObj();
		     theList.addArray().add("y");
	     },
	     "{ \"l\": [ \"x\",\"\": { }\n,\"\": [ \"y\"]]}\n"},
	    // Keys and values are escaped; texts without special characters stay as they are.
	    {"escaping",
	     [](qvStruct::obj inRoot) {
		     inRoot.add("q\"k", "a\"b\\c");
		     // The literal is split after \x01 because d is a hexadecimal digit and would
		     // otherwise be read as part of the escape.
		     inRoot.add("ctl", std::string("l\nt\tc\x01" "d\x7F"));
		     inRoot.add("utf8", "gr\xC3\xBC\xC3\x9F / 'x'");
	     },
	     "{ \"q\\\"k\" : \"a\\\"b\\\\c\",\"ctl\" : \"l\\nt\\tc\\u0001d\\u007f\",\"utf8\" : \"gr\xC3\xBC\xC3\x9F / 'x'\"}\n"},
	};
	for (const Case& theCase : kCases)
	{
		qvStruct theValue;
		theCase.itsBuild(theValue.root());
		EXPECT_EQ(theValue.root().asJSON(), theCase.itsJSON) << theCase.itsName;
	}
	qvStruct theValue = structSample();
	// An array view asked for its own text starts with its key, where the root object starts with
	// the brace.
	EXPECT_EQ(theValue.root().getArray("l").asJSON(), "\"l\": [ \"x\",\"\": { }\n,\"\": [ ]]");
}

TEST(qvStruct, CompareAgainstEquality)
{
	struct Case
	{
		const char* itsName;
		std::function<void(qvStruct::obj)> itsA;
		std::function<void(qvStruct::obj)> itsB;
		// The three results are those of compare with order, compare without order, and ==.
		// Compare ignores the case of values, and the order of members in an object even when its
		// argument is true; that argument matters for array elements. Equality is exact in all of
		// this.
		bool itsOrdered;
		bool itsUnordered;
		bool itsEqual;
	};
	auto list = [](std::vector<std::string> inValues) {
		// The values are captured by copy because the returned function runs after list has ended.
		return [inValues](qvStruct::obj inRoot) { inRoot.addArray("l").add(inValues); };
	};
	const Case kCases[] = {
	    {"same", list({"a", "b"}), list({"a", "b"}), true, true, true},
	    {"other order and case", list({"a", "b"}), list({"B", "A"}), false, true, false},
	    {"case only", list({"a", "b"}), list({"A", "B"}), true, true, false},
	    {"different size", list({"a", "b"}), list({"a", "b", "c"}), false, false, false},
	    // Each element takes the first unmatched equal one; x, x cannot both match the one x.
	    {"greedy", list({"x", "x"}), list({"X", "y"}), false, false, false},
	    {"members in another order",
	     [](qvStruct::obj inRoot) {
		     inRoot.add("a", "1");
		     inRoot.add("b", "2");
	     },
	     [](qvStruct::obj inRoot) {
		     inRoot.add("b", "2");
		     inRoot.add("a", "1");
	     },
	     true, true, false},
	    {"member keys are compared exactly", [](qvStruct::obj inRoot) { inRoot.add("a", "1"); },
	     [](qvStruct::obj inRoot) { inRoot.add("A", "1"); }, false, false, false},
	    {"member of another type", [](qvStruct::obj inRoot) { inRoot.add("a", ""); },
	     [](qvStruct::obj inRoot) { inRoot.addObj("a"); }, false, false, false},
	    {"objects inside arrays",
	     [](qvStruct::obj inRoot) {
		     qvStruct::array theList = inRoot.addArray("l");
		     theList.addObj().add("k", "1");
		     theList.addObj().add("k", "2");
	     },
	     [](qvStruct::obj inRoot) {
		     qvStruct::array theList = inRoot.addArray("l");
		     theList.addObj().add("k", "2");
		     theList.addObj().add("k", "1");
	     },
	     false, true, false},
	};
	for (const Case& theCase : kCases)
	{
		qvStruct theA;
		qvStruct theB;
		theCase.itsA(theA.root());
		theCase.itsB(theB.root());
		EXPECT_EQ(theA.compare(theB, true), theCase.itsOrdered) << theCase.itsName;
		EXPECT_EQ(theA.compare(theB, false), theCase.itsUnordered) << theCase.itsName;
		EXPECT_EQ(theA == theB, theCase.itsEqual) << theCase.itsName;
		EXPECT_EQ(theA != theB, !theCase.itsEqual) << theCase.itsName;
	}
	// A value without nodes can be tested with ==, but compare needs a root and throws.
	qvStruct theEmpty;
	theEmpty.clear();
	EXPECT_THROW(theEmpty.compare(qvStruct(), true), std::out_of_range);
}

TEST(qvStruct, DirtyFlags)
{
	qvStruct theValue = structSample();
	// A null key asks about the object itself, a name about that member. Everything just built
	// counts as changed until setDirty(false).
	EXPECT_TRUE(theValue.root().isDirty(nullptr));
	EXPECT_TRUE(theValue.root().isDirty("a"));
	theValue.setDirty(false);
	EXPECT_FALSE(anyDirty(theValue));

	// A member two levels down: it, its object and every ancestor; its sibling and the others stay clean.
	qvStruct::obj theP = theValue.root().getObj("o").getObj("p");
	theP.set("c", "30");
	EXPECT_TRUE(theP.isDirty("c"));
	EXPECT_FALSE(theP.isDirty("d"));
	EXPECT_TRUE(theP.isDirty(nullptr));
	EXPECT_TRUE(theValue.root().getObj("o").isDirty(nullptr));
	EXPECT_FALSE(theValue.root().getObj("o").isDirty("b"));
	EXPECT_TRUE(theValue.root().isDirty(nullptr));
	EXPECT_FALSE(theValue.root().isDirty("a"));
	EXPECT_FALSE(theValue.root().isDirty("l"));

	// Adding marks the new member and the object's line; erasing the object's line only.
	theValue.setDirty(false);
	qvStruct::array theL = theValue.root().getArray("l");
	theL.add(5u);
	// The array had three elements, so the new one has index 3. kNotFound as an index asks about
	// the array itself.
	EXPECT_TRUE(theL.isDirty(3));
	EXPECT_FALSE(theL.isDirty(0));
	EXPECT_TRUE(theL.isDirty(qvStruct::array::kNotFound));
	EXPECT_TRUE(theValue.root().isDirty(nullptr));
	theValue.setDirty(false);
	theL.erase(0);
	EXPECT_TRUE(theL.isDirty(qvStruct::array::kNotFound));
	// Index 0 is now the former second element, which the erase moved forward but did not mark.
	EXPECT_FALSE(theL.isDirty(0));
	EXPECT_FALSE(theValue.root().isDirty("o"));

	// Clearing a view's children changes no flag; copies keep the flags.
	theValue.setDirty(false);
	theValue.root().getObj("o").clearChildren();
	EXPECT_FALSE(anyDirty(theValue));
	// After the erase the array holds an object, an array and the added 5, so index 2 is the plain
	// value that set can change.
	theValue.root().getArray("l").set(2u, "v");
	const qvStruct theCopy = theValue;
	qvStruct theCopied = theCopy;
	EXPECT_TRUE(theCopied.root().getArray("l").isDirty(2));
	EXPECT_FALSE(theCopied.root().getArray("l").isDirty(0));
	EXPECT_FALSE(theCopied.root().isDirty("a"));
}

TEST(qvStruct, LookupsAndFailures)
{
	qvStruct theValue = structSample();
	qvStruct::obj theRoot = theValue.root();
	qvStruct::array theL = theRoot.getArray("l");

	struct Case
	{
		const char* itsName;
		std::function<void()> itsCall;
		const char* itsText;
	};
	// The cases share one value and run in turn, so a call that changed something before failing
	// would disturb later ones; the checks after the loop confirm the value is as it was. Keys are
	// unique across types, the index is checked before the type, and errors about an element name
	// the key of its array.
	const Case kCases[] = {
	    {"duplicate key", [&]() { theRoot.add("a", "2"); }, "Duplicate key."},
	    {"duplicate object key", [&]() { theRoot.addObj("l"); }, "Duplicate key."},
	    {"missing key", [&]() { theRoot.get("zz"); }, "Key \"zz\" not found."},
	    {"keys are case-sensitive", [&]() { theRoot.get("A"); }, "Key \"A\" not found."},
	    {"get of an object", [&]() { theRoot.get("o"); }, "Field \"o\" is not of the correct type."},
	    {"set of an array", [&]() { theRoot.set("l", "x"); }, "Field \"l\" is not of the correct type."},
	    {"erase of a missing key", [&]() { theRoot.erase("zz"); }, "Key \"zz\" not found."},
	    {"index at the count", [&]() { theL.get(3); }, "Index out of bounds for \"l\"."},
	    {"index before type", [&]() { theL.getObj(9); }, "Index out of bounds for \"l\"."},
	    {"element of another type", [&]() { theL.getArray(1); }, "Field \"l\" is not of the correct type."},
	    {"not a boolean", [&]() { qvStruct::iterator::asBool("k", "yes"); }, "Value \"yes\" for \"k\" is not a legal boolean."},
	    {"not a number", [&]() { qvStruct::iterator::asUn32("k", "4294967296"); },
	     "Value \"4294967296\" for \"k\" is not a legal number."},
	    {"array number", [&]() { theL.getUn32(0); }, "Value \"x\" for \"l\" is not a legal number."},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(failure(theCase.itsCall), theCase.itsText) << theCase.itsName;
	EXPECT_EQ(theRoot.get("a"), "1");
	EXPECT_EQ(theRoot.size(), 3u);
	EXPECT_EQ(theValue, structSample());

	// With type_none any type matches. Where get throws for a missing key, find gives an invalid
	// iterator.
	EXPECT_EQ(theRoot.find("o", qvStruct::type_none)->type, qvStruct::type_obj);
	EXPECT_FALSE(theRoot.find("A").valid());
	EXPECT_TRUE(theRoot.has("a"));
	EXPECT_EQ(theRoot.getObj("o").getUn32("b"), 2u);
	std::vector<std::string> theKeys{"old"};
	EXPECT_EQ(theRoot.keys(theKeys), 3u);
	EXPECT_EQ(theKeys, (std::vector<std::string>{"a", "o", "l"}));

	theL.set(0u, "X");
	theL.add("x");
	// The array is now X, object, array, x. The search ignores case and returns the first match,
	// so it stops at index 0.
	EXPECT_EQ(theL.find("x"), 0u);
	EXPECT_EQ(theL.find("nothing"), qvStruct::array::kNotFound);
	std::vector<std::string> theValues{"old"};
	theL.get(theValues);
	// Old content of the vector is dropped. Objects and arrays give an empty text, which keeps
	// positions in the vector equal to indexes in the array.
	EXPECT_EQ(theValues, (std::vector<std::string>{"X", "", "", "x"}));

	struct Text
	{
		const char* itsText;
		bool itsBool;
	};
	for (const Text& theText : {Text{"TRUE", true}, Text{"On", true}, Text{"1", true}, Text{"Off", false},
	                            Text{"false", false}, Text{"0", false}})
		EXPECT_EQ(qvStruct::iterator::asBool("k", theText.itsText), theText.itsBool) << theText.itsText;
	EXPECT_EQ(qvStruct::iterator::asUn32("k", "+7"), 7u);
	// This is the largest value of 32 bits; one more is refused in the table above.
	EXPECT_EQ(qvStruct::iterator::asUn32("k", "4294967295"), 4294967295u);
	theRoot.add("flag", "TRUE");
	EXPECT_TRUE(theRoot.getBool("flag"));
}

TEST(qvStruct, EraseAndClear)
{
	qvStruct theValue = structSample();
	qvStruct::obj theRoot = theValue.root();
	const size_t theBefore = theValue.getTree().size();
	// Taken before the erase and used after it: removing o must leave iterators to other nodes
	// usable.
	const qvStruct::tree_iterator theA = theRoot.find("a");
	theRoot.erase("o");
	EXPECT_EQ(theValue.getTree().size(), theBefore - 5);
	EXPECT_FALSE(theRoot.has("o"));
	// The next member in document order follows the erased one's previous neighbour.
	EXPECT_EQ(theRoot.find("l").node().itsPrev, theA.itsNode);
	EXPECT_EQ(theA.node().itsNext, theRoot.find("l").itsNode);

	qvStruct::array theL = theRoot.getArray("l");
	theL.clear();
	// Clearing an array view removes the array itself along with its elements, unlike
	// clearChildren. Of the six nodes left after o went, four go here and the root and a remain.
	EXPECT_FALSE(theL.valid());
	EXPECT_EQ(theRoot.size(), 1u);
	EXPECT_EQ(theValue.getTree().size(), 2u);

	// Copying a value without nodes fails and leaves the target empty.
	qvStruct theEmpty;
	theEmpty.clear();
	qvStruct theTarget = structSample();
	// The old content of the target is lost even though the assignment fails.
	EXPECT_THROW(theTarget = theEmpty, std::out_of_range);
	EXPECT_TRUE(theTarget.empty());
	// Braces are needed: with parentheses the statement would declare a new variable named
	// theEmpty and copy nothing.
	EXPECT_THROW(qvStruct{theEmpty}, std::out_of_range);
}
