/*
 * Exercises a compact byte-token form of XML from both ends. Writer calls or a parsed document
 * become tokens in a net buffer, and a reader over those bytes replays them, either as recorded
 * event strings or as TinyXML nodes. Expected streams are spelled out byte by byte, so a change to
 * the wire format fails here even if both ends still agree with each other. The zero token ends a
 * stream, and the net writer adds it on destruction if nobody has, which is why writers live in
 * inner blocks that close before the buffer is examined. Short, malformed and too deeply nested
 * streams are replayed as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "util/qvXMLNetWriter.h"
#include "util/qvXMLTinyWriter.h"

namespace
{
typedef std::vector<un8> Bytes;

Bytes written(const qvNetWriter& inWriter)
{
	return Bytes(inWriter.getBuffer(), inWriter.getBuffer() + inWriter.count());
}

// Taking int lets character literals and values up to 255 stand in one list; each is then cut to a
// byte.
Bytes bytes(std::initializer_list<int> inValues)
{
	Bytes theBytes;
	for (const int theValue : inValues)
		theBytes.push_back(static_cast<un8>(theValue));
	return theBytes;
}

// The events a replay hands to the tree writer, as text.
class qvRecordingWriter : public qvXMLTinyWriter
{
public:
	// The overrides below only record, so no node is needed. The cast gives the null a node
	// pointer type for the base constructor.
	qvRecordingWriter() : qvXMLTinyWriter(static_cast<TiXmlNode*>(nullptr)) {}
	// The parts are joined as C strings, which a null would break. A replay passes empty strings
	// for absent parts, as in "decl(,,yes)".
	void doWriteStartDocument(const char* inVersion, const char* inEncoding, const char* inStandalone) override
	{
		itsEvents.push_back(std::string("decl(") + inVersion + "," + inEncoding + "," + inStandalone + ")");
	}
	void doWriteEndDocument() override { itsEvents.push_back("end-document"); }
	// A start is recorded as "<name" and an end as a bare ">", because the end token carries no
	// name.
	void doWriteStartElement(const char* inName) override { itsEvents.push_back(std::string("<") + inName); }
	void doWriteEndElement() override { itsEvents.push_back(">"); }
	void doWriteText(const char* inText, bool inCData) override
	{
		itsEvents.push_back(std::string(inCData ? "cdata:" : "text:") + inText);
	}
	void doWriteAttributeString(const char* inName, const char* inValue) override
	{
		itsEvents.push_back(std::string("@") + inName + "=" + inValue);
	}
	void doWriteComment(const char* inText) override { itsEvents.push_back(std::string("comment:") + inText); }
	void doWriteDocument(const char* inValue) override { itsEvents.push_back(std::string("document:") + inValue); }
	void doWriteUnknown(const char* inText) override { itsEvents.push_back(std::string("unknown:") + inText); }

	std::vector<std::string> itsEvents;
};

std::vector<std::string> replay(const Bytes& inBytes, un32* outConsumed = nullptr)
{
	qvNetReader theReader(inBytes.data(), static_cast<un32>(inBytes.size()));
	qvRecordingWriter theWriter;
	theWriter.read(theReader);
	// The count shows where the replay stopped, which matters when other data follows the stream.
	if (outConsumed)
		*outConsumed = theReader.count();
	return theWriter.itsEvents;
}

std::string printedNetXml(const TiXmlNode& inNode)
{
	TiXmlPrinter thePrinter;
	// No indent and no line breaks put the tree on one line, so it compares as a plain string.
	// TinyXML prints an empty element as "<a />".
	thePrinter.SetIndent("");
	thePrinter.SetLineBreak("");
	inNode.Accept(&thePrinter);
	return thePrinter.Str();
}
}

TEST(qvXMLNetWriter, ElementWithAttributeAndText)
{
	qvDynamicNetWriter theBody(64);
	{
		qvXMLNetWriter theWriter(theBody);
		theWriter.doWriteStartElement("a");
		theWriter.doWriteAttributeString("k", "v");
		theWriter.doWriteText("t", false);
		theWriter.doWriteEndElement();
		theWriter.doWriteEndDocument();
		EXPECT_TRUE(theWriter.isEnded());
	}
	// Each string ends in a zero byte. The 7 of a text token is followed by a flag, 0 for plain
	// text and 1 for CDATA, and only then by the text. The last 0 is the end token, which appears
	// once although the writer was also destroyed after the explicit end.
	EXPECT_EQ(written(theBody), bytes({4, 'a', 0, 6, 'k', 0, 'v', 0, 7, 0, 't', 0, 5, 0}));
}

TEST(qvXMLNetWriter, EveryTokenIsWrittenAndReplayed)
{
	qvDynamicNetWriter theBody(64);
	{
		qvXMLNetWriter theWriter(theBody);
		theWriter.doWriteDocument("file.xml");
		// A null version and encoding are written as empty strings, the two zero bytes after the
		// 2, so the three parts keep their places.
		theWriter.doWriteStartDocument(nullptr, nullptr, "yes");
		theWriter.doWriteComment("c");
		theWriter.doWriteStartElement("r");
		theWriter.doWriteText("x<y", true);
		// Empty text still gets its token, 7, 0, 0, and is replayed as an event.
		theWriter.doWriteText("", false);
		theWriter.doWriteUnknown("!DOCTYPE r");
		// No explicit end of document follows, so the destructor writes the 0 that stands before
		// 0xAB in the expected bytes.
		theWriter.doWriteEndElement();
	}
	theBody.putUn8(0xAB); // what the message carries after the stream
	const Bytes kExpected = bytes({1,   'f', 'i', 'l', 'e', '.', 'x', 'm', 'l', 0,   2,   0, 0, 'y', 'e', 's', 0,
	                               3,   'c', 0,   4,   'r', 0,   7,   1,   'x', '<', 'y', 0, 7, 0,   0,   8,   '!',
	                               'D', 'O', 'C', 'T', 'Y', 'P', 'E', ' ', 'r', 0,   5,   0, 0xAB});
	EXPECT_EQ(written(theBody), kExpected);

	un32 theConsumed = 0;
	EXPECT_EQ(replay(kExpected, &theConsumed),
	          (std::vector<std::string>{"document:file.xml", "decl(,,yes)", "comment:c", "<r", "cdata:x<y", "text:",
	                                    "unknown:!DOCTYPE r", ">"}));
	// The replay must stop right after the end token and leave the trailing 0xAB to whoever reads
	// the message next.
	EXPECT_EQ(theConsumed, kExpected.size() - 1);
}

TEST(qvXMLNetWriter, TheStreamEndsExactlyOnce)
{
	qvDynamicNetWriter theBody(16);
	{
		qvXMLNetWriter theWriter(theBody);
		theWriter.doWriteStartElement("a");
	}
	// The element is still open when the writer goes. Destruction adds only the end token, not the
	// 5 that would close the element.
	EXPECT_EQ(written(theBody), bytes({4, 'a', 0, 0}));

	theBody.clear();
	{
		qvXMLNetWriter theWriter(theBody);
		// The first call writes the token. The second, the writes after it and the destructor add
		// nothing.
		theWriter.doWriteEndDocument();
		theWriter.doWriteEndDocument();
		theWriter.doWriteStartElement("ignored");
		theWriter.doWriteText("ignored", false);
	}
	EXPECT_EQ(written(theBody), bytes({0}));

	// A fixed writer that is full cannot take the end token; destruction still does not throw.
	un8 theSmall[3];
	// The start of "a" takes 4, 'a' and 0, exactly the three bytes there are, so the end token is
	// the first byte that does not fit.
	qvNetWriter theFixed(theSmall, sizeof theSmall);
	{
		qvXMLNetWriter theWriter(theFixed);
		theWriter.doWriteStartElement("a");
	}
	EXPECT_FALSE(theFixed.good());
}

TEST(qvXMLTinyWriter, StrayTokensAreSkipped)
{
	// 9, 0xFF and 200 are not tokens and are passed over one byte at a time, so the 5 between them
	// still closes the element.
	EXPECT_EQ(replay(bytes({4, 'a', 0, 9, 5, 0xFF, 200, 0})), (std::vector<std::string>{"<a", ">"}));
	EXPECT_EQ(replay(bytes({9, 10, 0})), std::vector<std::string>{});
}

TEST(qvXMLTinyWriter, ShortStreamsFailWithTheReadersError)
{
	const Bytes kStream = bytes({4, 'a', 'b', 0, 6, 'k', 0, 'v', 0, 7, 1, 't', 0, 5, 0});
	// Cuts of 0 to 14 bytes out of 15 all lack at least the end token, so no prefix may be
	// accepted as complete.
	for (size_t theCut = 0; theCut < kStream.size(); ++theCut)
	{
		const Bytes theShort(kStream.begin(), kStream.begin() + static_cast<long>(theCut));
		TiXmlElement theRoot("root");
		qvXMLTinyWriter theWriter(theRoot);
		qvNetReader theReader(theShort.data(), static_cast<un32>(theShort.size()));
		try
		{
			theWriter.read(theReader);
			ADD_FAILURE() << theCut;
		}
		catch (const std::out_of_range& theError)
		{
			const std::string theText = theError.what();
			// A cut can fall where a single byte is due or inside a zero-terminated string, so
			// either of the reader's two errors is accepted.
			EXPECT_TRUE(theText == "qvNetReader::getData" || theText == "qvNetReader::getConstString") << theText;
		}
		EXPECT_FALSE(theReader.good());
	}
	// Nodes added before the failure stay.
	const Bytes kCut = bytes({4, 'a', 0, 4, 'b'});
	TiXmlElement theRoot("root");
	qvXMLTinyWriter theWriter(theRoot);
	qvNetReader theReader(kCut.data(), static_cast<un32>(kCut.size()));
	EXPECT_THROW(theWriter.read(theReader), std::out_of_range);
	// The name "b" lacks its terminator, so no node is made for it, while "a" had been added
	// already.
	EXPECT_EQ(printedNetXml(theRoot), "<root><a /></root>");
}

TEST(qvXMLTinyWriter, ReplayBuildsTheTree)
{
	// In order: a declaration with three empty parts, "r" with attribute "k" set twice, "c"
	// holding the CDATA "a&", an empty text, a comment, a plain text, the end of "r" and the end
	// token.
	const Bytes kStream = bytes({2, 0, 0, 0, 4, 'r', 0, 6, 'k', 0, 'v', 0, 6, 'k', 0, 'w', 0, 4, 'c', 0, 7, 1,
	                             'a', '&', 0, 5, 7, 0, 0, 3, 'n', 0, 7, 0, 't', 0, 5, 0});
	TiXmlDocument theDocument;
	qvXMLTinyWriter theWriter(theDocument);
	qvNetReader theReader(kStream.data(), static_cast<un32>(kStream.size()));
	theWriter.read(theReader);
	// Both elements were closed, so the writer is back at the node it started from.
	EXPECT_EQ(theWriter.getCurrentNode(), &theDocument);
	const TiXmlDeclaration* theDeclaration = theDocument.FirstChild()->ToDeclaration();
	ASSERT_NE(theDeclaration, nullptr);
	EXPECT_STREQ(theDeclaration->Version(), "");
	EXPECT_STREQ(theDeclaration->Encoding(), "");
	const TiXmlElement* theRoot = theDocument.RootElement();
	ASSERT_NE(theRoot, nullptr);
	// The second value for the same attribute replaces the first.
	EXPECT_STREQ(theRoot->Attribute("k"), "w");
	const TiXmlText* theCData = theRoot->FirstChildElement("c")->FirstChild()->ToText();
	ASSERT_NE(theCData, nullptr);
	EXPECT_TRUE(theCData->CDATA());
	EXPECT_STREQ(theCData->Value(), "a&");
	// The empty text added no node; the comment and the text follow the element.
	const TiXmlNode* theNext = theRoot->FirstChildElement("c")->NextSibling();
	ASSERT_NE(theNext, nullptr);
	EXPECT_NE(theNext->ToComment(), nullptr);
	EXPECT_NE(theNext->NextSibling()->ToText(), nullptr);
	EXPECT_EQ(theNext->NextSibling()->NextSibling(), nullptr);
}

TEST(qvXMLTinyWriter, ReplayNeverClimbsAboveItsNode)
{
	TiXmlElement theTop("top");
	// LinkEndChild hands the new element to theTop, which deletes it, and returns the linked node.
	TiXmlElement* theStart = theTop.LinkEndChild(new TiXmlElement("start"))->ToElement();
	qvXMLTinyWriter theWriter(theStart);
	// Two end elements too many, then an element that would land beside "start" (or above it).
	const Bytes kStream = bytes({5, 5, 4, 'a', 0, 5, 5, 5, 4, 'b', 0, 0});
	qvNetReader theReader(kStream.data(), static_cast<un32>(kStream.size()));
	theWriter.read(theReader);
	EXPECT_EQ(printedNetXml(theTop), "<top><start><a /><b /></start></top>");
	// "b" was left open, so it remains the current node.
	EXPECT_EQ(theWriter.getCurrentNode(), theStart->LastChild());
}

TEST(qvXMLTinyWriter, NestingDepthIsBounded)
{
	// Builds a chain of elements "e", each opened inside the one before, then closed one by one
	// and ended. At depth 2 that is 4, 'e', 0, 4, 'e', 0, 5, 5, 0.
	auto theNested = [](un32 inDepth) {
		Bytes theStream;
		for (un32 i = 0; i < inDepth; ++i)
			theStream.insert(theStream.end(), {4, 'e', 0});
		for (un32 i = 0; i < inDepth; ++i)
			theStream.push_back(5);
		theStream.push_back(0);
		return theStream;
	};
	{
		// The limit itself is still allowed; one level more, below, is not.
		const Bytes theStream = theNested(kMaxCompactXMLDepth);
		TiXmlElement theRoot("root");
		qvXMLTinyWriter theWriter(theRoot);
		qvNetReader theReader(theStream.data(), static_cast<un32>(theStream.size()));
		theWriter.read(theReader);
		EXPECT_EQ(theWriter.getCurrentNode(), &theRoot);
	}
	{
		const Bytes theStream = theNested(kMaxCompactXMLDepth + 1);
		TiXmlElement theRoot("root");
		qvXMLTinyWriter theWriter(theRoot);
		qvNetReader theReader(theStream.data(), static_cast<un32>(theStream.size()));
		// A malformed stream, not a short one: the library's error for unexpected data, with the
		// reader still good.
		try
		{
			theWriter.read(theReader);
			ADD_FAILURE() << "a stream nested too deeply was read";
		}
		catch (const qvException& theError)
		{
			EXPECT_EQ(theError.code(), 772);
			EXPECT_STREQ(theError.what(), qvStandardTexts::kUnexpectedData);
		}
		EXPECT_TRUE(theReader.good());
	}
}

TEST(qvXMLTinyWriter, AParsedDocumentTravelsWhole)
{
	// The name given here becomes the document's value and travels in the first token.
	TiXmlDocument theSource("answer.xml");
	theSource.Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?><!-- note --><r a=\"1\" b=\"2\"><x>t</x>"
	                "<y><![CDATA[<raw>]]></y><z/></r>");
	ASSERT_FALSE(theSource.Error());
	qvDynamicNetWriter theBody(64);
	{
		qvXMLNetWriter theWriter(theBody);
		theWriter.writeTinyXMLNode(theSource);
	}
	const Bytes theBytes = written(theBody);
	// Stops the test before the first byte of an empty buffer would be read.
	ASSERT_FALSE(theBytes.empty());
	EXPECT_EQ(theBytes[0], qvXMLNetWriter::token_document);

	const std::vector<std::string> theEvents = replay(theBytes);
	// The declaration has no standalone part, so its third place is empty. The comment keeps its
	// inner spaces, and the empty "z" is a start directly followed by an end.
	EXPECT_EQ(theEvents, (std::vector<std::string>{"document:answer.xml", "decl(1.0,utf-8,)", "comment: note ", "<r",
	                                               "@a=1", "@b=2", "<x", "text:t", ">", "<y", "cdata:<raw>", ">",
	                                               "<z", ">", ">"}));

	TiXmlElement theTarget("target");
	qvXMLTinyWriter theTree(theTarget);
	qvNetReader theReader(theBytes.data(), static_cast<un32>(theBytes.size()));
	theTree.read(theReader);
	const TiXmlElement* theRoot = theTarget.FirstChildElement("r");
	ASSERT_NE(theRoot, nullptr);
	// Only the root elements are compared, since the target is an element and not a document. The
	// declaration and the comment were checked as events above.
	EXPECT_EQ(printedNetXml(*theRoot), printedNetXml(*theSource.RootElement()));
}
