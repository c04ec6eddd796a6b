// The zone table description: sub-column bounds, hints, typed record types, the field checks and
// the cell check with its one message.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "controllers/qvDialogManager.h"
#include "datastruct/qvRecordCollection.h"
#include "engine/xwZoneTableInfo.h"

namespace
{
// Keeps the texts a check shows.
class RecordingDialogs : public qvDialogManager::implementation
{
public:
	// Registers itself for all dialogs of the process, and the destructor sets the implementation
	// back to null. Two of these must not overlap, because the first one destroyed would also
	// unregister the other.
	RecordingDialogs() { qvDialogManager::setImplementation(this); }
	~RecordingDialogs() override { qvDialogManager::setImplementation(nullptr); }
	int showAlert(qvDialogManager::dialogBoxType, qvDialogManager::dialogIconType, const std::string& inText,
	              bool) override
	{
		// Records the text and answers at once, so a check that shows an alert does not wait for a
		// user. The type and icon of the alert are not kept.
		itsTexts.push_back(inText);
		return qvDialogManager::answer_yes;
	}
	std::vector<std::string> itsTexts;
};

// A window whose rows are the records of a collection.
class TableWindow : public xwZoneTableInfo::zoneWindow
{
public:
	explicit TableWindow(const qvRecordCollection& inRecords) : itsRecords(inRecords) {}
	const qvResourceRecord* getRecInRow(un32 inRow) const override { return itsRecords.getNthRecord(inRow); }

private:
	// Only a reference, so the collection must outlive the window. Records added to it later are
	// visible through the window as well.
	const qvRecordCollection& itsRecords;
};
} // namespace

TEST(xwZoneTableInfo, SubColumnBounds)
{
	struct boundsCase
	{
		int32 format;
		un32 subColumn;
		int left;
		int right;
		int expectedLeft;
		int expectedRight;
	};
	// SRV has three fixed sub-columns of 32 and a last one that takes the rest. Sub-column 2
	// starts at 100 + 2 * 32 = 164 and ends at 196; sub-column 3 gets the remaining 104. In the
	// two-name case 101 / 2 rounds down to 50, so the second half ends at 100 and one unit stays
	// unused.
	const std::vector<boundsCase> kCases = {
	    {kFormatSRV, 3, 100, 300, 196, 300}, // fixed 96, stretch 104
	    {kFormatSRV, 0, 100, 300, 100, 132},
	    {kFormatSRV, 2, 100, 300, 164, 196},
	    {kFormatIPv4, 0, 100, 300, 100, 300}, // one sub-column: the whole cell
	    {kFormatTwoNames, 1, 0, 101, 50, 100},  // two stretching halves
	    // Narrower than the fixed widths: the stretching sub-column gets nothing, and no right
	    // bound falls before its left one.
	    {kFormatSRV, 3, 100, 150, 196, 196},
	    {kFormatSRV, 1, 100, 120, 132, 132},
	};
	for (const boundsCase& theCase : kCases)
	{
		// Starts at -1, a value no case expects, so a bound that the call leaves unset fails the
		// check.
		int theLeft = -1;
		int theRight = -1;
		xwZoneTableInfo::getSubColBounds(theCase.format, theCase.subColumn, theCase.left, theCase.right, theLeft,
		                                 theRight);
		EXPECT_EQ(theLeft, theCase.expectedLeft) << theCase.format << "/" << theCase.subColumn;
		EXPECT_EQ(theRight, theCase.expectedRight) << theCase.format << "/" << theCase.subColumn;
	}
	EXPECT_EQ(xwZoneTableInfo::getSubColCount(kFormatSOA), 7u);
	EXPECT_EQ(xwZoneTableInfo::getSubColCount(kFormatRRSIG), 9u);
	EXPECT_EQ(xwZoneTableInfo::getSubColCount(kFormatWINS), 0u);
	// A type given only by its number still gets a format, with a single sub-column. WINS differs:
	// it has none at all.
	EXPECT_EQ(xwZoneTableInfo::getSubColCount(qvResourceRecord::getRecordFormat(static_cast<qvResRecType>(3))), 1u);
	EXPECT_EQ(xwZoneTableInfo::getSubColWidth(kFormatCAA, 1), 128);
}

TEST(xwZoneTableInfo, Hints)
{
	struct hintCase
	{
		qvResRecType type;
		un32 column;
		un32 subColumn;
		const char* expected;
	};
	// Column 3 is the record data, where the sub-column picks the hint; the other columns have one
	// hint each. SOA has seven data fields, 0 to 6, and index 7, just past them, gives the hint
	// for the record's TTL. Field 6 itself has an empty hint.
	const std::vector<hintCase> kCases = {
	    {kSOARecord, 3, 6, ""},
	    {kSOARecord, 3, 7, "TTL of SOA record"},
	    {kSOARecord, 3, 2, "Serial number"},
	    {kWINSRecord, 3, 0, ""},
	    {kSRVRecord, 3, 3, "Target"},
	    {kSPFRecord, 3, 0, "Text string"},
	    {kARecord, 0, 0, "Record name"},
	    {kARecord, 1, 0, "Time to live"},
	    {kARecord, 2, 0, "Record type"},
	    {kARecord, 4, 0, "Comment"},
	    {kARecord, 5, 0, "Record timestamp"},
	};
	for (const hintCase& theCase : kCases)
	{
		// The starting text differs from every expected one, so an empty hint counts only if the
		// call really cleared the string.
		std::string theHint = "unset";
		xwZoneTableInfo::getHintMessage(theCase.type, theCase.column, theCase.subColumn, theHint);
		EXPECT_EQ(theHint, theCase.expected) << theCase.type << "/" << theCase.column << "/" << theCase.subColumn;
	}
	std::string theHint = "kept";
	// For a column beyond the known ones the output is left as it was, unlike the cases above,
	// where an empty hint overwrites it.
	xwZoneTableInfo::getHintMessage(kARecord, 6, 0, theHint);
	EXPECT_EQ(theHint, "kept");
}

TEST(xwZoneTableInfo, TypedRecordTypesAndProtocols)
{
	// Typed text is matched without regard to case, and a beginning can be enough: "dnsk" gives
	// DNSKEY. Some short texts that fit several types have a fixed winner, such as "d" for DNAME,
	// while "s" and "so" give none. "nsec3p" is refused although the full "nsec3param" is
	// accepted, and surplus characters, as in "mxx", match nothing.
	const std::vector<std::pair<const char*, qvResRecType>> kCases = {
	    {"a", kARecord},       {"aa", kAAAARecord},      {"aaaa", kAAAARecord},       {"aaaaa", kUnknownRecord},
	    {"af", kAFSDBRecord},  {"c", kCNAMERecord},      {"ca", kCAARecord},          {"d", kDNAMERecord},
	    {"ds", kDSRecord},     {"dnsk", kDNSKEYRecord},  {"dl", kDLVRecord},          {"n", kNSRecord},
	    {"nse", kNSECRecord},  {"nsec3", kNSEC3Record},  {"nsec3param", kNSEC3PARAMRecord},
	    {"nsec3p", kUnknownRecord},                      {"rr", kRRSIGRecord},        {"r", kRPRecord},
	    {"s", kUnknownRecord}, {"so", kUnknownRecord},   {"sp", kSPFRecord},          {"t", kTXTRecord},
	    {"TL", kTLSARecord},   {"wi", kUnknownRecord},   {"w", kWKSRecord},           {"x", kUnknownRecord},
	    {"", kUnknownRecord},  {"mx", kMXRecord},        {"mxx", kUnknownRecord},
	};
	for (const auto& [theText, theType] : kCases)
		EXPECT_EQ(xwZoneTableInfo::getFuzzyRecType(theText), theType) << theText;
	// The second argument limits how many characters count. With 3, only "nse" is looked at, which
	// gives NSEC as it does in the table.
	EXPECT_EQ(xwZoneTableInfo::getFuzzyRecType("nsec3param", 3), kNSECRecord);

	// Here each beginning of the two names is enough, in either case, and the answer is the full
	// name in capitals. Empty, unknown or overlong text gives an empty string.
	const std::vector<std::pair<const char*, const char*>> kProtocols = {
	    {"t", "TCP"}, {"Tc", "TCP"}, {"tcp", "TCP"}, {"u", "UDP"}, {"udp", "UDP"}, {"tcpx", ""}, {"x", ""}, {"", ""}};
	for (const auto& [theText, theProtocol] : kProtocols)
		EXPECT_EQ(xwZoneTableInfo::getFuzzyWKSProtocol(theText), theProtocol) << theText;
}

TEST(xwZoneTableInfo, IPv6Addresses)
{
	const std::vector<std::pair<const char*, bool>> kCases = {
	    {"2001:db8::1", true},     {"::", true},          {"::1.2.3.4", true},     {"1:2:3:4:5:6:7:8", true},
	    {"1:2:3:4:5:6:7", false},  {"1::2::3", false},    {"12345::1", false},     {"::0.0.0.0", false},
	    {"::1", true},             {"1::", true},         {"1:2:3:4:5:6:1.2.3.4", true}, {"1.2.3.4", false},
	    {"1:2:3:4:5:6:7:8:9", false}, {"g::1", false},    {":::", false},          {"1:2:3:4:5:6:7::", true},
	};
	for (const auto& [theText, theLegal] : kCases)
		EXPECT_EQ(xwZoneTableInfo::isAAAARecordAddress(theText, false), theLegal) << theText;
	// For empty text the flag alone decides the result.
	EXPECT_TRUE(xwZoneTableInfo::isAAAARecordAddress("", true));
	EXPECT_FALSE(xwZoneTableInfo::isAAAARecordAddress("", false));
}

TEST(xwZoneTableInfo, DataFields)
{
	struct fieldCase
	{
		qvResRecType type;
		un32 subColumn;
		const char* text;
		bool allowEmpty;
		bool legal;
	};
	// The flag for empty text does not override the type: an A address may then be empty, but the
	// CAA tag in sub-column 1 may not. Numbers are held to the width of their field, so 256 and
	// 65536 are each one too many. The name "." is legal for CNAME and as the SRV target, but not
	// for NS. WINS has no sub-columns, so its field 0 is refused.
	const std::vector<fieldCase> kCases = {
	    {kTLSARecord, 0, "3", false, true},
	    {kTLSARecord, 0, "4", false, false},
	    {kTLSARecord, 1, "1", false, true},
	    {kTLSARecord, 2, "", true, false},
	    {kNSEC3PARAMRecord, 3, "-", false, true},
	    {kNSEC3PARAMRecord, 3, "abc", false, true},
	    {kNSEC3PARAMRecord, 3, "xyz", false, false},
	    {kNSEC3PARAMRecord, 3, "", true, true},
	    {kNSEC3PARAMRecord, 3, "", false, false},
	    {kNSEC3PARAMRecord, 0, "256", false, false},
	    {kMXRecord, 0, "10", false, true},
	    {kMXRecord, 0, "65536", false, false},
	    {kMXRecord, 2, "mail", false, false}, // beyond the format's sub-columns
	    {kCNAMERecord, 0, ".", false, true},
	    {kNSRecord, 0, ".", false, false},
	    {kARecord, 0, "10.0.0.1", false, true},
	    {kARecord, 0, "0.0.0.0", false, false},
	    {kARecord, 0, "", true, true},
	    {kSRVRecord, 3, ".", false, true},
	    {kWKSRecord, 1, "u", false, true},
	    {kWKSRecord, 2, "smtp ftp", false, true},
	    {kWKSRecord, 2, " smtp", false, false},
	    {kNAPTRRecord, 2, "SU", false, true},
	    {kNAPTRRecord, 2, "S!", false, false},
	    {kCAARecord, 1, "issue", false, true},
	    {kCAARecord, 1, "", true, false},
	    {kSSHFPRecord, 0, "", true, false},
	    {kRRSIGRecord, 8, "c2ln", true, false}, // the signature is never typed
	    {kRRSIGRecord, 3, "4294967295", false, true},
	    {kWINSRecord, 0, "10.0.0.1", false, false},
	    {kTXTRecord, 0, "anything at all", false, true},
	};
	for (const fieldCase& theCase : kCases)
		EXPECT_EQ(xwZoneTableInfo::isLegalRecordDataField(theCase.type, theCase.subColumn, theCase.text,
		                                                  theCase.allowEmpty),
		          theCase.legal)
		    << qvResourceRecord::typeAsString(theCase.type) << "/" << theCase.subColumn << " \"" << theCase.text << "\"";
}

TEST(xwZoneTableInfo, TheSOASerialIsAnUnsigned32BitNumber)
{
	// The upper limit is 4294967295, which is 2^32 - 1, so values from 2147483648 upwards must not
	// be treated as negative or too large. A unit as in "1h" is accepted too. Empty text is
	// refused even though the call allows it.
	const std::vector<std::pair<const char*, bool>> kSerials = {
	    {"4294967295", true}, {"2147483648", true}, {"2024061101", true}, {"4294967296", false},
	    {"-1", false},        {"1h", true},         {"", false},          {"12x", false}};
	for (const auto& [theText, theLegal] : kSerials)
		EXPECT_EQ(xwZoneTableInfo::isLegalRecordDataField(kSOARecord, 2, theText, true), theLegal) << theText;
	// The other timers keep the TTL rule.
	EXPECT_FALSE(xwZoneTableInfo::isLegalRecordDataField(kSOARecord, 3, "4294967295", true));
	// 2147483647 is 2^31 - 1. It is accepted in sub-column 3, while the highest serial number is
	// refused there.
	EXPECT_TRUE(xwZoneTableInfo::isLegalRecordDataField(kSOARecord, 3, "2147483647", true));
}

TEST(xwZoneTableInfo, WholeData)
{
	struct dataCase
	{
		qvResRecType type;
		const char* data;
		bool legal;
	};
	// The fields are separated by tabs and their number must fit the type: MX takes two, so one or
	// three fail. A single bad field spoils the whole, as the port 70000 does. TXT is free text,
	// where tabs do not count as separators and empty data is legal.
	const std::vector<dataCase> kCases = {
	    {kMXRecord, "10", false},
	    {kMXRecord, "10\tmail", true},
	    {kMXRecord, "10\tmail\textra", false},
	    {kMXRecord, "", false},
	    {kTXTRecord, "", true},
	    {kTXTRecord, "any\ttext at\tall", true},
	    {kARecord, "", false},
	    {kARecord, "10.0.0.1", true},
	    {kSRVRecord, "0\t5\t80\twww", true},
	    {kSRVRecord, "0\t5\t70000\twww", false},
	};
	for (const dataCase& theCase : kCases)
		EXPECT_EQ(xwZoneTableInfo::isLegalRecordData(theCase.type, theCase.data, false), theCase.legal)
		    << qvResourceRecord::typeAsString(theCase.type) << " \"" << theCase.data << "\"";
}

TEST(xwZoneTableInfo, NamesTTLsAndExpressions)
{
	EXPECT_TRUE(xwZoneTableInfo::isLegalRecordName(""));
	EXPECT_TRUE(xwZoneTableInfo::isLegalRecordName("www.example.com."));
	EXPECT_FALSE(xwZoneTableInfo::isLegalRecordName("bad name"));
	EXPECT_TRUE(xwZoneTableInfo::isLegalRecordTTL(""));
	// Several units may follow one another in one TTL, and an empty TTL is legal, as is an empty
	// name.
	EXPECT_TRUE(xwZoneTableInfo::isLegalRecordTTL("1h30m"));
	EXPECT_FALSE(xwZoneTableInfo::isLegalRecordTTL("soon"));
	EXPECT_TRUE(xwZoneTableInfo::isLegalRegexp("", true));
	EXPECT_TRUE(xwZoneTableInfo::isLegalRegexp("^www[0-9]+$", false));
	// An expression that does not compile gives false; no exception reaches the caller.
	EXPECT_FALSE(xwZoneTableInfo::isLegalRegexp("(unclosed", false));
	EXPECT_TRUE(xwZoneTableInfo::isLegalListOfWKSServices(""));
}

TEST(xwZoneTableInfo, InitialTTL)
{
	qvRecordCollection theZone("example.com.");
	theZone.addRecord(qvResourceRecord(nullptr, "www", "600", kARecord, "10.0.0.1", "", 0, true));
	theZone.addRecord(qvResourceRecord(nullptr, "ftp", "", kARecord, "10.0.0.2", "", 0, true));
	// The position 1 puts this record between the other two, so the rows are www, mail, ftp. That
	// places it directly below the one record that has a TTL.
	qvResourceRecord* theNew = theZone.addRecord(qvResourceRecord(nullptr, "mail", "", kARecord, "10.0.0.3", "", 0, true), 1);
	// The TTL comes from the row above the given one: row 1 takes 600 from www, row 3 finds ftp
	// without a TTL, and row 0 has nothing above it. With the flag off the result is empty
	// whatever the rows hold.
	EXPECT_EQ(xwZoneTableInfo::getInitialTTL(&theZone, 1, true), "600");
	EXPECT_EQ(xwZoneTableInfo::getInitialTTL(&theZone, 1, false), "");
	EXPECT_EQ(xwZoneTableInfo::getInitialTTL(&theZone, 3, true), "");
	EXPECT_EQ(xwZoneTableInfo::getInitialTTL(&theZone, 0, true), "");

	// The same flag switches the rule off here. The result false says that the record was not
	// touched.
	EXPECT_FALSE(xwZoneTableInfo::applyInitialTTL(&theZone, theNew, false));
	EXPECT_EQ(theNew->ttl(), "");
	EXPECT_TRUE(xwZoneTableInfo::applyInitialTTL(&theZone, theNew, true));
	EXPECT_EQ(theNew->ttl(), "600");
	EXPECT_FALSE(xwZoneTableInfo::applyInitialTTL(&theZone, theNew, true)); // it has a TTL now
	// Below a record without a TTL the rule applies and gives nothing; a blank record is left alone.
	qvResourceRecord* theLast = theZone.addRecord(qvResourceRecord(nullptr, "ns", "", kNSRecord, "ns1", "", 0, true));
	EXPECT_TRUE(xwZoneTableInfo::applyInitialTTL(&theZone, theLast, true));
	EXPECT_EQ(theLast->ttl(), "");
	// Inserted directly below www, so it would receive 600 if the rule applied to it. It has a
	// comment but no name, type or data.
	qvResourceRecord* theBlank = theZone.addRecord(qvResourceRecord(nullptr, "", "", kUnknownRecord, "", "note", 0, true), 1);
	EXPECT_FALSE(xwZoneTableInfo::applyInitialTTL(&theZone, theBlank, true));
	EXPECT_EQ(theBlank->ttl(), "");
}

TEST(xwZoneTableInfo, ValidateCellShowsOneMessage)
{
	qvRecordCollection theZone("example.com.");
	// The SOA record is row 0 and the MX record row 1. All cases below check row 1, so the rules
	// for the data column are those of MX.
	theZone.addRecord(qvResourceRecord(nullptr, "", "", kSOARecord, "ns1\thost\t1\t3600\t600\t86400\t300", "", 0, true));
	theZone.addRecord(qvResourceRecord(nullptr, "mail", "", kMXRecord, "10\tmx1", "", 0, true));
	const TableWindow theWindow(theZone);
	RecordingDialogs theDialogs;
	struct cellCase
	{
		un32 column;
		un32 subColumn;
		const char* text;
		bool legal;
	};
	// In column 3 the sub-column chooses the MX field: the preference must be a number, while the
	// mail server may be left empty. The comment in column 4 is free text, and the timestamp in
	// column 5 takes digits only.
	const std::vector<cellCase> kCases = {
	    {2, 0, "soa", false}, {2, 0, "mx", true},   {2, 0, "x", false},   {0, 0, "www", true},
	    {0, 0, "a b", false}, {1, 0, "1d", true},   {1, 0, "x", false},   {3, 0, "20", true},
	    {3, 0, "x", false},   {3, 1, "", true},     {4, 0, "any", true},  {5, 0, "3600", true},
	    {5, 0, "36a", false},
	};
	for (const cellCase& theCase : kCases)
	{
		// Cleared for each case, so that comparing the whole list proves exactly one message for a
		// bad cell and none for a good one.
		theDialogs.itsTexts.clear();
		EXPECT_EQ(xwZoneTableInfo::validateCell(&theWindow, theCase.column, 1, theCase.subColumn, theCase.text),
		          theCase.legal)
		    << theCase.column << " \"" << theCase.text << "\"";
		EXPECT_EQ(theDialogs.itsTexts,
		          theCase.legal ? std::vector<std::string>{} : std::vector<std::string>{"The field contains invalid data."})
		    << theCase.column << " \"" << theCase.text << "\"";
	}
	// Without a window nothing is checked.
	theDialogs.itsTexts.clear();
	// The same text was refused for column 2 above, so accepting it here shows that the missing
	// window ends the check early.
	EXPECT_TRUE(xwZoneTableInfo::validateCell(nullptr, 2, 0, 0, "soa"));
	EXPECT_TRUE(theDialogs.itsTexts.empty());
}

// Run alone (as CTest runs every test), this is the expressions' first use in the process.
TEST(xwZoneTableInfo, TwoThreadsUseTheExpressionsFirstAtOnce)
{
	// Each thread counts the latch down and then waits for the other, so both make their first
	// call at nearly the same time. Without it the first thread could be finished before the
	// second one starts.
	std::latch theStart(2);
	// Each thread writes only to its own row, so the results need no lock.
	bool theResults[2][3] = {};
	auto theBody = [&](int inIndex) {
		theStart.arrive_and_wait();
		theResults[inIndex][0] = xwZoneTableInfo::isLegalListOfWKSServices("smtp ftp");
		theResults[inIndex][1] = xwZoneTableInfo::isAAAARecordAddress("::ffff:10.0.0.1", false);
		theResults[inIndex][2] = xwZoneTableInfo::isAAAARecordAddress("12345::1", false);
	};
	std::thread theFirst(theBody, 0);
	std::thread theSecond(theBody, 1);
	// The threads use the latch and the results by reference, so both must have ended before the
	// results are read and before these locals go away.
	theFirst.join();
	theSecond.join();
	for (const auto& theResult : theResults)
	{
		EXPECT_TRUE(theResult[0]);
		EXPECT_TRUE(theResult[1]);
		EXPECT_FALSE(theResult[2]);
	}
}
