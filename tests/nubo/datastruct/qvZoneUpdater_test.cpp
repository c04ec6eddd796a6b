/*
 * Feeds names and record types straight into a zone updater's cache, then asks what an update
 * needs to know: whether a name holds a given type, whether a new record would break the CNAME
 * rule, and how many SOA, apex NS and DNSSEC records there are. A fresh updater ignores additions,
 * so tests that fill the cache must enable it first. The serial check works from the updater's own
 * serial and two SOA records instead. Each test builds its own updater, so nothing carries over
 * between them.
 */
#include <gtest/gtest.h>

#include "datastruct/qvResourceRecord.h"
#include "datastruct/qvZoneUpdater.h"
#include "support/qvAssertionCapture.h"

namespace
{
// Makes the updater constructible without a real zone: commits succeed without doing anything, and
// the current serial is a plain field that a test can set.
class TestUpdater : public qvZoneUpdater
{
public:
	std::string getSerialNumber() const override { return itsSerial; }
	bool commitChanges() override { return true; }

	std::string itsSerial = "0";
};

qvResourceRecord zoneRecord(const std::string& inName, qvResRecType inType, const std::string& inData = "")
{
	return qvResourceRecord(nullptr, inName, "", inType, inData, "", 0, true);
}

}

TEST(qvZoneUpdater, CacheOnlyWhenEnabled)
{
	TestUpdater theUpdater;
	theUpdater._addToCache("www", kCNAMERecord, true);
	EXPECT_FALSE(theUpdater.containsCNAMERecord("www"));
	theUpdater.setCacheEnabled(true);
	// The third argument decides too: with false, an enabled cache still stays unchanged.
	theUpdater._addToCache("www", kCNAMERecord, false);
	EXPECT_FALSE(theUpdater.containsCNAMERecord("www"));
	theUpdater._addToCache("WWW", kCNAMERecord, true);
	EXPECT_TRUE(theUpdater.containsCNAMERecord("www"));
	// Clearing also switches the cache off, so a caller that wants to refill it must enable it
	// again.
	theUpdater.clear();
	EXPECT_FALSE(theUpdater.containsCNAMERecord("www"));
	EXPECT_FALSE(theUpdater.isCacheEnabled());
}

// The rule works in both directions: a CNAME may not join a name that has any cached record here,
// and another type may not join a name that has a CNAME. RRSIG is exempt, and records of types
// other than CNAME may share a name.
TEST(qvZoneUpdater, CNAMERule)
{
	TestUpdater theUpdater;
	theUpdater.setCacheEnabled(true);
	theUpdater._addToCache("Host", kARecord, true);
	theUpdater._addToCache("alias", kCNAMERecord, true);
	theUpdater._addToCache("mx", kMXRecord, true);

	EXPECT_TRUE(theUpdater.isCNAMEConstraintTriggered(zoneRecord("hOST", kCNAMERecord, "x")));
	EXPECT_TRUE(theUpdater.isCNAMEConstraintTriggered(zoneRecord("MX", kCNAMERecord, "x")));
	EXPECT_TRUE(theUpdater.isCNAMEConstraintTriggered(zoneRecord("alias", kCNAMERecord, "y")));
	EXPECT_FALSE(theUpdater.isCNAMEConstraintTriggered(zoneRecord("fresh", kCNAMERecord, "y")));
	EXPECT_TRUE(theUpdater.isCNAMEConstraintTriggered(zoneRecord("ALIAS", kMXRecord, "10\tmail")));
	EXPECT_FALSE(theUpdater.isCNAMEConstraintTriggered(zoneRecord("alias", kRRSIGRecord, "sig")));
	EXPECT_FALSE(theUpdater.isCNAMEConstraintTriggered(zoneRecord("host", kARecord, "192.0.2.1")));
}

TEST(qvZoneUpdater, CountsAndRemoval)
{
	TestUpdater theUpdater;
	theUpdater.setCacheEnabled(true);
	theUpdater._addToCache("www", kARecord, true);
	theUpdater._addToCache("www", kARecord, true);
	theUpdater._addToCache("", kSOARecord, true);
	theUpdater._addToCache("", kNSRecord, true);
	theUpdater._addToCache("sub", kNSRecord, true);
	theUpdater._addToCache("www", kRRSIGRecord, true);
	theUpdater._addToCache("", kDNSKEYRecord, true);
	EXPECT_EQ(theUpdater.soaCount(), 1u);
	EXPECT_EQ(theUpdater.apexNSCount(), 1u);
	// The RRSIG at "www" and the DNSKEY at the apex make two; the NS record at "sub" is left out
	// of the apex count above.
	EXPECT_EQ(theUpdater.dnssecCount(), 2u);

	// Entries are counted per name and type: two additions need two removals, so after the first
	// one "www" still has an A record.
	theUpdater._removeFromCache("www", kARecord, true);
	EXPECT_TRUE(theUpdater.containsARecord("WWW"));
	theUpdater._removeFromCache("www", kARecord, true);
	EXPECT_FALSE(theUpdater.containsARecord("www"));

	theUpdater._removeFromCache("", kSOARecord, true);
	theUpdater._removeFromCache("", kNSRecord, true);
	EXPECT_EQ(theUpdater.soaCount(), 0u);
	EXPECT_EQ(theUpdater.apexNSCount(), 0u);

	// Removing what is not there is reported and changes nothing.
	qvAssertionCapture theLines;
	theUpdater._removeFromCache("", kSOARecord, true);
	EXPECT_EQ(theUpdater.soaCount(), 0u);
	// The text looked for is the failed expression in the library, so renaming a variable there
	// breaks this check.
	EXPECT_TRUE(theLines.saw("itsSOACounter > 0"));
	theUpdater._removeFromCache("never", kTXTRecord, true);
	EXPECT_TRUE(theLines.saw("iter != theMap->end()"));
}

// A new serial counts as a change when it matches neither the old record nor the updater's current
// serial. With 10 in the record and 11 in the updater, 10 and 11 pass as unchanged while 9 and 12
// are changes.
TEST(qvZoneUpdater, SerialChanges)
{
	TestUpdater theUpdater;
	theUpdater.itsSerial = "11";
	const qvResourceRecord theOld = zoneRecord("", kSOARecord, "ns1\thm\t10\t1\t2\t3\t4");
	EXPECT_FALSE(theUpdater.isSerialBeingChanged(theOld, zoneRecord("", kSOARecord, "ns1\thm\t11\t1\t2\t3\t4")));
	EXPECT_FALSE(theUpdater.isSerialBeingChanged(theOld, zoneRecord("", kSOARecord, "ns1\thm\t10\t1\t2\t3\t4")));
	EXPECT_TRUE(theUpdater.isSerialBeingChanged(theOld, zoneRecord("", kSOARecord, "ns1\thm\t9\t1\t2\t3\t4")));
	EXPECT_TRUE(theUpdater.isSerialBeingChanged(theOld, zoneRecord("", kSOARecord, "ns1\thm\t12\t1\t2\t3\t4")));

	qvResourceRecord theRecord(nullptr, "www", "1h", kARecord, "192.0.2.1", "", 0, true);
	theUpdater.setKeepShortHand(true);
	// Both calls work on the same record, so the keeping case must run first; the second rewrites
	// "1h" in place as 3600 seconds.
	theUpdater.removeShortHandNotation(theRecord);
	EXPECT_EQ(theRecord.ttl(), "1h");
	theUpdater.setKeepShortHand(false);
	theUpdater.removeShortHandNotation(theRecord);
	EXPECT_EQ(theRecord.ttl(), "3600");
}
