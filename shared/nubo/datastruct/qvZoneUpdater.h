// The bookkeeping of code that applies record additions and removals to one zone: the owner names
// seen per kind of record, so that the CNAME rule (a CNAME shares its name with no other data) can be
// kept, and the counts of SOA records, apex NS records and DNSSEC records.
#pragma once

#include <map>
#include <string>

#include "datastruct/qvResRecType.h"
#include "qvTypes.h"

class qvResourceRecord;

class qvZoneUpdater
{
public:
	qvZoneUpdater() = default;
	qvZoneUpdater(const qvZoneUpdater&) = default;
	qvZoneUpdater& operator=(const qvZoneUpdater&) = default;
	virtual ~qvZoneUpdater() = default;

	// Empties the name maps and the counters; clears every flag but the first subclass flag.
	virtual void clear();
	// The serial the zone should have, as decimal text.
	virtual std::string getSerialNumber() const = 0;
	// For subclasses; the base does not use it.
	virtual bool commitChanges() = 0;

	// Counts the record's owner name (relative to the zone) and type; nothing unless the cache is
	// enabled and inApply is set.
	void _addToCache(const char* inOwnerName, un16 inType, bool inApply);
	void _removeFromCache(const char* inOwnerName, un16 inType, bool inApply);

	bool containsCNAMERecord(const std::string& inOwnerName) const;
	bool containsARecord(const std::string& inOwnerName) const;
	// Whether adding the record would give a name a CNAME record beside other data.
	bool isCNAMEConstraintTriggered(const qvResourceRecord& inRecord) const;
	// Writes TTL texts with units as seconds, unless shorthand is kept.
	void removeShortHandNotation(qvResourceRecord& ioRecord) const;
	// Whether the new SOA's serial goes back, or beyond the serial of getSerialNumber.
	bool isSerialBeingChanged(const qvResourceRecord& inOldSOARecord, const qvResourceRecord& inNewSOARecord) const;

	bool isCacheEnabled() const { return itsCacheEnabled; }
	void setCacheEnabled(bool inEnabled) { itsCacheEnabled = inEnabled; }
	bool keepsShortHand() const { return itsKeepShortHand; }
	void setKeepShortHand(bool inKeep) { itsKeepShortHand = inKeep; }
	un32 soaCount() const { return itsSOACounter; }
	un32 apexNSCount() const { return itsApexCounter; }
	un32 dnssecCount() const { return itsDNSECCounter; }

protected:
	typedef std::map<std::string, un32> nameMap;

	nameMap itsCNAMENames;
	nameMap itsAddressNames;
	nameMap itsOtherNames;
	bool itsCacheEnabled = false;
	bool itsKeepShortHand = false;
	// For subclasses: the first survives clear, the second does not.
	bool itsSubclassFlag = false;
	bool itsSubclassStateFlag = false;
	un32 itsSOACounter = 0;
	un32 itsApexCounter = 0;
	un32 itsDNSECCounter = 0;

private:
	nameMap& mapFor(un16 inType);
};
