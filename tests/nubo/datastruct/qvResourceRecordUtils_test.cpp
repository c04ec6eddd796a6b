/*
 * Checks which texts are accepted as a record's name, TTL and data, and what is computed from such
 * data. Most cases go through checkSyntax, which picks the rules by record type; AAAA, NAPTR and
 * $GENERATE data are also given straight to their own checks. Data fields are separated by TABs,
 * which the tables write as "|" and fields() puts in before the call. Many legal texts stand
 * beside a near miss, so that a failure points to one rule. The last two tests compare results
 * instead of verdicts: the quoting of TXT text and the key tag of a DNSKEY.
 */
#include <gtest/gtest.h>

#include "datastruct/qvResourceRecord.h"
#include "datastruct/qvResourceRecordUtils.h"

namespace
{
typedef qvResourceRecordUtils Utils;

// The data text with "|" standing for the TAB between fields.
std::string fields(const std::string& inText)
{
	// Every "|" is replaced, so a case written this way can't hold a "|" as part of its data.
	std::string theData = inText;
	for (char& theChar : theData)
		if (theChar == '|')
			theChar = '\t';
	return theData;
}

// The texts are kept as bare pointers, so a string built at run time must live as long as the
// table that points to it.
struct CheckCase
{
	qvResRecType itsType;
	const char* itsData;
	bool itsLegal;
	// Rows for ordinary records leave this out. Empty lines, comments and control lines have no
	// owner and give "" instead; the comment row that keeps this default is expected to fail for
	// it.
	const char* itsName = "host.example.com.";
};
}

TEST(qvResourceRecordUtils, DataCheckPerFormat)
{
	// One character over the 255 that a single TXT string can hold, as its length is sent in one
	// byte. The limit is for each field: k255And256 fails through its second field alone. These
	// are named strings because the rows keep their c_str().
	const std::string kLongText(256, 'x');
	const std::string kText255(255, 'x');
	const std::string k255And256 = kText255 + "|" + kLongText;
	// A separator counts even with nothing after it: for MX, "10|" has two fields, the second
	// empty, and is legal, while "10" has one and fails. SOA takes exactly seven fields, so six
	// and eight both fail. LOC may stop after three, but a gap before a later field ("10m||5m") is
	// refused. Numbers are held to the width of their field: 65536 is too much for an MX
	// preference, 256 for the one-byte algorithm of a DNSKEY. TLSA hex may contain a blank, but
	// needs an even number of digits: "ab cd" passes, "abc" doesn't.
	const CheckCase kCases[] = {
	    // 1: TXT, SPF
	    {kTXTRecord, "", true},
	    {kTXTRecord, "a|b", true},
	    {kTXTRecord, kText255.c_str(), true},
	    {kTXTRecord, kLongText.c_str(), false},
	    {kSPFRecord, k255And256.c_str(), false},
	    // 2: NS, CNAME, PTR, DNAME
	    {kNSRecord, "", true},
	    {kNSRecord, "ns1.example.com.", true},
	    {kNSRecord, "ns 1", false},
	    {kCNAMERecord, "*.example.com.", false},
	    {kCNAMERecord, ".", false},
	    {kPTRRecord, "_srv-x.example.com", true},
	    {kDNAMERecord, "a..b", false},
	    // 3: MX, AFSDB
	    {kMXRecord, "10|mail", true},
	    {kMXRecord, "10|", true},
	    {kMXRecord, "65536|mail", false},
	    {kMXRecord, "10", false},
	    {kAFSDBRecord, "1|afs.example.com.|x", false},
	    // 4: RP
	    {kRPRecord, ".|.", true},
	    {kRPRecord, "mbox.example.com.|txt", true},
	    {kRPRecord, "mbox", false},
	    // 5: HINFO
	    {kHINFORecord, "PC|Linux", true},
	    {kHINFORecord, "PC|", false},
	    {kHINFORecord, "PC|Linux|x", false},
	    // 6: A
	    {kARecord, "192.0.2.1", true},
	    {kARecord, "0.0.0.0", false},
	    {kARecord, "192.0.2", false},
	    {kARecord, "", false},
	    // 8: SOA
	    {kSOARecord, "ns1|hostmaster|2024010101|3h|1h|1w|300", true},
	    {kSOARecord, "||1|2|3|4|5", true},
	    {kSOARecord, "ns1|hostmaster|1|2|3|4", false},
	    {kSOARecord, "ns1|hostmaster|1|2|3|4|5|6", false},
	    {kSOARecord, "ns1|hostmaster|x|2|3|4|5", false},
	    {kSOARecord, "ns1|hostmaster|1|2|3|4|5x", false},
	    // 9: LOC
	    {kLOCRecord, "52 22 23.000 N|4 53 32.000 E|-2.00m|0.00m|10000m|10m", true},
	    {kLOCRecord, "52 N|4 E|10m", true},
	    {kLOCRecord, "52 N|4 E|10m||5m", false},
	    {kLOCRecord, "91 N|4 E|10m", false},
	    {kLOCRecord, "52 N|4 E", false},
	    // 10: SRV
	    {kSRVRecord, "10|20|5060|sip.example.com.", true},
	    {kSRVRecord, "10|20|5060|.", true},
	    {kSRVRecord, "10|20|5060|HOST.example.com.", false},
	    {kSRVRecord, "10||5060|sip", false},
	    {kSRVRecord, "10|20|5060", false},
	    // 12: WKS
	    {kWKSRecord, "192.0.2.1|tcp|ftp smtp", true},
	    {kWKSRecord, "192.0.2.1|UDP|", true},
	    {kWKSRecord, "192.0.2.1|icmp|ftp", false},
	    {kWKSRecord, "192.0.2.1|TCP| ftp", false},
	    {kWKSRecord, "192.0.2.1|TCP|ftp;rm", false},
	    // 16, 17: DNSKEY, DS, DLV
	    {kDNSKEYRecord, "256|3|8|AwEAAQ==", true},
	    {kDNSKEYRecord, "256|3|256|AwEAAQ==", false},
	    {kDSRecord, "60485|5|1|2BB183AF5F22588179A53B0A98631FAD1A292118", true},
	    {kDLVRecord, "x|5|1|00", false},
	    // 18: SSHFP
	    {kSSHFPRecord, "1|1|dd465c09cfa51fb45020cc83316fff21b9ec74ac", true},
	    {kSSHFPRecord, "1|1", false},
	    // 19: RRSIG
	    {kRRSIGRecord, "A|5|3|86400|20030322173103|20030220173103|2642|example.com.|oJB1W6WNGv+ldvQ3WDG0MQkg5IEhjRip8WTr",
	     true},
	    {kRRSIGRecord, "A|5|3|86400|20030322173103|20030220173103|2642|example.com.", false},
	    {kRRSIGRecord, "A|300|3|86400|1|2|2642|example.com.|sig", false},
	    // 20: DHCID
	    {kDHCIDRecord, "AAIBY2/AuCccgoJbsaxcQc9TUapptP69lOjxfNuVAA2kjEA=", true},
	    {kDHCIDRecord, "", false},
	    // 21: NSEC
	    {kNSECRecord, "host.example.com.|A MX RRSIG NSEC", true},
	    {kNSECRecord, "bad name|A", false},
	    // 22, 23: NSEC3PARAM, NSEC3
	    {kNSEC3PARAMRecord, "1|0|12|aabbccdd", true},
	    {kNSEC3Record, "1|1|12|aabbccdd|2vptu5timamqttgl4luu9kg21e0aor3s|A RRSIG", true},
	    {kNSEC3Record, "1|1|70000|-", false},
	    // 24: TLSA
	    {kTLSARecord, "3|1|1|ab cd", true},
	    {kTLSARecord, "3|1|1|abc", false},
	    {kTLSARecord, "3|1|1|abgh", false},
	    {kTLSARecord, "4|1|1|abcd", false},
	    {kTLSARecord, "3|2|1|abcd", false},
	    {kTLSARecord, "3|1|3|abcd", false},
	    // 25: CERT
	    {kCERTRecord, "1|12345|-8|MIIB", true},
	    {kCERTRecord, "PKIX|12345|8|MIIB", false},
	    // 26: CAA
	    {kCAARecord, "0|issue|\"ca.example.net\"", true},
	    {kCAARecord, "0|is-sue|ca", false},
	    {kCAARecord, "256|issue|ca", false},
	    {kCAARecord, "0|issue|", false},
	    // 14, 15: WINS, WINSR take anything
	    {kWINSRecord, "anything at all", true},
	    {kWINSRRecord, "", true},
	    // 27: empty line; 28: comment records must hold nothing but the comment
	    {kEmptyLineRecord, "", true, ""},
	    {kUnknownRecord, "", true, ""},
	    {kUnknownRecord, "x", false, ""},
	    {kUnknownRecord, "", false},
	    {kControlInclude, "$INCLUDE\tsub.zone", false, ""},
	};
	// The TTL is empty and both flags are off, so name and data alone decide. NameTTLAndFlags
	// covers the TTL and the flags.
	for (const auto& theCase : kCases)
		EXPECT_EQ(Utils::checkSyntax(theCase.itsName, "", theCase.itsType, fields(theCase.itsData), false, false),
		          theCase.itsLegal)
		    << qvResourceRecord::typeAsString(theCase.itsType) << " " << theCase.itsData;
}

TEST(qvResourceRecordUtils, NameTTLAndFlags)
{
	// Units can be joined in one TTL, as in "1h30m"; "1x" fails for its unknown unit.
	EXPECT_TRUE(Utils::checkSyntax("www", "1h30m", kARecord, "192.0.2.1", false, false));
	EXPECT_FALSE(Utils::checkSyntax("bad name", "", kARecord, "192.0.2.1", false, false));
	EXPECT_FALSE(Utils::checkSyntax("www", "1x", kARecord, "192.0.2.1", false, false));
	EXPECT_FALSE(Utils::checkSyntax("www", "", kARecord, "", false, false));
	EXPECT_TRUE(Utils::checkSyntax("www", "", kARecord, "", true, false));
	EXPECT_FALSE(Utils::checkSyntax("www", "", kARecord, "0.0.0.0", true, false));

	EXPECT_FALSE(Utils::checkSyntax("alias", "", kCNAMERecord, "*.example.com.", false, false));
	// The second flag widens what a CNAME may point to: the wildcard refused in the line above
	// passes, and so does the root ".".
	EXPECT_TRUE(Utils::checkSyntax("alias", "", kCNAMERecord, "*.example.com.", false, true));
	EXPECT_TRUE(Utils::checkSyntax("alias", "", kCNAMERecord, ".", false, true));
	EXPECT_TRUE(Utils::checkSyntax("alias", "", kCNAMERecord, "", false, true));

	// $TTL: a TTL and nothing else.
	EXPECT_TRUE(Utils::checkSyntax("", "3600", kControlTTL, "", false, false));
	EXPECT_FALSE(Utils::checkSyntax("owner", "3600", kControlTTL, "", false, false));
	EXPECT_FALSE(Utils::checkSyntax("", "", kControlTTL, "", false, false));
}

TEST(qvResourceRecordUtils, AAAAList)
{
	for (const char* theLegal : {"::", "::1", "1::", "1:2:3:4:5:6:7::", "::ffff:1.2.3.4", "1:2:3:4:5::1.2.3.4",
	                             "1:2:3:4:5:6:1.2.3.4", "2001:db8::1", "2001:0db8:0000:0000:0000:0000:0000:0001",
	                             "FE80::A:b"})
		EXPECT_TRUE(Utils::isAAAARecordData(theLegal)) << theLegal;
	for (const char* theIllegal : {"1:2:3:4:5:6:7", ":::", "1::2::3", "12345::", "::1.2.3.0.4", "", "1:2:3:4:5:6:7:8:9",
	                               "::0.0.0.0", "g::1", "1:2:3:4:5:6:7::1.2.3.4", ":1::2", "1::2:"})
		EXPECT_FALSE(Utils::isAAAARecordData(theIllegal)) << theIllegal;
}

TEST(qvResourceRecordUtils, NAPTRList)
{
	struct Case
	{
		const char* itsData;
		bool itsLegal;
	};
	// The fields are order, preference, flags, service, expression and replacement. An expression
	// goes only with the replacement ".", so the second row fails though both parts are good. The
	// expression's first character is its delimiter: a digit or the flag letter "i" can't serve,
	// and it must appear three times, not counting escaped ones. That is why "!extra!" fails and
	// "a\\!b", a single backslash in the data, passes. The pattern can't be empty or leave a
	// bracket open. Without an expression the replacement may be a name, "." or empty.
	const Case kCases[] = {
	    {"100|10|u|E2U+sip|!^.*$!sip:info@example.com!|.", true},
	    {"100|10|u|E2U+sip|!^.*$!sip:info@example.com!|sip.example.com.", false},
	    {"100|10|u|E2U+sip|1^.*$1sip:info@example.com1|.", false},
	    {"100|10|u|E2U+sip|i^.*$isip:x@example.comi|.", false},
	    {"100|10|u|E2U+sip|!^.*$!sip:x!extra!|.", false},
	    {"100|10|u|E2U+sip|!!sip:x!|.", false},
	    {"100|10|u|E2U+sip|!^(.*$!sip:x!|.", false},
	    {"100|10|u|E2U+sip|!^a\\!b$!x!|.", true},
	    {"100|10|S|SIP+D2U||_sip._udp.example.com.", true},
	    {"100|10|S|SIP+D2U||.", true},
	    {"100|10|S|SIP+D2U||", true},
	    {"100|10|S|SIP+D2U||bad name", false},
	    {"100|10|s-u|SIP+D2U||.", false},
	    {"100|10|abcdefghijklmnopqrstuvwxyz0123456|SIP||.", false},
	    {"100|70000|S|SIP||.", false},
	    {"x|10|S|SIP||.", false},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(Utils::isNAPTRRecordData(fields(theCase.itsData)), theCase.itsLegal) << theCase.itsData;
}

TEST(qvResourceRecordUtils, ControlGenerateData)
{
	struct Case
	{
		const char* itsData;
		bool itsLegal;
	};
	// TTL and class may both be left out or come in either order, and the keyword matches in any
	// case. A range may run downwards (10-1), but 1-300 is refused, and a step must follow once
	// "/" is written. "${" needs its closing brace. MX fails here whatever the rest looks like,
	// since the same line with A passes.
	const Case kCases[] = {
	    {"$GENERATE|1-10|host$|A|10.0.0.$", true},
	    {"$generate|1-10/2|host$.example.com.|3600|IN|A|10.0.0.$", true},
	    {"$GENERATE|1-10|host$|IN|3600|CNAME|target$", true},
	    {"$GENERATE|1-10|host${0,3,d}|AAAA|2001:db8::${0,4,x}", true},
	    {"$GENERATE|10-1|host$|PTR|host$.example.com.", true},
	    {"$GENERATE|1-10|host$|MX|10.0.0.$", false},
	    {"$GENERATE|1-300|host$|A|10.0.0.$", false},
	    {"$GENERATE|1-10|host${0,3|A|10.0.0.$", false},
	    {"$GENERATE|1|host$|A|10.0.0.$", false},
	    {"$GENERATE|1-10/|host$|A|10.0.0.$", false},
	    {"$GENERATE|a-10|host$|A|10.0.0.$", false},
	    {"$GENERATE|1-10|host$|A", false},
	    {"$INCLUDE|1-10|host$|A|10.0.0.$", false},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(Utils::isControlGenerate(fields(theCase.itsData)), theCase.itsLegal) << theCase.itsData;
	EXPECT_TRUE(Utils::checkSyntax("", "", kControlGenerate, fields("$GENERATE|1-10|host$|A|10.0.0.$"), false, false));
	// The name pattern "host$" is part of the data, so a $GENERATE line must have no owner of its
	// own.
	EXPECT_FALSE(Utils::checkSyntax("owner", "", kControlGenerate, fields("$GENERATE|1-10|host$|A|10.0.0.$"), false,
	                                false));
}

TEST(qvResourceRecordUtils, FormatTxtRecords)
{
	EXPECT_EQ(Utils::formatTxtRecords("plain"), "\"plain\"");
	EXPECT_EQ(Utils::formatTxtRecords("say \"hi\""), "\"say \\\"hi\\\"\"");
	// The quote already has its backslash in the input and doesn't get a second one, unlike the
	// bare quotes above.
	EXPECT_EQ(Utils::formatTxtRecords("kept \\\"x"), "\"kept \\\"x\"");
	// Here the input holds a backslash and a "t", two characters, which split the text into two
	// strings with a blank between. The real TAB in the next case splits it too, but is kept as
	// the separator.
	EXPECT_EQ(Utils::formatTxtRecords("one\\ttwo"), "\"one\" \"two\"");
	EXPECT_EQ(Utils::formatTxtRecords("a\tb"), "\"a\"\t\"b\"");
}

TEST(qvResourceRecordUtils, KeyTagOfPublishedKeys)
{
	// The DNSKEY of the DS example (dskey.example.com., key id 60485) and of the RRSIG example (key tag
	// 2642) of RFC 4034.
	const std::string kDSExampleKey =
	    "AQOeiiR0GOMYkDshWoSKz9XzfwJr1AYtsmx3TGkJaNXVbfi/2pHm822aJ5iI9BMzNXxeYCmZDRD99WYwYqUSdjMmmAphXdvxegXd/"
	    "M5+X7OrzKBaMbCVdFLUUh6DhweJBjEVv5f2wwjM9XzcnOf+EPbtG9DMBmADjFDc2w/rljwvFw==";
	const std::string kRRSIGExampleKey =
	    "AQPSKmynfzW4kyBv015MUG2DeIQ3Cbl+BBZH4b/0PY1kxkmvHjcZc8nokfzj31GajIQKY+5CptLr3buXA10hWqTkF7H6RfoRqXQeogmMHfp"
	    "ftf6zMv1LyBUgia7za6ZEzOJBOztyvhjL742iU/TpPSEDhm2SNKLijfUppn1UaNvv4w==";
	// Flags, protocol and algorithm go into the tag along with the key bytes, so these fields must
	// be those of the published record or the tag comes out different.
	EXPECT_EQ(Utils::computeZoneKeyTag("256\t3\t5\t" + kDSExampleKey), 60485u);
	EXPECT_EQ(Utils::computeZoneKeyTag("256\t3\t5\t" + kRRSIGExampleKey), 2642u);
	// The flags are two bytes: 257 differs from 256 by one in the low byte.
	EXPECT_EQ(Utils::computeZoneKeyTag("257\t3\t5\t" + kDSExampleKey), 60486u);

	// The same key gets no tag under algorithm 1 (RSA/MD5), for which the standard defines the tag
	// in another way. An algorithm that isn't a number, a missing key field and empty data give
	// kNoKeyTag too, so a caller has to compare with it before using the result.
	EXPECT_EQ(Utils::computeZoneKeyTag("256\t3\t1\t" + kDSExampleKey), Utils::kNoKeyTag);
	EXPECT_EQ(Utils::computeZoneKeyTag("256\t3\tx\t" + kDSExampleKey), Utils::kNoKeyTag);
	EXPECT_EQ(Utils::computeZoneKeyTag("256\t3\t5"), Utils::kNoKeyTag);
	EXPECT_EQ(Utils::computeZoneKeyTag(""), Utils::kNoKeyTag);
}
