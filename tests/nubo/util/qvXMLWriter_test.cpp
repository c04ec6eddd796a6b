/*
 * Feeds sequences of start, text, attribute and end events to the XML writers and compares the
 * output. The stream writers produce text, to a string, a stream or a file, and remember the open
 * elements so that close() or destruction can end them. qvXMLTinyWriter instead builds a TinyXML
 * tree, moving a current node down on a start event and up on an end event. The last test replays
 * a parsed document through writeTinyXMLNode, which turns a tree back into such events for either
 * kind of writer.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <sstream>

#include "datastruct/qvObjReference.h"
#include "support/qvTempDirectory.h"
#include "util/qvXMLStreamWriter.h"
#include "util/qvXMLTinyWriter.h"

namespace
{
// Prints a tree as text so that two trees can be compared without walking them node by node.
std::string printed(const TiXmlNode& inNode)
{
	TiXmlPrinter thePrinter;
	inNode.Accept(&thePrinter);
	return thePrinter.CStr();
}
}

TEST(qvXMLStreamWriter, WritesIndentedElementsWithoutTheSelfClosingForm)
{
	qvXMLStringWriter theWriter;
	// Null arguments select the defaults: version 1.0, encoding utf-8 and no standalone attribute.
	theWriter.doWriteStartDocument(nullptr, nullptr, nullptr);
	theWriter.doWriteStartElement("root");
	theWriter.doWriteStartElement("child");
	theWriter.doWriteText("x", false);
	theWriter.doWriteEndElement();
	theWriter.doWriteStartElement("empty");
	theWriter.doWriteEndElement();
	theWriter.doWriteEndElement();
	// An end tag goes on a line of its own only after child elements; text keeps the element on
	// one line.
	EXPECT_EQ(theWriter.get(), "<?xml version='1.0' encoding='utf-8'?>\n"
	                           "<root>\n"
	                           "\t<child>x</child>\n"
	                           "\t<empty></empty>\n"
	                           "</root>");
}

TEST(qvXMLStreamWriter, DeclarationTextAndComments)
{
	// The stream is declared outside the block because the text is complete only after the writer
	// is destroyed.
	std::ostringstream theStream;
	{
		qvXMLStreamWriter theWriter(theStream);
		theWriter.doWriteStartDocument("1.1", "latin1", "yes");
		theWriter.doWriteStartElement("a");
		// Ordinary text has markup, quotes, tabs and line breaks escaped. With true the same
		// characters go unchanged into a CDATA section.
		theWriter.doWriteText("<&\t\n\r\"", false);
		theWriter.doWriteText("<&\t", true);
		theWriter.doWriteStartElement("b");
		theWriter.doWriteComment("note");
		// Attribute, document and unknown events leave no trace in the stream output.
		theWriter.doWriteAttributeString("dropped", "1");
		theWriter.doWriteDocument("file.xml");
		theWriter.doWriteUnknown("!DOCTYPE x");
		// Destruction closes the two open elements.
	}
	// The comment is indented for the level inside b, which gives two tabs right after the start
	// tag, and it ends with a line break. The end tag of b then follows without indentation.
	EXPECT_EQ(theStream.str(), "<?xml version='1.1' encoding='latin1' standalone='yes'?>\n"
	                           "<a>&lt;&amp;&#x09;&#x0A;&#x0D;&quot;<![CDATA[<&\t]]>\n"
	                           "\t<b>\t\t<!--note-->\n"
	                           "</b>\n</a>");

	qvXMLStringWriter theShort;
	// An empty standalone value is left out in the same way as a null one.
	theShort.doWriteStartDocument("1.0", "utf-8", "");
	theShort.doWriteStartElement("a");
	theShort.doWriteText("text", false);
	theShort.doWriteEndElement();
	// No element is open any more, so this surplus end event writes nothing.
	theShort.doWriteEndElement();
	EXPECT_EQ(theShort.get(), "<?xml version='1.0' encoding='utf-8'?>\n<a>text</a>");
}

TEST(qvXMLStreamWriter, CloseEndsEveryOpenElement)
{
	qvXMLStringWriter theWriter;
	theWriter.doWriteEndElement();
	EXPECT_EQ(theWriter.get(), "");
	theWriter.doWriteStartElement("a");
	theWriter.doWriteStartElement("b");
	theWriter.doWriteStartElement("c");
	theWriter.doWriteText("t", false);
	// Ends c, b and a, innermost first, and leaves nothing open, so the end event after it changes
	// nothing.
	EXPECT_TRUE(theWriter.close());
	EXPECT_EQ(theWriter.get(), "<a>\n\t<b>\n\t\t<c>t</c>\n\t</b>\n</a>");
	theWriter.doWriteEndElement();
	EXPECT_EQ(theWriter.get(), "<a>\n\t<b>\n\t\t<c>t</c>\n\t</b>\n</a>");

	qvXMLStringWriter theHelpers;
	theHelpers.doWriteStartElement("r");
	// Only an empty value is skipped; "0" is text like any other and is written.
	theHelpers.writeOptionalElement("skipped", "");
	theHelpers.writeOptionalElement("zero", "0");
	theHelpers.writeElementString("s", "a<b");
	// A reference prints as {#type-#id}, so type 4 with ID 12 gives {#4-#12}. References with a
	// default value, type 0, type 41 or an undefined ID are skipped. Type 40 is still accepted,
	// and so is ID 0, which must not be taken for a missing one.
	theHelpers.writeOptionalObjRef("none", qvObjReference());
	theHelpers.writeOptionalObjRef("type0", qvObjReference(objectType_unknown, 5));
	theHelpers.writeOptionalObjRef("type41", qvObjReference(static_cast<objectType>(41), 5));
	theHelpers.writeOptionalObjRef("noid", qvObjReference(objectType_dnsZone, qvObjReference::kUndefinedID));
	theHelpers.writeOptionalObjRef("zone", qvObjReference(objectType_dnsZone, 12));
	theHelpers.writeOptionalObjRef("last", qvObjReference(objectType_service, 0));
	theHelpers.doWriteEndDocument();
	EXPECT_EQ(theHelpers.get(), "<r>\n\t<zero>0</zero>\n\t<s>a&lt;b</s>\n\t<zone>{#4-#12}</zone>\n"
	                            "\t<last>{#40-#0}</last>\n</r>");
}

TEST(qvXMLFileWriter, WritesTheFileAndClosesIt)
{
	qvTempDirectory theDir;
	const std::string thePath = theDir / "out.xml";
	{
		// The block ends before the file is read, since the destructor has to write the end tag of
		// packages and close the file first.
		qvXMLFileWriter theWriter(thePath);
		ASSERT_TRUE(theWriter.isOpen());
		theWriter.doWriteStartDocument(nullptr, nullptr, nullptr);
		theWriter.doWriteStartElement("packages");
		theWriter.writeElementString("package", "p1");
	}
	EXPECT_EQ(qvTempDirectory::read(thePath),
	          "<?xml version='1.0' encoding='utf-8'?>\n<packages>\n\t<package>p1</package>\n</packages>");

	// Opening the same path again replaces the earlier content; otherwise the comparison with the
	// short text below would fail.
	qvXMLFileWriter theExplicit(thePath);
	theExplicit.doWriteStartElement("a");
	EXPECT_TRUE(theExplicit.close());
	EXPECT_FALSE(theExplicit.isOpen());
	// Events after close() are ignored and do not reach the file.
	theExplicit.doWriteStartElement("ignored");
	EXPECT_EQ(qvTempDirectory::read(thePath), "<a></a>");

	// The parent directory does not exist, so the file cannot be opened. Events are then
	// tolerated, and close() reports the failure.
	qvXMLFileWriter theNowhere(theDir / "missing/out.xml");
	EXPECT_FALSE(theNowhere.isOpen());
	theNowhere.doWriteStartElement("a");
	EXPECT_FALSE(theNowhere.close());

	// On Linux /dev/full can be opened, but writes to it fail for lack of space. The error thus
	// appears only while writing, and close() is where the caller learns of it.
	qvXMLFileWriter theFull("/dev/full");
	ASSERT_TRUE(theFull.isOpen());
	theFull.doWriteStartElement("a");
	theFull.doWriteText(std::string(100000, 'x').c_str(), false);
	EXPECT_FALSE(theFull.close());
}

TEST(qvXMLTinyWriter, BuildsATreeWithAttributes)
{
	TiXmlDocument theDoc;
	{
		qvXMLTinyWriter theWriter(theDoc);
		theWriter.doWriteStartDocument(nullptr, nullptr, nullptr);
		theWriter.doWriteStartElement("a");
		// Writing the same attribute again replaces its value and keeps its place, so k ends up as
		// w, ahead of n.
		theWriter.doWriteAttributeString("k", "v");
		theWriter.doWriteAttributeString("k", "w");
		theWriter.doWriteAttributeString("n", "1");
		theWriter.doWriteText("", false);
		theWriter.doWriteText("t", false);
		theWriter.doWriteStartElement("c");
		theWriter.doWriteText("<x>", true);
		theWriter.doWriteEndElement();
		theWriter.doWriteComment("note");
		theWriter.doWriteUnknown("!DOCTYPE x");
		theWriter.doWriteEndElement();
		theWriter.doWriteEndDocument();
		// Above the top of the tree every event is ignored.
		theWriter.doWriteEndElement();
		// One end event more than there were start events moves above the document, leaving no
		// current node. Later events have nowhere to attach and are dropped.
		EXPECT_EQ(theWriter.getCurrentNode(), nullptr);
		theWriter.doWriteStartElement("ignored");
		theWriter.doWriteText("ignored", false);
	}
	TiXmlPrinter thePrinter;
	// Stream printing leaves out indentation and line breaks, so the tree compares as a single
	// line.
	thePrinter.SetStreamPrinting();
	theDoc.Accept(&thePrinter);
	EXPECT_STREQ(thePrinter.CStr(),
	             "<?xml version=\"1.0\" encoding=\"utf-8\" ?><a k=\"w\" n=\"1\">t<c><![CDATA[<x>]]></c><!--note--><!DOCTYPE x></a>");

	// Attributes do not attach to a node that is no element, and a null node takes nothing.
	TiXmlDocument theOther;
	qvXMLTinyWriter theDocWriter(theOther);
	theDocWriter.doWriteAttributeString("k", "v");
	EXPECT_EQ(theOther.FirstChild(), nullptr);
	qvXMLTinyWriter theNull(static_cast<TiXmlNode*>(nullptr));
	theNull.doWriteStartElement("a");
	theNull.doWriteText("t", false);
	theNull.doWriteEndElement();
}

TEST(qvXMLTinyWriter, ReplayingAParsedDocumentReproducesIt)
{
	// The declaration has no encoding, which matters for the stream writer at the end of this
	// test.
	const char* kXml = "<?xml version=\"1.0\" standalone=\"no\" ?><!DOCTYPE d><!--top--><r a=\"1\" b=\"2\"><x>text</x>"
	                   "<y><![CDATA[raw <data>]]></y><z /></r>";
	TiXmlDocument theSource("source.xml");
	theSource.Parse(kXml);
	ASSERT_FALSE(theSource.Error()) << theSource.ErrorDesc();

	TiXmlDocument theCopy;
	qvXMLTinyWriter theWriter(theCopy);
	theWriter.writeTinyXMLNode(theSource);
	EXPECT_EQ(printed(theCopy), printed(theSource));

	// Into an element: after more end events than start events nodes go next to the ancestors.
	TiXmlDocument theTarget;
	// The document takes ownership of the holder; the writer only gets a pointer to it.
	TiXmlElement* theHolder = new TiXmlElement("holder");
	theTarget.LinkEndChild(theHolder);
	qvXMLTinyWriter theInner(theHolder);
	// Only the children of r are replayed, so r itself does not appear inside the holder.
	theInner.writeTinyXMLChildren(theSource.RootElement());
	// No element was started since the holder, so this end event moves up to the document, and
	// sibling lands next to the holder instead of inside it.
	theInner.doWriteEndElement();
	theInner.doWriteStartElement("sibling");
	theInner.writeTinyXMLNode(static_cast<const TiXmlNode*>(nullptr));
	theInner.writeTinyXMLChildren(static_cast<const TiXmlNode*>(nullptr));
	TiXmlPrinter thePrinter;
	thePrinter.SetStreamPrinting();
	theTarget.Accept(&thePrinter);
	EXPECT_STREQ(thePrinter.CStr(), "<holder><x>text</x><y><![CDATA[raw <data>]]></y><z /></holder><sibling />");

	// The stream writer gets the same events; it drops attributes and the document node.
	qvXMLStringWriter theText;
	theText.writeTinyXMLNode(theSource);
	// TinyXML gives an empty string for the absent encoding. Since only null selects the default,
	// the output has encoding='' and not utf-8.
	EXPECT_EQ(theText.get(), "<?xml version='1.0' encoding='' standalone='no'?>\n<!--top-->\n<r>\n\t<x>text</x>\n"
	                         "\t<y><![CDATA[raw <data>]]></y>\n\t<z></z>\n</r>");
}
