/*
 * Checks the record class qvResourceRecord: how it stores, compares, orders, classifies and
 * serialises DNS records. Names under the zone of a record's collection are stored relative to it,
 * and the same record is then taken through data-field edits, equality and hash, two binary
 * layouts and an XML form. The binary tests compare the writer's output with bytes laid out by
 * hand in Expect, so a symmetrical mistake in writing and reading would still show. InZone
 * supplies records that belong to a collection, while records built with a null collection keep
 * their names as given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "datastruct/qvRecordCollection.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "support/qvAssertionCapture.h"
#include "util/qvIPv6.h"
#include "util/qvProperties.h"
#include "util/qvXMLEmptyWriter.h"
#include "util/qvXMLTinyWriter.h"
#include "qvExceptions.h"

#include <tinyxml.h>

typedef qvResourceRecord RR;

namespace
{
typedef std::vector<un8> Bytes;

// Copies exactly count() bytes from the start of the buffer, so that a comparison also notices a
// wrong length.
Bytes written(const qvNetWriter& inWriter)
{
	return Bytes(inWriter.getBuffer(), inWriter.getBuffer() + inWriter.count());
}

// Lays out expected bytes without using the writer under test. Each call appends one value and
// returns the same object, so a whole record can be written as one chain in wire order.
struct Expect
{
	Bytes itsBytes;
	Expect& u8(un8 inValue)
	{
		itsBytes.push_back(inValue);
		return *this;
	}
	Expect& u16(un16 inValue)
	{
		// High byte first: 15 becomes 00 0F.
		itsBytes.push_back(static_cast<un8>(inValue >> 8));
		itsBytes.push_back(static_cast<un8>(inValue));
		return *this;
	}
	Expect& u32(un32 inValue)
	{
		// Shifts of 24, 16, 8 and 0 give the high byte first, so 0x01020304 becomes 01 02 03 04.
		// The counter has to be signed, because the loop ends when it reaches -8.
		for (int theShift = 24; theShift >= 0; theShift -= 8)
			itsBytes.push_back(static_cast<un8>(inValue >> theShift));
		return *this;
	}
	Expect& text(const char* inText)
	{
		// The extra one takes in the terminating zero, which ends a text on the wire. An empty
		// text is therefore a single zero byte.
		itsBytes.insert(itsBytes.end(), inText, inText + std::strlen(inText) + 1);
		return *this;
	}
};

// A record held by a collection for the zone.
struct InZone
{
	explicit InZone(const char* inZone) : itsZone(inZone) {}
	// Returns the record inside the collection, not the one passed in. Tests go on using such
	// references after adding more records, so they rely on addRecord leaving the records already
	// held where they are.
	RR& add(const char* inName, qvResRecType inType, const char* inData)
	{
		// The record is built without a collection, so its names are made relative only when the
		// collection takes it in.
		return *itsZone.addRecord(RR(nullptr, inName, "", inType, inData, "", 0, true));
	}
	qvRecordCollection itsZone;
};
}

TEST(qvResourceRecord, ConstructionAndCopies)
{
	const RR theDefault;
	// This value stands for "no id"; the XML form leaves the reference out for it.
	EXPECT_EQ(theDefault.recordID(), 0xFFFFFFFFu);
	EXPECT_EQ(theDefault.type(), kUnknownRecord);
	EXPECT_TRUE(theDefault.isEnabled());
	EXPECT_FALSE(theDefault.isFromComment());
	EXPECT_EQ(theDefault.collection(), nullptr);
	EXPECT_TRUE(theDefault.empty(false));

	qvRecordCollection theZone("example.");
	RR theRecord(&theZone, 12, "www.example.", "1h", kCNAMERecord, "host.example.", "note", 77, false);
	EXPECT_EQ(theRecord.name(), "www");
	EXPECT_EQ(theRecord.data(), "host");
	EXPECT_EQ(theRecord.recordID(), 12u);
	EXPECT_EQ(theRecord.aging(), 77u);
	theRecord.setFromComment(true);
	theRecord.setAlignedLayout(true);
	theRecord.properties().putString("Key", "v");

	// The copy constructor carries over the fields, the properties and the from-comment flag, but
	// neither the collection nor the aligned layout. A copy therefore stands outside the zone,
	// with its names still in relative form.
	const RR theCopy(theRecord);
	EXPECT_EQ(theCopy.collection(), nullptr);
	EXPECT_FALSE(theCopy.alignedLayout());
	EXPECT_TRUE(theCopy.isFromComment());
	EXPECT_EQ(theCopy.properties().getString("key"), "v");
	EXPECT_EQ(theCopy.comment(), "note");

	// Declared first and assigned afterwards so that operator= runs, not the copy constructor.
	// Unlike the constructor, assignment takes over the collection and the aligned layout too.
	RR theAssigned;
	theAssigned = theRecord;
	EXPECT_EQ(theAssigned.collection(), &theZone);
	EXPECT_TRUE(theAssigned.alignedLayout());
	EXPECT_EQ(theAssigned.properties().getString("KEY"), "v");
	// Copies do not share their properties.
	theAssigned.properties().putString("Key", "w");
	EXPECT_EQ(theRecord.properties().getString("key"), "v");

	// TXT data is cut into strings of at most 255 characters joined by TABs: 600 gives 255, 255
	// and 90.
	const RR theTXT(nullptr, "t", "", kTXTRecord, std::string(600, 'x'), "", 0, true);
	EXPECT_EQ(theTXT.data(), std::string(255, 'x') + "\t" + std::string(255, 'x') + "\t" + std::string(90, 'x'));
	// The last constructor argument switches the splitting off, so all 600 characters stay in one
	// piece.
	const RR theUnsplit(nullptr, "t", "", kTXTRecord, std::string(600, 'x'), "", 0, true, true);
	EXPECT_EQ(theUnsplit.data().size(), 600u);
	// An escaped TAB does not split; a cut never separates a backslash from what it escapes.
	EXPECT_EQ(RR::splitLongDataStrings("ab\\\tcd\t\tef", 6), "ab\\\tcd\t\tef");
	// Four characters would end on the backslash, so the cut moves back to after "abc". The rest,
	// backslash, quote, "de", is exactly four long.
	EXPECT_EQ(RR::splitLongDataStrings("abc\\\"de", 4), "abc\t\\\"de");
	// A decimal escape of a backslash and three digits is kept whole as well. The cut falls before
	// it, the escape fills a string of four by itself, and "cdef" follows.
	EXPECT_EQ(RR::splitLongDataStrings("ab\\065cdef", 4), "ab\t\\065\tcdef");
	// No string ends in a backslash, or the TAB after it would read as escaped: a window of
	// backslashes only takes the rest of its run and what follows, longer than the limit.
	EXPECT_EQ(RR::splitLongDataStrings("a\\\\bcd", 2), "a\t\\\\b\tcd");
	// The TAB at the end stays and leaves an empty last string behind it.
	EXPECT_EQ(RR::splitLongDataStrings("abcde\t", 2), "ab\tcd\te\t");
	// The window of two holds only backslashes, so the string takes the third one and the digits
	// 065 it escapes. That makes six characters despite the limit of two, and "xy" starts the next
	// string.
	EXPECT_EQ(RR::splitLongDataStrings("\\\\\\065xy", 2), "\\\\\\065\txy");
	// Splitting what was split changes nothing, however the backslashes fall.
	const std::string kSplit[] = {std::string(600, '\\'),
	                              "ab" + std::string(300, '\\') + "\tcd",
	                              "x" + std::string(301, '\\') + "123" + std::string(260, 'y'),
	                              std::string(255, '\\') + "\"" + std::string(255, '\\') + "q"};
	// Checks both the function and the constructor, since data taken from one record and given to
	// another goes through the split a second time.
	for (const std::string& theData : kSplit)
	{
		const std::string theOnce = RR::splitLongDataStrings(theData, 255);
		EXPECT_EQ(RR::splitLongDataStrings(theOnce, 255), theOnce) << theData.size();
		const RR theRecord(nullptr, "t", "", kTXTRecord, theData, "", 0, true);
		const RR theAgain(nullptr, "t", "", kTXTRecord, theRecord.data(), "", 0, true);
		EXPECT_EQ(theAgain.data(), theRecord.data()) << theData.size();
	}
}

TEST(qvResourceRecord, RelativeNamesInAZone)
{
	InZone theZone("example.");
	RR& theRecord = theZone.add("", kARecord, "192.0.2.1");
	struct Case
	{
		const char* itsName;
		const char* itsStored;
	};
	// The zone is matched without regard to case, and what remains keeps its own letters:
	// "H.EXAMPLE." gives "H". The match has to be on whole labels, so "hexample." is left alone,
	// and a name without its final dot counts as relative already. The zone's own name becomes the
	// empty string.
	const Case kCases[] = {
	    {"h.example.", "h"},
	    {"H.EXAMPLE.", "H"},
	    {"a.b.Example.", "a.b"},
	    {"example.", ""},
	    {"h.example", "h.example"},
	    {"hexample.", "hexample."},
	    {"h.other.", "h.other."},
	    {"h", "h"},
	};
	for (const auto& theCase : kCases)
	{
		theRecord.setName(theCase.itsName);
		EXPECT_EQ(theRecord.name(), theCase.itsStored) << theCase.itsName;
	}

	// In MX data only field 1 is a domain name, so the preference in field 0 is never shortened. A
	// host equal to the zone leaves the field empty but keeps the TAB before it.
	RR& theMX = theZone.add("", kMXRecord, "10\tmail.example.");
	EXPECT_EQ(theMX.data(), "10\tmail");
	theMX.setData("10\texample.");
	EXPECT_EQ(theMX.data(), "10\t");
	theMX.setData("10\tmail.other.");
	EXPECT_EQ(theMX.data(), "10\tmail.other.");
	// With true the field is completed from the collection's zone: "mx" becomes "mx.example.",
	// while a name ending in a dot and the number in field 0 come back as they are.
	EXPECT_EQ(theMX.getDataField(1, true), "mail.other.");
	theMX.setData("10\tmx");
	EXPECT_EQ(theMX.getDataField(1, true), "mx.example.");
	EXPECT_EQ(theMX.getDataField(0, true), "10");
	// A string in place of the flag is used as the origin instead of the collection's zone. It is
	// appended as it stands, even when it is "@".
	EXPECT_EQ(theMX.getDataField(1, "other."), "mx.other.");
	EXPECT_EQ(theMX.getDataField(1, "@"), "mx.@");
	theMX.setData("10\t");
	// An empty name field means the origin itself, so the result is the bare origin with no dot in
	// front. "@" in the data is read the same way.
	EXPECT_EQ(theMX.getDataField(1, true), "example.");
	EXPECT_EQ(theMX.getDataField(1, "other."), "other.");
	theMX.setData("10\t@");
	EXPECT_EQ(theMX.getDataField(1, "other."), "other.");

	// SOA data has two names, in fields 0 and 1; the five numbers after them stay untouched.
	RR& theSOA = theZone.add("example.", kSOARecord, "ns1.example.\thostmaster.example.\t1\t3600\t600\t86400\t60");
	EXPECT_EQ(theSOA.name(), "");
	EXPECT_EQ(theSOA.data(), "ns1\thostmaster\t1\t3600\t600\t86400\t60");
	EXPECT_EQ(theSOA.fullyQualifiedName(), "example.");

	RR& theSRV = theZone.add("_sip._tcp.example.", kSRVRecord, "0\t5\t5060\tsip.example.");
	EXPECT_EQ(theSRV.name(), "_sip._tcp");
	EXPECT_EQ(theSRV.data(), "0\t5\t5060\tsip");

	// Both RP fields are names, and the second one equals the zone, so the data ends in a TAB.
	RR& theRP = theZone.add("", kRPRecord, "admin.example.\texample.");
	EXPECT_EQ(theRP.data(), "admin\t");

	// NAPTR data is changed in two ways: the quotes around fields 2 to 4 are dropped, and the name
	// in field 5 is made relative. addDomainDataSuffix puts the quotes back.
	RR& theNAPTR = theZone.add("", kNAPTRRecord, "100\t10\t\"u\"\t\"E2U+sip\"\t\"!^.*$!sip:x@example.com!\"\tsip.example.");
	EXPECT_EQ(theNAPTR.data(), "100\t10\tu\tE2U+sip\t!^.*$!sip:x@example.com!\tsip");

	// The signer in field 7 equals the zone and becomes empty, which leaves two TABs in a row.
	// Dropping one of them would shift the signature into the wrong field.
	RR& theRRSIG = theZone.add("", kRRSIGRecord, "A\t8\t2\t3600\t1\t2\t3\texample.\tsig");
	EXPECT_EQ(theRRSIG.data(), "A\t8\t2\t3600\t1\t2\t3\t\tsig");
	RR& theNSEC = theZone.add("", kNSECRecord, "next.example.\tA NS");
	EXPECT_EQ(theNSEC.data(), "next\tA NS");
	// TXT data holds no domain names, so text that merely looks like one of the zone's hosts is
	// kept.
	RR& theTXT = theZone.add("", kTXTRecord, "host.example.");
	EXPECT_EQ(theTXT.data(), "host.example.");

	EXPECT_EQ(theRecord.fullyQualifiedString("h"), "h.example.");
	EXPECT_EQ(theRecord.fullyQualifiedString(""), "example.");
	EXPECT_EQ(theRecord.fullyQualifiedString("h.other."), "h.other.");
	// Without a collection there is no zone to complete the name with, so it comes back unchanged.
	const RR theFree(nullptr, "h", "", kARecord, "", "", 0, true);
	EXPECT_EQ(theFree.fullyQualifiedString("h"), "h");
}

TEST(qvResourceRecord, RelativeNamesInTheRootZone)
{
	InZone theRoot(".");
	// In the root zone the name loses its final dot but the data keeps it, so the same host is
	// stored in two forms.
	RR& theNS = theRoot.add("a.root-servers.net.", kNSRecord, "a.root-servers.net.");
	EXPECT_EQ(theNS.name(), "a.root-servers.net");
	EXPECT_EQ(theNS.data(), "a.root-servers.net.");
	EXPECT_EQ(theNS.fullyQualifiedName(), "a.root-servers.net.");
	// The root's name is itself a dot, so completing "h" adds one dot and not two.
	EXPECT_EQ(theNS.fullyQualifiedString("h"), "h.");
	theNS.setName(".");
	EXPECT_EQ(theNS.name(), "");
	EXPECT_EQ(theNS.fullyQualifiedName(), ".");

	std::string theName = "host.";
	// The return value says whether something was cut. The second call finds no final dot left on
	// "host" and reports false. The version for data never cuts for the root or for an empty zone.
	EXPECT_TRUE(RR::clipDomainNameSuffix("", theName));
	EXPECT_EQ(theName, "host");
	EXPECT_FALSE(RR::clipDomainNameSuffix(".", theName));
	std::string theData = "10\tmail.";
	EXPECT_FALSE(RR::clipDomainDataSuffix(".", kMXRecord, theData));
	EXPECT_FALSE(RR::clipDomainDataSuffix("", kMXRecord, theData));
	EXPECT_EQ(theData, "10\tmail.");

	// An empty zone name: names lose their final dot only.
	InZone theNone("");
	RR& theRecord = theNone.add("h.example.", kCNAMERecord, "x.example.");
	EXPECT_EQ(theRecord.name(), "h.example.");
	// Joining a collection with an empty zone name left the dot in place; it is setName that
	// removes it.
	theRecord.setName("h.example.");
	EXPECT_EQ(theRecord.name(), "h.example");
	EXPECT_EQ(theRecord.data(), "x.example.");
}

TEST(qvResourceRecord, AbsoluteDataForTheWriter)
{
	struct Case
	{
		const char* itsZone;
		qvResRecType itsType;
		const char* itsData;
		const char* itsResult;
		bool itsChanged;
	};
	// The reverse of the shortening. An empty name becomes the zone, and absolute names stay. With
	// "@" as the zone only empty names are filled in, and "mail" remains relative. For NAPTR, bare
	// fields 2 to 4 get quotes, quoted ones are not quoted twice, and an empty one becomes a pair
	// of quotes. An empty zone changes nothing here.
	const Case kCases[] = {
	    {"example.", kMXRecord, "10\tmail", "10\tmail.example.", true},
	    {"example.", kMXRecord, "10\t", "10\texample.", true},
	    {"example.", kMXRecord, "10\tmail.other.", "10\tmail.other.", false},
	    {"@", kMXRecord, "10\t", "10\t@", true},
	    {"@", kMXRecord, "10\tmail", "10\tmail", false},
	    {"example.", kSOARecord, "ns1\t\t1\t2\t3\t4\t5", "ns1.example.\texample.\t1\t2\t3\t4\t5", true},
	    {"example.", kARecord, "192.0.2.1", "192.0.2.1", false},
	    {"example.", kNAPTRRecord, "1\t2\tu\t\"E2U\"\t\t.", "1\t2\t\"u\"\t\"E2U\"\t\"\"\t.", true},
	    {"", kMXRecord, "10\t", "10\t", false},
	    // In the root zone a relative name ends in the root's own dot.
	    {".", kCNAMERecord, "host", "host.", true},
	};
	for (const auto& theCase : kCases)
	{
		// A fresh string for each case, because the call rewrites its argument in place and only
		// returns whether it did.
		std::string theData = theCase.itsData;
		EXPECT_EQ(RR::addDomainDataSuffix(theCase.itsZone, theCase.itsType, theData), theCase.itsChanged)
		    << theCase.itsZone << " " << theCase.itsData;
		EXPECT_EQ(theData, theCase.itsResult) << theCase.itsZone << " " << theCase.itsData;
	}
}

TEST(qvResourceRecord, DataFields)
{
	RR theRecord(nullptr, "", "", kTXTRecord, "a", "", 0, true);
	// Setting a field beyond the end fills the gap with empty ones: "a" has one field, and after
	// setting number 3 it has four.
	theRecord.setDataField(3, "x");
	EXPECT_EQ(theRecord.data(), "a\t\t\tx");
	theRecord.setDataField(1, "b");
	EXPECT_EQ(theRecord.data(), "a\tb\t\tx");
	EXPECT_EQ(RR::countDataFields(theRecord.data()), 4u);
	// An empty text still counts as one field, since the count is one more than the number of
	// separators.
	EXPECT_EQ(RR::countDataFields(""), 1u);
	EXPECT_EQ(RR::getField("a\tb", 1), "b");
	// A field past the end reads as empty instead of failing, and isEmptyDataField treats it the
	// same way.
	EXPECT_EQ(RR::getField("a\tb", 2), "");
	EXPECT_TRUE(RR::isEmptyDataField("a\t\tc", 1));
	EXPECT_TRUE(RR::isEmptyDataField("a", 5));
	EXPECT_FALSE(RR::isEmptyDataField("a", 0));
	EXPECT_EQ(RR::getDataFieldSeperator(), '\t');

	InZone theZone("example.");
	RR& theMX = theZone.add("", kMXRecord, "10");
	theMX.setDataField(1, "mx.example.");
	EXPECT_EQ(theMX.data(), "10\tmx");
	// Shortening goes by field and not by content: "example." stays in field 0, which is no name
	// in MX data, though in field 1 it would be cut.
	theMX.setDataField(0, "example.");
	EXPECT_EQ(theMX.data(), "example.\tmx");
}

TEST(qvResourceRecord, TTLTextsAndAddresses)
{
	RR theRecord(nullptr, "", "1h", kSOARecord, "ns\tmail\t2024010101\t1d\t2h\t1w\t30", "", 0, true);
	EXPECT_EQ(theRecord.TTLAsInt(), 3600);
	// Rewrites the TTL and the SOA times in seconds: 1h is 3600, 1d is 86400, 2h is 7200 and 1w is
	// 604800. Plain numbers such as 30 stay as they are.
	theRecord.removeShortHandNotation();
	EXPECT_EQ(theRecord.ttl(), "3600");
	EXPECT_EQ(theRecord.data(), "ns\tmail\t2024010101\t86400\t7200\t604800\t30");
	theRecord.setTTL("");
	// -1 stands for both an empty and an unreadable TTL. An unreadable text is also left alone
	// when shorthand is removed, so nothing the user typed is lost.
	EXPECT_EQ(theRecord.TTLAsInt(), -1);
	theRecord.setTTL("junk");
	EXPECT_EQ(theRecord.TTLAsInt(), -1);
	theRecord.removeShortHandNotation();
	EXPECT_EQ(theRecord.ttl(), "junk");
	// The serial is never rewritten, whatever it looks like.
	RR theOdd(nullptr, "", "", kSOARecord, "ns\tmail\t1h\t1m", "", 0, true);
	// Four fields are enough: the refresh time 1m becomes 60 and the missing fields are not added.
	theOdd.removeShortHandNotation();
	EXPECT_EQ(theOdd.data(), "ns\tmail\t1h\t60");

	EXPECT_EQ(RR(nullptr, "", "", kARecord, "192.0.2.9", "", 0, true).getIPAddress(), qvIPv6("192.0.2.9"));
	EXPECT_EQ(RR(nullptr, "", "", kAAAARecord, "2001:db8::9", "", 0, true).getIPAddress(), qvIPv6("2001:db8::9"));
	// The type decides, not the text: TXT data that reads as an address still gives the default
	// address. Likewise an AAAA record with empty data counts as an address record.
	EXPECT_EQ(RR(nullptr, "", "", kTXTRecord, "192.0.2.9", "", 0, true).getIPAddress(), qvIPv6());
	EXPECT_TRUE(RR(nullptr, "", "", kAAAARecord, "", "", 0, true).isAddressRecord());
}

TEST(qvResourceRecord, EqualityAndHash)
{
	const RR theA(nullptr, "www", "60", kARecord, "192.0.2.1", "one", 0, true);
	const RR theCase(nullptr, "WWW", "120", kARecord, "192.0.2.1", "two", 5, true);
	RR theDisabled = theA;
	theDisabled.setEnabled(false);
	// The two differ in letter case, TTL, comment and aging, and none of these counts for ==. The
	// enabled state does.
	EXPECT_TRUE(theA == theCase);
	EXPECT_FALSE(theA == theDisabled);
	// With the first flag false the enabled state is left out, which is the only difference
	// between these two.
	EXPECT_TRUE(RR::equal(theA, theDisabled, false, true, true, true));
	EXPECT_FALSE(RR::equal(theA, theCase, true, true, false, true));
	EXPECT_FALSE(RR::equal(theA, theCase, false, true, false, false));
	EXPECT_FALSE(RR::equal(theA, theCase, false, false, false, true));
	RR theComment = theA;
	theComment.setComment("ONE");
	EXPECT_TRUE(RR::equal(theA, theComment, true, false, false, true)); // comments ignore case

	const RR theNote(nullptr, "", "", kUnknownRecord, "", "same", 0, true);
	const RR theLine(nullptr, "x", "", kEmptyLineRecord, "ignored", "same", 0, false);
	const RR theOtherNote(nullptr, "", "", kUnknownRecord, "", "Same", 0, true);
	// When both are comment or empty lines, the comment alone decides: the name, the data and the
	// enabled state of theLine are ignored. Here letter case counts, unlike in the comparison
	// above.
	EXPECT_TRUE(theNote == theLine);
	EXPECT_FALSE(theNote == theOtherNote);
	EXPECT_TRUE(RR(nullptr, "", "", kUnknownRecord, "", "", 0, true) == RR(nullptr, "", "", kEmptyLineRecord, "", "", 0, true));

	// The type goes in high byte first, after name and data, letters folded to lower case.
	EXPECT_EQ(RR::generateHashValue("A", 0x0102, "B"), 0x78882169u);
	// Same value as for "A" and "B", because name and data are hashed as one run of letters with
	// nothing between them. Equal hashes therefore do not prove equal records.
	EXPECT_EQ(RR::generateHashValue("ab", 0x0102, ""), 0x78882169u);
	EXPECT_NE(RR::generateHashValue("a", 0x0102, ""), RR::generateHashValue("a", 0x0201, ""));
	EXPECT_EQ(RR::generateHashValue("WWW", 1, "192.0.2.1"), 0x7904d4a8u);
	EXPECT_EQ(RR::generateHashValue("", 0, ""), 0x117697cdu);
	// Records that compare equal must hash equally, or hashed containers would miss them. So the
	// hash has to ignore case, TTL, comment and aging just as == does.
	EXPECT_EQ(theA.hash(), theCase.hash());
	EXPECT_EQ(std::hash<RR>()(theA), theA.hash());

	// Both sides are compared as if completed with the zone, so relative, absolute, "@" and empty
	// forms of one name match. The last argument makes letter case count: "EXAMPLE." then no
	// longer equals the empty name. Fields that are not names, such as the preference, must match
	// as they are.
	EXPECT_TRUE(RR::equalData("example.", kMXRecord, "10\tmail", "10\tmail.example.", false));
	EXPECT_TRUE(RR::equalData("example.", kMXRecord, "10\t@", "10\texample.", false));
	EXPECT_TRUE(RR::equalData("example.", kMXRecord, "10\t", "10\tEXAMPLE.", false));
	EXPECT_FALSE(RR::equalData("example.", kMXRecord, "10\t", "10\tEXAMPLE.", true));
	EXPECT_FALSE(RR::equalData("example.", kMXRecord, "20\tmail", "10\tmail.example.", false));
	EXPECT_FALSE(RR::equalData("example.", kMXRecord, "10\tmail", "10\tmailx", false));
	EXPECT_FALSE(RR::equalData("example.", kTXTRecord, "mail", "mail.example.", false));
	EXPECT_TRUE(RR::equalData("example.", kSOARecord, "ns\t\t1", "ns.example.\texample.\t1", false));
	// Even without a zone name, a missing final dot makes no difference to a name field.
	EXPECT_TRUE(RR::equalData("", kCNAMERecord, "a", "a.", false));
	EXPECT_TRUE(RR::equalData("example.", kCNAMERecord, "", "", false));
}

// Runs through every triple of twelve records, which differ in one field or in letter case, and
// checks the rules std::sort demands of a comparison. Breaking one would make sorting with it
// undefined behaviour.
TEST(qvResourceRecord, FullCompareIsAStrictWeakOrder)
{
	const std::vector<RR> theRecords = {
	    RR(nullptr, "a", "", kARecord, "1", "", 0, true),   RR(nullptr, "A", "", kARecord, "1", "", 0, true),
	    RR(nullptr, "B", "", kARecord, "1", "", 0, true),   RR(nullptr, "a", "", kMXRecord, "1", "", 0, true),
	    RR(nullptr, "a", "", kARecord, "X", "", 0, true),   RR(nullptr, "a", "", kARecord, "x", "", 0, true),
	    RR(nullptr, "a", "1", kARecord, "1", "", 0, true),  RR(nullptr, "a", "", kARecord, "1", "c", 0, true),
	    RR(nullptr, "a", "", kARecord, "1", "", 0, false),  RR(nullptr, "", "", kUnknownRecord, "", "", 0, true),
	    RR(nullptr, "_", "", kARecord, "1", "", 0, true),   RR(nullptr, "ab", "", kARecord, "1", "", 0, true),
	};
	auto less = [](const RR& inA, const RR& inB) { return RR::fullCompare(inA, inB); };
	// Neither comes before the other. This must itself carry over from pair to pair, which is
	// checked separately below, because a comparison can be transitive and still fail there.
	auto same = [&less](const RR& inA, const RR& inB) { return !less(inA, inB) && !less(inB, inA); };
	for (const RR& theA : theRecords)
	{
		EXPECT_FALSE(less(theA, theA));
		for (const RR& theB : theRecords)
		{
			EXPECT_FALSE(less(theA, theB) && less(theB, theA));
			for (const RR& theC : theRecords)
			{
				if (less(theA, theB) && less(theB, theC))
				{
					EXPECT_TRUE(less(theA, theC));
				}
				if (same(theA, theB) && same(theB, theC))
				{
					EXPECT_TRUE(same(theA, theC));
				}
			}
		}
	}
	// Names are ordered without regard to case ("B" after "a", as upper case letters).
	EXPECT_TRUE(less(theRecords[0], theRecords[2]));
	// Indexes refer to the list above: 0 is "a", 1 is "A", 2 is "B" and 10 is "_". Adding records
	// in the middle would shift them.
	EXPECT_TRUE(same(theRecords[0], theRecords[1]));
	// Letters compare as upper case, so '_' (0x5F) sorts after them.
	EXPECT_TRUE(less(theRecords[0], theRecords[10]));
}

TEST(qvResourceRecord, Classification)
{
	struct Case
	{
		const char* itsName;
		qvResRecType itsType;
		bool itsApex;
		bool itsWildcard;
	};
	// Name and type both matter. At the zone's own name, NS, DLV and MX count as apex records, but
	// addresses and CAA do not. A wildcard needs "*" as its whole first label, so "*x" is none,
	// and CAA or an unknown type is none even under "*".
	const Case kCases[] = {
	    {"", kNSRecord, true, false},         {"", kARecord, false, false},
	    {"", kAAAARecord, false, false},      {"", kDLVRecord, true, false},
	    {"", kCAARecord, false, false},       {"*", kARecord, false, true},
	    {"*.sub", kTXTRecord, false, true},   {"*x", kARecord, false, false},
	    {"*", kCAARecord, false, false},      {"*", kUnknownRecord, false, false},
	    {"Example.", kMXRecord, true, false},
	};
	for (const auto& theCase : kCases)
	{
		const RR theRecord(nullptr, theCase.itsName, "", theCase.itsType, "", "", 0, true);
		EXPECT_EQ(theRecord.isApex("example."), theCase.itsApex) << theCase.itsName << " " << theCase.itsType;
		EXPECT_EQ(theRecord.isWildcard(), theCase.itsWildcard) << theCase.itsName << " " << theCase.itsType;
	}
	EXPECT_FALSE(RR(nullptr, "Example.", "", kMXRecord, "", "", 0, true).isApex(""));

	// The name is judged differently by type, always without regard to case. Addresses match on
	// the empty name or on the first label, NS only on the whole name, so "_msdcs.x" fails, and
	// SRV on its service label.
	EXPECT_TRUE(RR::isEssentialADRecord(kARecord, ""));
	EXPECT_TRUE(RR::isEssentialADRecord(kAAAARecord, "domaindnszones"));
	EXPECT_TRUE(RR::isEssentialADRecord(kARecord, "ForestDnsZones.x"));
	EXPECT_FALSE(RR::isEssentialADRecord(kARecord, "www"));
	EXPECT_TRUE(RR::isEssentialADRecord(kNSRecord, "_MSDCS"));
	EXPECT_FALSE(RR::isEssentialADRecord(kNSRecord, "_msdcs.x"));
	EXPECT_TRUE(RR::isEssentialADRecord(kSRVRecord, "_ldap._tcp"));
	EXPECT_TRUE(RR::isEssentialADRecord(kSRVRecord, "_Kerberos._udp"));
	EXPECT_FALSE(RR::isEssentialADRecord(kSRVRecord, "_sip._tcp"));
	EXPECT_FALSE(RR::isEssentialADRecord(kTXTRecord, ""));

	RR theComment(nullptr, "", "", kUnknownRecord, "", "note", 0, true);
	EXPECT_TRUE(theComment.isCommentRecord());
	// The argument says whether a comment is to be overlooked: a record with nothing but a comment
	// is empty only with true. A control statement is never empty here, even with all its texts
	// blank.
	EXPECT_FALSE(theComment.empty(false));
	EXPECT_TRUE(theComment.empty(true));
	EXPECT_TRUE(RR(nullptr, "", "", kEmptyLineRecord, "", "", 0, true).empty(false));
	EXPECT_FALSE(RR(nullptr, "", "", kControlTTL, "", "", 0, true).empty(true));
	EXPECT_TRUE(RR(nullptr, "", "", kControlGenerate, "", "", 0, true).isControlStatement());
	EXPECT_TRUE(RR(nullptr, "", "", kDLVRecord, "", "", 0, true).isStandardRecordType());
	EXPECT_FALSE(RR(nullptr, "", "", kCAARecord, "", "", 0, true).isStandardRecordType());

	// Has to exist before setType runs in order to see the assertion. The type may be changed only
	// while a record belongs to no collection.
	qvAssertionCapture theCapture;
	InZone theZone("example.");
	theZone.add("", kARecord, "").setType(kAAAARecord);
	EXPECT_TRUE(theCapture.saw("!itsCollection"));
}

TEST(qvResourceRecord, OwnWireOrderPutsTheIdFirst)
{
	InZone theZone("example.");
	RR& theRecord = theZone.add("www.example.", kMXRecord, "10\tmail.example.");
	theRecord.setRecordID(0x01020304);
	theRecord.setTTL("1h");
	theRecord.setComment("c");
	theRecord.setAging(0x0A0B0C0D);
	theRecord.setEnabled(false);

	qvDynamicNetWriter theWriter(16);
	theWriter << theRecord;
	Expect theExpect;
	// Order: id, name, TTL, type, data, comment, enabled, aging. The names go out in their stored,
	// relative form. MX is type 15, and the whole record takes 28 bytes.
	theExpect.u32(0x01020304).text("www").text("1h").u16(15).text("10\tmail").text("c").u8(0).u32(0x0A0B0C0D);
	EXPECT_EQ(written(theWriter), theExpect.itsBytes);

	// Starts out with old contents on purpose: reading must replace the fields and also drop the
	// properties and the from-comment flag, neither of which is on the wire.
	RR theRead(nullptr, "old", "", kARecord, "", "", 0, true);
	theRead.properties().putString("k", "v");
	theRead.setFromComment(true);
	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	theReader >> theRead;
	// Every byte has been used, so a following value would be read from the right place.
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_EQ(theRead.recordID(), 0x01020304u);
	EXPECT_EQ(theRead.name(), "www");
	EXPECT_EQ(theRead.ttl(), "1h");
	EXPECT_EQ(theRead.type(), kMXRecord);
	EXPECT_EQ(theRead.data(), "10\tmail");
	EXPECT_EQ(theRead.comment(), "c");
	EXPECT_FALSE(theRead.isEnabled());
	EXPECT_EQ(theRead.aging(), 0x0A0B0C0Du);
	EXPECT_FALSE(theRead.hasProperties());
	EXPECT_FALSE(theRead.isFromComment());
	EXPECT_EQ(theRead.collection(), nullptr);

	// TXT data read in this order is split into 255-character strings.
	Expect theTXT;
	const std::string theLong(300, 'y');
	theTXT.u32(1).text("t").text("").u16(16).text(theLong.c_str()).text("").u8(1).u32(0);
	qvNetReader theTXTReader(theTXT.itsBytes.data(), static_cast<un32>(theTXT.itsBytes.size()));
	theTXTReader >> theRead;
	EXPECT_EQ(theRead.data(), std::string(255, 'y') + "\t" + std::string(45, 'y'));

	// Tries each length short of the full record, from 0 to 27 bytes. Wherever the data breaks
	// off, the reader must throw and not return a partly read record as if it were whole.
	for (un32 theCut = 0; theCut < theExpect.itsBytes.size(); ++theCut)
	{
		qvNetReader theShort(theExpect.itsBytes.data(), theCut);
		EXPECT_THROW(theShort >> theRead, std::out_of_range) << theCut;
	}
}

TEST(qvResourceRecord, ValueEncodingOrderPutsTheIdLast)
{
	const RR theRecord(nullptr, 0x01020304, "www", "1h", kMXRecord, "10\tmail", "c", 0x0A0B0C0D, false);
	qvDynamicNetWriter theWriter(16);
	theWriter.putResourceRecord(theRecord);
	// The room the request of a new zone reserves for it is what the record takes.
	EXPECT_EQ(qvNetWriter::resourceRecordRoom(theRecord), theWriter.count());
	Expect theExpect;
	// Same fields as in the record's own order, but aging comes before enabled and the id moves to
	// the end. A reader of one layout cannot read the other, although both have the same length.
	theExpect.text("www").text("1h").u16(15).text("10\tmail").text("c").u32(0x0A0B0C0D).u8(0).u32(0x01020304);
	EXPECT_EQ(written(theWriter), theExpect.itsBytes);

	// The two orders are different layouts of the same fields.
	qvDynamicNetWriter theOwn(16);
	theOwn << theRecord;
	EXPECT_NE(written(theOwn), written(theWriter));
	EXPECT_EQ(theOwn.count(), theWriter.count());

	// Read through the setters into a record of a collection: the names become relative.
	InZone theZone("example.");
	RR& theTarget = theZone.add("", kMXRecord, "");
	// Has no collection, so its absolute names go onto the wire unshortened. It is the target's
	// zone that makes them relative on reading.
	const RR theAbsolute(nullptr, 9, "www.example.", "", kMXRecord, "10\tmail.example.", "", 0, true);
	qvDynamicNetWriter theAbsoluteWriter(16);
	theAbsoluteWriter.putResourceRecord(theAbsolute);
	EXPECT_EQ(qvNetWriter::resourceRecordRoom(theAbsolute), theAbsoluteWriter.count());
	qvNetReader theReader(theAbsoluteWriter.getBuffer(), theAbsoluteWriter.count());
	theReader.getResourceRecord(theTarget);
	EXPECT_EQ(theTarget.name(), "www");
	EXPECT_EQ(theTarget.data(), "10\tmail");
	EXPECT_EQ(theTarget.recordID(), 9u);
	EXPECT_EQ(theReader.count(), theReader.size());

	RR theFree;
	qvNetReader theFreeReader(theWriter.getBuffer(), theWriter.count());
	theFreeReader.getResourceRecord(theFree);
	EXPECT_EQ(theFree.recordID(), 0x01020304u);
	EXPECT_EQ(theFree.aging(), 0x0A0B0C0Du);
	EXPECT_FALSE(theFree.isEnabled());
	EXPECT_EQ(theFree.type(), kMXRecord);
	EXPECT_EQ(theFree.comment(), "c");

	for (un32 theCut = 0; theCut < theExpect.itsBytes.size(); ++theCut)
	{
		qvNetReader theShort(theExpect.itsBytes.data(), theCut);
		// Written out instead of EXPECT_THROW because the text of the exception is checked too.
		// ADD_FAILURE reports a cut at which nothing was thrown.
		try
		{
			theShort.getResourceRecord(theFree);
			ADD_FAILURE() << theCut;
		}
		catch (const std::out_of_range& theError)
		{
			const std::string theText = theError.what();
			EXPECT_TRUE(theText == "qvNetReader::getData" || theText == "qvNetReader::getConstString") << theText;
		}
	}
}

TEST(qvNetWriter, Properties)
{
	qvProperties theProperties;
	theProperties.putString("Zeta", "1");
	theProperties.putString("alpha", "");
	// Keys ignore case, so this replaces the value of "Zeta" and keeps the first spelling. Two
	// entries remain.
	theProperties.putString("ZETA", "2");
	qvDynamicNetWriter theWriter(16);
	theWriter.putProperties(theProperties);
	Expect theExpect;
	// The number of entries comes first, then key and value for each, every text ending in a zero
	// byte.
	theExpect.u32(2).text("Zeta").text("2").text("alpha").text("");
	EXPECT_EQ(written(theWriter), theExpect.itsBytes);

	qvProperties theRead;
	theRead.putString("kept", "k");
	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	// Adds to the properties already there instead of replacing them: one kept plus two read makes
	// three.
	theReader.getProperties(theRead);
	EXPECT_EQ(theRead.count(), 3u);
	EXPECT_EQ(theRead.getString("zeta"), "2");
	EXPECT_EQ(theRead.getString("kept"), "k");

	// The byte left off is the zero that ends the empty value of "alpha", so the reader runs out
	// inside a text.
	qvNetReader theShort(theExpect.itsBytes.data(), static_cast<un32>(theExpect.itsBytes.size() - 1));
	try
	{
		theShort.getProperties(theRead);
		ADD_FAILURE();
	}
	catch (const std::out_of_range& theError)
	{
		EXPECT_STREQ(theError.what(), "qvNetReader::getConstString");
	}
}

namespace
{
// The record's XML form under an element "record".
std::string xmlOf(const RR& inRecord, TiXmlElement& outElement)
{
	// Writes straight into the caller's element, which can afterwards be handed to createFromXml
	// without parsing the text again.
	qvXMLTinyWriter theWriter(outElement);
	theWriter << inRecord;
	TiXmlPrinter thePrinter;
	// No indent and no line breaks, so that the result is one line that can be compared exactly.
	thePrinter.SetIndent("");
	thePrinter.SetLineBreak("");
	outElement.Accept(&thePrinter);
	return thePrinter.Str();
}

TiXmlElement parsed(const char* inText)
{
	TiXmlDocument theDocument;
	theDocument.Parse(inText);
	EXPECT_FALSE(theDocument.Error()) << inText;
	// Returned by value because the document owns its nodes and destroys them when this function
	// ends; a pointer to the root would dangle.
	return *theDocument.RootElement();
}

RR fromXml(const std::string& inText)
{
	const TiXmlElement theElement = parsed(inText.c_str());
	return RR::createFromXml(&theElement);
}
}

TEST(qvResourceRecord, XMLForm)
{
	RR theRecord(nullptr, 42, "www", "1h", kMXRecord, "10\tmx", "note", 5, false);
	TiXmlElement theElement("record");
	EXPECT_EQ(xmlOf(theRecord, theElement),
	          "<record><ref>{#13-#42}</ref><name>www</name><type>MX</type><ttl>1h</ttl><data>10&#x09;mx</data>"
	          "<comment>note</comment><enabled>0</enabled><aging>5</aging></record>");
	// Reads the id from the second number of the reference, 42, and takes the TAB in the data back
	// unchanged.
	const RR theBack = RR::createFromXml(&theElement);
	EXPECT_EQ(theBack.recordID(), 42u);
	EXPECT_EQ(theBack.name(), "www");
	EXPECT_EQ(theBack.type(), kMXRecord);
	EXPECT_EQ(theBack.ttl(), "1h");
	EXPECT_EQ(theBack.data(), "10\tmx");
	EXPECT_EQ(theBack.comment(), "note");
	EXPECT_FALSE(theBack.isEnabled());
	EXPECT_EQ(theBack.aging(), 5u);

	// A writer that wants nothing takes the same calls.
	qvXMLEmptyWriter theEmpty;
	// The operator returns the writer it was given, so calls can be chained.
	EXPECT_EQ(&(theEmpty << theRecord), &theEmpty);

	// No id, no aging: neither element is written.
	TiXmlElement thePlain("record");
	EXPECT_EQ(xmlOf(RR(nullptr, "", "", kARecord, "192.0.2.1", "", 0, true), thePlain),
	          "<record><name /><type>A</type><ttl /><data>192.0.2.1</data><comment /><enabled>1</enabled></record>");
	// Elements that are absent fall back to defaults: no id, an aging of 0 and, as the bare record
	// below shows, an unknown type and an enabled record.
	const RR thePlainBack = RR::createFromXml(&thePlain);
	EXPECT_EQ(thePlainBack.recordID(), 0xFFFFFFFFu);
	EXPECT_TRUE(thePlainBack.isEnabled());
	EXPECT_EQ(thePlainBack.aging(), 0u);

	const TiXmlElement theBare = parsed("<record><name>x</name></record>");
	const RR theDefaulted = RR::createFromXml(&theBare);
	EXPECT_EQ(theDefaulted.type(), kUnknownRecord);
	EXPECT_TRUE(theDefaulted.isEnabled());
	EXPECT_EQ(theDefaulted.recordID(), 0xFFFFFFFFu);
	EXPECT_EQ(fromXml("<r><type>nonsense</type></r>").type(), kUnknownRecord);
	// A reference in another form is no error; the record simply has no id.
	EXPECT_EQ(fromXml("<r><ref>{DNSZone-a.b.}</ref></r>").recordID(), 0xFFFFFFFFu);

	const std::string theLongTXT(300, 'q');
	// Type names are read without regard to case, and long TXT data is split on this path too: 300
	// gives 255 and 45.
	const TiXmlElement theTXT = parsed(("<r><type>txt</type><data>" + theLongTXT + "</data></r>").c_str());
	EXPECT_EQ(RR::createFromXml(&theTXT).data(), std::string(255, 'q') + "\t" + std::string(45, 'q'));

	struct Limit
	{
		const char* itsElement;
		size_t itsLimit;
	};
	// Checks both sides of each limit: a text of exactly that length is accepted, and one
	// character more is refused with a message naming the element and the limit.
	for (const Limit& theLimit : {Limit{"name", 256}, Limit{"ttl", 16}, Limit{"comment", 1024}})
	{
		const std::string theAtLimit = std::string("<r><") + theLimit.itsElement + ">" +
		                               std::string(theLimit.itsLimit, '1') + "</" + theLimit.itsElement + "></r>";
		EXPECT_NO_THROW(fromXml(theAtLimit));
		const std::string theOver = std::string("<r><") + theLimit.itsElement + ">" +
		                            std::string(theLimit.itsLimit + 1, '1') + "</" + theLimit.itsElement + "></r>";
		try
		{
			fromXml(theOver);
			ADD_FAILURE() << theLimit.itsElement;
		}
		catch (const qv::ex::InvalidArgument& theError)
		{
			EXPECT_NE(std::string(theError.what()).find(std::string("'") + theLimit.itsElement + "' must not exceed " +
			                                             std::to_string(theLimit.itsLimit) + " characters"),
			          std::string::npos)
			    << theError.what();
		}
	}
}

TEST(qvResourceRecord, CommentAndPropertiesStandApart)
{
	// Both are held together while either is set: clearing one leaves the other as it was.
	RR theRecord(nullptr, "a", "", kARecord, "192.0.2.1", "note", 0, true);
	theRecord.properties().putString("k", "v");
	theRecord.setComment("");
	EXPECT_EQ(theRecord.comment(), "");
	EXPECT_TRUE(theRecord.hasProperties());
	EXPECT_EQ(theRecord.properties().getString("k"), "v");
	theRecord.setComment("again");
	// Assigning an empty set is how the properties are cleared; the comment must survive it.
	theRecord.setProperties(qvProperties());
	EXPECT_FALSE(theRecord.hasProperties());
	EXPECT_EQ(theRecord.comment(), "again");
	const RR theCopy(theRecord);
	EXPECT_EQ(theCopy.comment(), "again");
	EXPECT_FALSE(theCopy.hasProperties());

	RR theEmpty;
	theEmpty.setComment("c");
	EXPECT_FALSE(theEmpty.empty(false));
	EXPECT_TRUE(theEmpty.empty(true));
	// Merely asking for the properties puts nothing in them, so once the comment is cleared the
	// record must count as empty again.
	theEmpty.properties();
	theEmpty.setComment("");
	EXPECT_TRUE(theEmpty.empty(false));
	EXPECT_EQ(theEmpty.comment(), "");
}
