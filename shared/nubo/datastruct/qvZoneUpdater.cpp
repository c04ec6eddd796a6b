/*
 * Keeps per-name and per-kind counts of a zone's records, and answers from them whether a new
 * record would break the CNAME rule. Additions and removals sort each owner name, in lower case,
 * into one of three maps. The cache has to be enabled before the first addition, and every removal
 * needs its earlier addition, or the counts no longer match the zone.
 */
#include "datastruct/qvZoneUpdater.h"

#include "datastruct/qvResourceRecord.h"
#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

namespace
{
bool isDNSSEC(un16 inType)
{
	return qvResourceRecord::isDNSSECRecordType(static_cast<qvResRecType>(inType));
}

un32 serialOf(const std::string& inText)
{
	un32 theSerial = 0;
	if (!qvStringUtils::strToUn32(inText.c_str(), theSerial))
		return 0;
	return theSerial;
}
}

// Also switches the cache off, so setCacheEnabled must be called again before records are counted.
void qvZoneUpdater::clear()
{
	itsCNAMENames.clear();
	itsAddressNames.clear();
	itsOtherNames.clear();
	itsSOACounter = 0;
	itsApexCounter = 0;
	itsDNSECCounter = 0;
	itsCacheEnabled = false;
	itsKeepShortHand = false;
	itsSubclassStateFlag = false;
}

qvZoneUpdater::nameMap& qvZoneUpdater::mapFor(un16 inType)
{
	if (inType == kCNAMERecord)
		return itsCNAMENames;
	if (inType == kARecord)
		return itsAddressNames;
	return itsOtherNames;
}

void qvZoneUpdater::_addToCache(const char* inOwnerName, un16 inType, bool inApply)
{
	if (!itsCacheEnabled || !inApply)
		return;
	// DNSSEC records get a count but no name, since they may stand beside a CNAME.
	if (isDNSSEC(inType))
	{
		++itsDNSECCounter;
		return;
	}
	const std::string theName = qvStringUtils::lowercase(inOwnerName ? inOwnerName : "");
	if (inType == kSOARecord)
		++itsSOACounter;
	else if (inType == kNSRecord && theName.empty())
		++itsApexCounter;
	++mapFor(inType)[theName];
}

void qvZoneUpdater::_removeFromCache(const char* inOwnerName, un16 inType, bool inApply)
{
	if (!itsCacheEnabled || !inApply)
		return;
	if (isDNSSEC(inType))
	{
		qvAssert(itsDNSECCounter > 0);
		// qvAssert only reports, so this test keeps the unsigned counter from wrapping to
		// 4294967295.
		if (itsDNSECCounter > 0)
			--itsDNSECCounter;
		return;
	}
	const std::string theName = qvStringUtils::lowercase(inOwnerName ? inOwnerName : "");
	if (inType == kSOARecord)
	{
		qvAssert(itsSOACounter > 0);
		if (itsSOACounter > 0)
			--itsSOACounter;
	}
	else if (inType == kNSRecord && theName.empty())
	{
		qvAssert(itsApexCounter > 0);
		if (itsApexCounter > 0)
			--itsApexCounter;
	}
	nameMap* const theMap = &mapFor(inType);
	const auto iter = theMap->find(theName);
	qvAssert(iter != theMap->end());
	if (iter == theMap->end())
		return;
	// The entry goes at zero because the lookups test for the key, not for its count.
	if (--iter->second == 0)
		theMap->erase(iter);
}

bool qvZoneUpdater::containsCNAMERecord(const std::string& inOwnerName) const
{
	return itsCNAMENames.count(qvStringUtils::lowercase(inOwnerName)) != 0;
}

bool qvZoneUpdater::containsARecord(const std::string& inOwnerName) const
{
	return itsAddressNames.count(qvStringUtils::lowercase(inOwnerName)) != 0;
}

// Ask before _addToCache: a CNAME already counted would trigger on itself. A second CNAME for the
// same name triggers too.
bool qvZoneUpdater::isCNAMEConstraintTriggered(const qvResourceRecord& inRecord) const
{
	const std::string theName = qvStringUtils::lowercase(inRecord.name());
	if (inRecord.type() == kCNAMERecord)
		return itsAddressNames.count(theName) != 0 || itsOtherNames.count(theName) != 0 ||
		       itsCNAMENames.count(theName) != 0;
	if (qvResourceRecord::isDNSSECRecordType(inRecord.type()))
		return false;
	return itsCNAMENames.count(theName) != 0;
}

void qvZoneUpdater::removeShortHandNotation(qvResourceRecord& ioRecord) const
{
	if (!itsKeepShortHand)
		ioRecord.removeShortHandNotation();
}

// With old serial 10 and expected serial 12, a new 11 or 12 gives false, while 9 and 13 give true.
// Text that is no number counts as 0.
bool qvZoneUpdater::isSerialBeingChanged(const qvResourceRecord& inOldSOARecord,
                                         const qvResourceRecord& inNewSOARecord) const
{
	qvAssert(inOldSOARecord.type() == kSOARecord);
	qvAssert(inNewSOARecord.type() == kSOARecord);
	const un32 theOld = serialOf(qvResourceRecord::getField(inOldSOARecord.data(), 2));
	const un32 theNew = serialOf(qvResourceRecord::getField(inNewSOARecord.data(), 2));
	const un32 theExpected = serialOf(getSerialNumber());
	return theNew < theOld || theNew > theExpected;
}
