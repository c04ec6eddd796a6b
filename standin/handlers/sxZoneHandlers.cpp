#include "handlers/sxZoneHandlers.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxWire.h"
#include "util/qvHugePages.h"
#include "util/qvIPv6.h"

namespace
{
constexpr un8 kSubTypeUnbound = 80;
constexpr const char* kModTime = "modTime";

// The kinds of change-list entries.
enum EntryKind : un8
{
	entry_ignore = 0,
	entry_create = 1,
	entry_modify = 2,
	entry_delete = 3,
	entry_delete_and_add = 4
};

// One entry of a record change list: kind (u8), old and new row (i32 each), the ID of the
// record above a created one (u32), the record before and the record after. Of the record before
// only its ID is kept: it names the stored record that the entry changes.
struct ChangeEntry
{
	un8 itsKind = entry_ignore;
	un32 itsPrevRecordId = kNoID;
	un32 itsBeforeId = kNoID;
	sxRecord itsAfter;
};
// The smallest entry: kind, two rows, an ID and two empty records.
constexpr un32 kMinEntrySize = 13 + 2 * sxWire::kMinRecordSize;

ChangeEntry getChangeEntry(qvNetReader& inReader)
{
	ChangeEntry theEntry;
	theEntry.itsKind = inReader.getUn8();
	inReader.getInt32();
	inReader.getInt32();
	theEntry.itsPrevRecordId = inReader.getUn32();
	theEntry.itsBeforeId = sxWire::getRecord(inReader).itsId;
	theEntry.itsAfter = sxWire::getRecord(inReader);
	return theEntry;
}

// The serial field (the third) of SOA data, fields separated by TAB.
bool serialField(const std::string& inData, size_t& outStart, size_t& outEnd)
{
	size_t theStart = 0;
	for (int i = 0; i < 2; ++i)
	{
		theStart = inData.find('\t', theStart);
		if (theStart == std::string::npos)
			return false;
		++theStart;
	}
	outStart = theStart;
	outEnd = std::min(inData.find('\t', theStart), inData.size());
	return true;
}

std::string serialOf(const sxZone& inZone)
{
	for (const sxRecord& theRecord : inZone.itsRecords)
	{
		size_t theStart = 0;
		size_t theEnd = 0;
		if (theRecord.itsType == kRecordTypeSOA && serialField(theRecord.itsData, theStart, theEnd))
			return theRecord.itsData.substr(theStart, theEnd - theStart);
	}
	return std::string();
}

// Raises the serial of the zone's SOA record by one (modulo 2^32); a serial that is no number
// stays as it is.
void raiseSerial(sxZone& ioZone)
{
	for (sxRecord& theRecord : ioZone.itsRecords)
	{
		size_t theStart = 0;
		size_t theEnd = 0;
		if (theRecord.itsType != kRecordTypeSOA || !serialField(theRecord.itsData, theStart, theEnd))
			continue;
		const std::string theText = theRecord.itsData.substr(theStart, theEnd - theStart);
		if (theText.empty() || theText.size() > 10 || theText.find_first_not_of("0123456789") != std::string::npos)
			return;
		const un64 theSerial = std::stoull(theText);
		if (theSerial > 0xFFFFFFFFull)
			return;
		theRecord.itsData.replace(theStart, theEnd - theStart, std::to_string(static_cast<un32>(theSerial + 1)));
		return;
	}
}

un32 ipv4Of(const qvIPv6& inAddress)
{
	const un8* const theBytes = inAddress.getAddress();
	return (un32(theBytes[12]) << 24) | (un32(theBytes[13]) << 16) | (un32(theBytes[14]) << 8) | un32(theBytes[15]);
}

// A stored zone's records while a change list is applied to them. Records that go to the end are
// appended where they stand; the first entry that looks a record up turns them into a list, so that
// a record goes in or out where it stands without moving the others, with an index by record ID
// (the fixture and the handlers keep the IDs of a zone unique). Every entry then costs the same
// whatever the zone's size. The records go back to the zone, in their new order, when it ends.
class RecordEditor
{
public:
	using position = std::list<sxRecord>::iterator;

	explicit RecordEditor(sxZone& ioZone) : itsZone(ioZone) {}
	~RecordEditor()
	{
		if (!itsListed)
			return;
		itsZone.itsRecords.clear();
		itsZone.itsRecords.reserve(itsList.size());
		std::move(itsList.begin(), itsList.end(), std::back_inserter(itsZone.itsRecords));
	}
	RecordEditor(const RecordEditor&) = delete;
	RecordEditor& operator=(const RecordEditor&) = delete;

	// Looks a record up by its ID; end() when the zone has none.
	position find(un32 inId)
	{
		makeList();
		const auto theFound = itsById.find(inId);
		return theFound == itsById.end() ? itsList.end() : theFound->second;
	}
	position end()
	{
		makeList();
		return itsList.end();
	}
	void erase(position inPosition)
	{
		itsById.erase(inPosition->itsId);
		itsList.erase(inPosition);
	}
	void insert(position inBefore, sxRecord&& inRecord)
	{
		const position theNew = itsList.insert(inBefore, std::move(inRecord));
		itsById.emplace(theNew->itsId, theNew);
	}
	// Room for that many records appended before the first look-up.
	void reserveAppends(size_t inCount)
	{
		if (!itsListed && inCount != 0)
			itsZone.itsRecords.reserve(itsZone.itsRecords.size() + inCount);
	}
	void append(sxRecord&& inRecord)
	{
		if (itsListed)
			insert(itsList.end(), std::move(inRecord));
		else
			itsZone.itsRecords.push_back(std::move(inRecord));
	}

	// Calls inVisit with each record of the zone, in order.
	template <typename Visit> void forEach(Visit inVisit) const
	{
		if (itsListed)
			std::for_each(itsList.begin(), itsList.end(), inVisit);
		else
			std::for_each(itsZone.itsRecords.begin(), itsZone.itsRecords.end(), inVisit);
	}

private:
	void makeList()
	{
		if (itsListed)
			return;
		itsListed = true;
		itsList.assign(std::make_move_iterator(itsZone.itsRecords.begin()),
		               std::make_move_iterator(itsZone.itsRecords.end()));
		itsZone.itsRecords.clear();
		itsById.reserve(itsList.size());
		for (position thePosition = itsList.begin(); thePosition != itsList.end(); ++thePosition)
			itsById.emplace(thePosition->itsId, thePosition);
	}

	sxZone& itsZone;
	bool itsListed = false;
	std::list<sxRecord> itsList;
	std::unordered_map<un32, position> itsById;
};

// Gives A records left without data the next free addresses of a range: the lowest address of
// the range that no A record of any zone holds. A range of IPv6 addresses gives none.
class AddressAssigner
{
public:
	AddressAssigner(const sxDataSet& inData, un32 inRangeId) : itsData(inData), itsRange(inData.findRange(inRangeId)) {}

	// Calls its argument with each record of the zone being changed, as the zone stands.
	using recordVisit = std::function<void(const std::function<void(const sxRecord&)>&)>;
	// The records of a zone that a change list is applied to, as they stand at the first
	// assignment: they count as the zone's.
	void setEdited(const sxZone* inZone, recordVisit inRecords)
	{
		itsEditedZone = inZone;
		itsEditedRecords = std::move(inRecords);
	}

	bool assign(sxRecord& ioRecord, qvIPv6& outAddress)
	{
		if (ioRecord.itsType != kRecordTypeA || !ioRecord.itsData.empty() || !itsRange || !itsRange->itsFirst.isIPv4())
			return false;
		if (!itsUsedKnown)
		{
			const std::function<void(const sxRecord&)> theNote = [this](const sxRecord& inRecord) {
				qvIPv6 theAddress;
				if (inRecord.itsType == kRecordTypeA && theAddress.set(inRecord.itsData) && theAddress.isIPv4())
					itsUsed.insert(ipv4Of(theAddress));
			};
			for (const sxZone& theZone : itsData.itsZones)
			{
				if (&theZone == itsEditedZone)
					itsEditedRecords(theNote);
				else
					std::for_each(theZone.itsRecords.begin(), theZone.itsRecords.end(), theNote);
			}
			itsUsedKnown = true;
		}
		const un32 theLast = ipv4Of(itsRange->itsLast);
		// Each step passes one used address: at most as many steps as addresses are used.
		for (un64 theCandidate = ipv4Of(itsRange->itsFirst); theCandidate <= theLast; ++theCandidate)
		{
			const un32 theAddress = static_cast<un32>(theCandidate);
			if (itsUsed.count(theAddress) != 0)
				continue;
			itsUsed.insert(theAddress);
			outAddress = qvIPv6(static_cast<un8>(theAddress >> 24), static_cast<un8>(theAddress >> 16),
			                    static_cast<un8>(theAddress >> 8), static_cast<un8>(theAddress));
			ioRecord.itsData = outAddress.dottedFormat();
			return true;
		}
		return false;
	}

private:
	const sxDataSet& itsData;
	const sxIPRange* itsRange;
	const sxZone* itsEditedZone = nullptr;
	recordVisit itsEditedRecords;
	bool itsUsedKnown = false;
	std::set<un32> itsUsed;
};

// What a save answers beside the zone: new record IDs and assigned addresses by entry index.
struct SaveResult
{
	std::vector<std::pair<un32, un32>> itsRecordIds;
	std::vector<std::pair<un32, qvIPv6>> itsAddresses;
	std::string itsHistory;
	bool itsSOAChanged = false;
};

void noteChange(SaveResult& ioResult, const char* inKind, const sxRecord& inRecord)
{
	std::string& theHistory = ioResult.itsHistory;
	if (!theHistory.empty())
		theHistory += '\n';
	theHistory.append(inKind).append(1, '\t').append(inRecord.itsName).append(1, '\t');
	theHistory.append(std::to_string(inRecord.itsType)).append(1, '\t').append(inRecord.itsData);
}

void putSaveResult(qvNetWriter& outWriter, const SaveResult& inResult)
{
	outWriter.putUn32(static_cast<un32>(inResult.itsRecordIds.size()));
	for (const auto& [theIndex, theId] : inResult.itsRecordIds)
	{
		outWriter.putUn32(theIndex);
		outWriter.putUn32(theId);
	}
	outWriter.putUn32(static_cast<un32>(inResult.itsAddresses.size()));
	for (const auto& [theIndex, theAddress] : inResult.itsAddresses)
	{
		outWriter.putUn32(theIndex);
		outWriter.putData(theAddress.getAddress(), 16);
	}
}

// A record a change list creates: its new ID, an address from the range when it is an A record
// without one, and what the save answers and journals of it.
void noteCreated(sxDataSet& ioData, AddressAssigner& ioAssigner, sxRecord& ioRecord, un32 inIndex,
                 SaveResult& outResult)
{
	ioRecord.itsId = ioData.newRecordId();
	qvIPv6 theAddress;
	if (ioAssigner.assign(ioRecord, theAddress))
		outResult.itsAddresses.emplace_back(inIndex, theAddress);
	outResult.itsSOAChanged = outResult.itsSOAChanged || ioRecord.itsType == kRecordTypeSOA;
	outResult.itsRecordIds.emplace_back(inIndex, ioRecord.itsId);
	noteChange(outResult, "create", ioRecord);
}

// Applies a change list to a stored zone. A created record gets a new ID and goes after the
// record named above it (after the records this list created there before it), or to the end
// when that record is not stored; modified and deleted records are found by their ID, and an
// entry whose record is not stored changes nothing. The records after the change move out of the
// entries into the zone.
void applyChanges(sxDataSet& ioData, sxZone& ioZone, std::vector<ChangeEntry>& ioEntries, un32 inRangeId,
                  SaveResult& outResult)
{
	AddressAssigner theAssigner(ioData, inRangeId);
	std::map<un32, un32> theLastCreatedAfter;
	// The history names every changed record in a line: room for a line of a common size each.
	outResult.itsHistory.reserve(outResult.itsHistory.size() + ioEntries.size() * 48);
	{
		RecordEditor theRecords(ioZone);
		theRecords.reserveAppends(static_cast<size_t>(
		    std::count_if(ioEntries.begin(), ioEntries.end(), [](const ChangeEntry& inEntry) {
			    return inEntry.itsKind == entry_create && inEntry.itsPrevRecordId == kNoID;
		    })));
		theAssigner.setEdited(&ioZone, [&theRecords](const std::function<void(const sxRecord&)>& inVisit) {
			theRecords.forEach(inVisit);
		});
		for (size_t i = 0; i < ioEntries.size(); ++i)
		{
			ChangeEntry& theEntry = ioEntries[i];
			const un32 theIndex = static_cast<un32>(i);
			if (theEntry.itsKind == entry_delete || theEntry.itsKind == entry_delete_and_add)
			{
				const auto theFound = theRecords.find(theEntry.itsBeforeId);
				if (theFound != theRecords.end())
				{
					noteChange(outResult, "delete", *theFound);
					theRecords.erase(theFound);
				}
			}
			if (theEntry.itsKind == entry_modify)
			{
				const auto theFound = theRecords.find(theEntry.itsBeforeId);
				if (theFound == theRecords.end())
					continue;
				const un32 theId = theFound->itsId;
				*theFound = theEntry.itsAfter;
				theFound->itsId = theId;
				qvIPv6 theAddress;
				if (theAssigner.assign(*theFound, theAddress))
					outResult.itsAddresses.emplace_back(theIndex, theAddress);
				outResult.itsSOAChanged = outResult.itsSOAChanged || theFound->itsType == kRecordTypeSOA;
				noteChange(outResult, "modify", *theFound);
			}
			if (theEntry.itsKind == entry_create || theEntry.itsKind == entry_delete_and_add)
			{
				sxRecord& theRecord = theEntry.itsAfter;
				noteCreated(ioData, theAssigner, theRecord, theIndex, outResult);
				const un32 thePrev = theEntry.itsPrevRecordId;
				std::optional<RecordEditor::position> thePosition;
				if (thePrev != kNoID)
				{
					const auto theLast = theLastCreatedAfter.find(thePrev);
					thePosition = theRecords.find(theLast == theLastCreatedAfter.end() ? thePrev : theLast->second);
					if (*thePosition != theRecords.end())
						++*thePosition;
				}
				theLastCreatedAfter[thePrev] = theRecord.itsId;
				if (thePosition)
					theRecords.insert(*thePosition, std::move(theRecord));
				else
					theRecords.append(std::move(theRecord));
			}
		}
	}
	// A list that leaves the SOA as it was still makes a new version of the zone.
	if (!outResult.itsSOAChanged)
		raiseSerial(ioZone);
}

// Stores the records of a new, empty zone as a list of creates of them, each after the one before,
// would: the records become the zone's as they are (no entry holds a copy of one), and each is
// numbered, given an address and journalled in turn, the records before it counting as the zone's.
void storeNewRecords(sxDataSet& ioData, sxZone& ioZone, std::vector<sxRecord>&& inRecords, un32 inRangeId,
                     SaveResult& outResult)
{
	ioZone.itsRecords = std::move(inRecords);
	size_t theStored = 0;
	AddressAssigner theAssigner(ioData, inRangeId);
	theAssigner.setEdited(&ioZone, [&ioZone, &theStored](const std::function<void(const sxRecord&)>& inVisit) {
		std::for_each(ioZone.itsRecords.begin(), ioZone.itsRecords.begin() + static_cast<long>(theStored), inVisit);
	});
	outResult.itsHistory.reserve(outResult.itsHistory.size() + ioZone.itsRecords.size() * 48);
	for (; theStored < ioZone.itsRecords.size(); ++theStored)
		noteCreated(ioData, theAssigner, ioZone.itsRecords[theStored], static_cast<un32>(theStored), outResult);
	if (!outResult.itsSOAChanged)
		raiseSerial(ioZone);
}

// A zone made by a request opens with the server's flags for new zones.
sxZone& addZone(sxDataSet& ioData, un32 inServerId, const std::string& inView, const std::string& inName)
{
	sxZone theZone;
	if (const sxDNSContent* const theServer = ioData.findDNSContent(inServerId))
		theZone.itsFlags = theServer->itsNewZoneFlags;
	theZone.itsId = ioData.newZoneId();
	theZone.itsServerId = inServerId;
	theZone.itsView = inView;
	theZone.itsName = inName;
	ioData.itsZones.push_back(std::move(theZone));
	return ioData.itsZones.back();
}

// OpenZone (0x2089). Payload: zone ID. Reply: the seven flags, the record count, the records in
// the open-zone form, the locked record IDs as a counted list. An unknown zone opens empty.
un16 openZone(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	static const sxZone sNone;
	const sxZone* const theFound = ioRequest.itsData.findZone(theId);
	const sxZone& theZone = theFound ? *theFound : sNone;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	for (const bool theFlag : theZone.itsFlags)
		sxWire::putFlag(theWriter, theFlag);
	theWriter.putUn32(static_cast<un32>(theZone.itsRecords.size()));
	for (const sxRecord& theRecord : theZone.itsRecords)
		sxWire::putOpenZoneRecord(theWriter, theRecord);
	theWriter.putUn32(static_cast<un32>(theZone.itsLockedIds.size()));
	for (const un32 theLocked : theZone.itsLockedIds)
		theWriter.putUn32(theLocked);
	return 0;
}

// DeleteZones (0x208D). Payload: zone IDs (counted), save comment. No reply body. The IDs are
// journalled in their order.
un16 deleteZones(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	std::vector<un32> theIds(sxWire::getCount(theReader, 4));
	for (un32& theId : theIds)
		theId = theReader.getUn32();
	const std::string theComment = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "zones=";
	for (size_t i = 0; i < theIds.size(); ++i)
		ioRequest.itsNote += (i == 0 ? "" : ",") + std::to_string(theIds[i]);
	// Every instance of a zone goes: a directory-integrated zone has one on each of its servers.
	std::vector<sxZone>& theZones = ioRequest.itsData.itsZones;
	for (const un32 theId : theIds)
	{
		const auto theFound = std::find_if(theZones.begin(), theZones.end(),
		                                   [theId](const sxZone& inZone) { return inZone.itsId == theId; });
		if (theFound == theZones.end())
			continue;
		sxWire::addHistory(ioRequest, theFound->itsName, theId, kObjectTypeDNSZone, theComment, "delete zone");
		theZones.erase(std::remove_if(theZones.begin(), theZones.end(),
		                              [theId](const sxZone& inZone) { return inZone.itsId == theId; }),
		               theZones.end());
	}
	return 0;
}

// Backup (0x20B0). Payload: the backup file's path on the server (empty: its data directory), the
// overwrite flag (u8). No reply body; nothing is kept. The flag and the path's length are
// journalled, never the path; an expected payload may name the path and the flag (overwrite).
un16 backup(sxRequest& ioRequest)
{
	const std::string theText = ioRequest.itsReader.getConstStrPtr();
	const un8 theFlag = ioRequest.itsReader.getUn8();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (const un16 theCheck = ioRequest.checkPayload({{"path", theText}, {"overwrite", std::to_string(theFlag)}}))
		return theCheck;
	ioRequest.itsNote = "flag=" + std::to_string(theFlag) + " length=" + std::to_string(theText.size());
	return 0;
}

// CreateZone (0x401C). Payload: server ID, view, zone name, directory-integrated flag, save
// comment, address-range ID, two flags, custom-field values (counted: field ID, text), records
// (counted, change-list order), replication (u8), partition. Reply: the new zone's ID, its
// serial text, the new record IDs and the assigned addresses as (entry index, value) pairs. The
// server, view, replication, partition and the numbers of field values and records are journalled;
// an expected payload may name them, the zone name, the directory-integrated flag and the range.
un16 createZone(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theServerId = theReader.getUn32();
	const std::string theView = theReader.getConstStrPtr();
	const std::string theName = theReader.getConstStrPtr();
	const un8 theIntegrated = theReader.getUn8();
	const std::string theComment = theReader.getConstStrPtr();
	const un32 theRangeId = theReader.getUn32();
	theReader.getUn8();
	theReader.getUn8();
	std::vector<sxCustomFieldValue> theFields(sxWire::getCount(theReader, 5));
	for (sxCustomFieldValue& theField : theFields)
	{
		theField.itsField = theReader.getUn32();
		theField.itsValue = theReader.getConstStrPtr();
	}
	const un32 theFieldCount = static_cast<un32>(theFields.size());
	// The records are read once, into the list the new zone keeps.
	const un32 theRecordCount = sxWire::getCount(theReader, sxWire::kMinRecordSize);
	std::vector<sxRecord> theRecords;
	theRecords.reserve(theRecordCount);
	qvAdviseHugePages(theRecords.data(), theRecords.capacity() * sizeof(sxRecord));
	for (un32 n = 0; n < theRecordCount; ++n)
		theRecords.push_back(sxWire::getRecord(theReader));
	const un8 theReplication = theReader.getUn8();
	const std::string thePartition = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (const un16 theCheck = ioRequest.checkPayload({{"server", std::to_string(theServerId)},
	                                                   {"view", theView},
	                                                   {"zone", theName},
	                                                   {"adIntegrated", std::to_string(theIntegrated)},
	                                                   {"range", std::to_string(theRangeId)},
	                                                   {"fields", std::to_string(theFieldCount)},
	                                                   {"records", std::to_string(theRecords.size())},
	                                                   {"replication", std::to_string(theReplication)},
	                                                   {"partition", thePartition}}))
		return theCheck;
	ioRequest.itsNote = "server=" + std::to_string(theServerId) + " view=" + theView +
	                    " replication=" + std::to_string(theReplication) + " partition=" + thePartition +
	                    " fields=" + std::to_string(theFieldCount) + " records=" + std::to_string(theRecords.size());

	sxZone& theZone = addZone(ioRequest.itsData, theServerId, theView, theName);
	// The next DNS data lists the zone with its custom-field values and, when directory-integrated,
	// as such and dynamic (category 3), as the client made it.
	theZone.itsADIntegrated = theIntegrated != 0;
	if (theZone.itsADIntegrated)
		theZone.itsCategory = 3;
	theZone.itsCustomFieldValues = std::move(theFields);
	SaveResult theResult;
	// The history's text begins with the creation; each change adds its line after it.
	theResult.itsHistory = "create zone";
	storeNewRecords(ioRequest.itsData, theZone, std::move(theRecords), theRangeId, theResult);
	sxWire::addHistory(ioRequest, theZone.itsName, theZone.itsId, kObjectTypeDNSZone, theComment,
	                   std::move(theResult.itsHistory));
	ioRequest.itsWriter.putUn32(theZone.itsId);
	ioRequest.itsWriter.putString(serialOf(theZone));
	putSaveResult(ioRequest.itsWriter, theResult);
	return 0;
}

// UpdateZone (0x401D). Payload: zone ID, save comment, address-range ID, two flags (u8), the
// replaced flag (u8), the change list. Reply: the zone category, the serial text, the new record
// IDs and the assigned addresses as (entry index, value) pairs, the fixture's error texts
// (counted). An unknown zone changes nothing and answers category 0 and no serial.
un16 updateZone(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theId = theReader.getUn32();
	const std::string theComment = theReader.getConstStrPtr();
	const un32 theRangeId = theReader.getUn32();
	theReader.getUn8();
	theReader.getUn8();
	theReader.getUn8();
	const un32 theEntryCount = sxWire::getCount(theReader, kMinEntrySize);
	std::vector<ChangeEntry> theEntries;
	theEntries.reserve(theEntryCount);
	for (un32 n = 0; n < theEntryCount; ++n)
	{
		theEntries.push_back(getChangeEntry(theReader));
		if (theEntries.back().itsKind > entry_delete_and_add)
			return 772;
	}
	if (const un16 theEnd = ioRequest.end())
		return theEnd;

	// The entry kinds in the order received (1 create, 2 modify, 3 delete, 4 delete and add).
	ioRequest.itsNote = "entries=";
	for (size_t i = 0; i < theEntries.size(); ++i)
		ioRequest.itsNote += (i == 0 ? "" : ",") + std::to_string(static_cast<unsigned>(theEntries[i].itsKind));
	sxZone* const theZone = ioRequest.itsData.findZone(theId);
	SaveResult theResult;
	if (theZone)
	{
		applyChanges(ioRequest.itsData, *theZone, theEntries, theRangeId, theResult);
		sxWire::addHistory(ioRequest, theZone->itsName, theZone->itsId, kObjectTypeDNSZone, theComment,
		                   std::move(theResult.itsHistory));
	}
	qvNetWriter& theWriter = ioRequest.itsWriter;
	theWriter.putUn32(theZone ? theZone->itsCategory : 0);
	theWriter.putString(theZone ? serialOf(*theZone) : std::string());
	putSaveResult(theWriter, theResult);
	const std::vector<std::string> theNone;
	const std::vector<std::string>& theErrors = theZone ? theZone->itsSaveErrors : theNone;
	theWriter.putUn32(static_cast<un32>(theErrors.size()));
	for (const std::string& theError : theErrors)
		theWriter.putString(theError);
	return 0;
}

// CreateSlaveZone (0x2075). Payload: server ID, view, zone name, zone type (u8),
// directory-integrated flag, replication (u8), partition, two flags, master addresses
// (counted), master-zone ID, save comment. Reply: the new zone's ID, the server's notify-failed
// flag, the zone category (1). The server ID, the zone type and the master addresses are
// journalled; an expected payload may name every field but the two flags and the save comment.
un16 createSlaveZone(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theServerId = theReader.getUn32();
	const std::string theView = theReader.getConstStrPtr();
	const std::string theName = theReader.getConstStrPtr();
	const un8 theType = theReader.getUn8();
	const un8 theIntegrated = theReader.getUn8();
	const un8 theReplication = theReader.getUn8();
	const std::string thePartition = theReader.getConstStrPtr();
	theReader.getUn8();
	theReader.getUn8();
	const un32 theMasters = sxWire::getCount(theReader, 16);
	std::string theAddresses;
	for (un32 i = 0; i < theMasters; ++i)
		theAddresses += (i == 0 ? "" : ",") + theReader.getIPv6().dottedFormat();
	const un32 theMasterZone = theReader.getUn32();
	const std::string theComment = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (const un16 theCheck = ioRequest.checkPayload({{"server", std::to_string(theServerId)},
	                                                   {"view", theView},
	                                                   {"zone", theName},
	                                                   {"type", std::to_string(theType)},
	                                                   {"adIntegrated", std::to_string(theIntegrated)},
	                                                   {"replication", std::to_string(theReplication)},
	                                                   {"partition", thePartition},
	                                                   {"masters", theAddresses},
	                                                   {"masterZone", std::to_string(theMasterZone)}}))
		return theCheck;
	ioRequest.itsNote = "server=" + std::to_string(theServerId) + " type=" + std::to_string(theType) +
	                    " masters=" + theAddresses;

	sxZone& theZone = addZone(ioRequest.itsData, theServerId, theView, theName);
	theZone.itsType = theType;
	sxWire::addHistory(ioRequest, theZone.itsName, theZone.itsId, kObjectTypeDNSZone, theComment, "create slave zone");
	const sxDNSContent* const theServer = ioRequest.itsData.findDNSContent(theServerId);
	ioRequest.itsWriter.putUn32(theZone.itsId);
	sxWire::putFlag(ioRequest.itsWriter, theServer && theServer->itsNotifyFails);
	ioRequest.itsWriter.putUn32(theZone.itsCategory);
	return 0;
}

// RecordQuery (0x208A). Payload: record type (u16, 255 any), two criteria (u8), search text, a
// flag (u8), zone IDs (counted). The criteria and the flag are journalled, not acted on. Reply:
// the hits (counted): zone ID, record ID, owner, TTL, type, data, comment, enabled; a record hits
// when its type matches and the text is part of its owner or its data, letter case ignored.
un16 recordQuery(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un16 theType = theReader.getUn16();
	const un8 theFirst = theReader.getUn8();
	const un8 theSecond = theReader.getUn8();
	const std::string theText = theReader.getConstStrPtr();
	const un8 theFlag = theReader.getUn8();
	std::vector<un32> theZoneIds(sxWire::getCount(theReader, 4));
	for (un32& theId : theZoneIds)
		theId = theReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "criteria=" + std::to_string(theFirst) + "," + std::to_string(theSecond) +
	                    " flag=" + std::to_string(theFlag);

	std::vector<std::pair<un32, const sxRecord*>> theHits;
	for (const un32 theZoneId : theZoneIds)
		if (const sxZone* const theZone = ioRequest.itsData.findZone(theZoneId))
			for (const sxRecord& theRecord : theZone->itsRecords)
				if ((theType == kRecordTypeAny || theRecord.itsType == theType) &&
				    (sxWire::containsIgnoringCase(theRecord.itsName, theText) ||
				     sxWire::containsIgnoringCase(theRecord.itsData, theText)))
					theHits.emplace_back(theZoneId, &theRecord);
	qvNetWriter& theWriter = ioRequest.itsWriter;
	theWriter.putUn32(static_cast<un32>(theHits.size()));
	for (const auto& [theZoneId, theRecord] : theHits)
	{
		theWriter.putUn32(theZoneId);
		theWriter.putUn32(theRecord->itsId);
		theWriter.putString(theRecord->itsName);
		theWriter.putString(theRecord->itsTTL);
		theWriter.putUn16(theRecord->itsType);
		theWriter.putString(theRecord->itsData);
		theWriter.putString(theRecord->itsComment);
		sxWire::putFlag(theWriter, theRecord->itsEnabled);
	}
	return 0;
}

// ReloadZone (0x401F). Payload: zone ID. No reply body.
un16 reloadZone(sxRequest& ioRequest)
{
	ioRequest.itsReader.getUn32();
	return ioRequest.end();
}

// EnableZone (0x4020). Payload: zone ID, enable flag (u8). No reply body.
un16 enableZone(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const bool theEnable = ioRequest.itsReader.getUn8() != 0;
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (sxZone* const theZone = ioRequest.itsData.findZone(theId))
	{
		theZone->itsEnabled = theEnable;
		sxWire::addHistory(ioRequest, theZone->itsName, theId, kObjectTypeDNSZone, std::string(),
		                   theEnable ? "enable zone" : "disable zone");
	}
	return 0;
}

// The zone's server when it is of subtype 80, which keeps the time of its last configuration change.
sxDNSContent* timedServer(sxDataSet& ioData, const sxZone& inZone)
{
	sxDNSContent* const theServer = ioData.findDNSContent(inZone.itsServerId);
	return theServer && theServer->itsSubType == kSubTypeUnbound ? theServer : nullptr;
}

void setOption(sxTextPairs& ioOptions, const std::string& inKey, const std::string& inValue)
{
	for (auto& [theKey, theValue] : ioOptions)
		if (theKey == inKey)
		{
			theValue = inValue;
			return;
		}
	ioOptions.emplace_back(inKey, inValue);
}

// GetZoneOptions (0x4021). Payload: zone ID, server ID, flag (u8). Reply: the zone's options
// flag, its options as a property set (false and none for an unknown zone); a zone on a server of
// subtype 80 also has "modTime", the server's time of its last configuration change.
un16 getZoneOptions(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	ioRequest.itsReader.getUn32();
	ioRequest.itsReader.getUn8();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxZone* const theZone = ioRequest.itsData.findZone(theId);
	sxTextPairs theOptions = theZone ? theZone->itsOptions : sxTextPairs();
	if (const sxDNSContent* const theServer = theZone ? timedServer(ioRequest.itsData, *theZone) : nullptr)
		setOption(theOptions, kModTime, std::to_string(theServer->itsModTime));
	sxWire::putFlag(ioRequest.itsWriter, theZone && theZone->itsOptionsFlag);
	sxWire::putProperties(ioRequest.itsWriter, theOptions);
	return 0;
}

// SaveZoneOptions (0x4022). Payload: zone ID, server ID, two flags (u8), save comment, the
// options. The options sent replace the zone's, and the fixture's saved category, when it has
// one, becomes the zone's. Reply: the fixture's reload-failed flag, the zone category (false and
// 0 for an unknown zone). On a server of subtype 80 the "modTime" the
// client sent (or "none") is journalled and the server's time advances by one.
un16 saveZoneOptions(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theId = theReader.getUn32();
	theReader.getUn32();
	theReader.getUn8();
	theReader.getUn8();
	const std::string theComment = theReader.getConstStrPtr();
	sxTextPairs theOptions = sxWire::getProperties(theReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxZone* const theZone = ioRequest.itsData.findZone(theId);
	if (theZone)
	{
		if (sxDNSContent* const theServer = timedServer(ioRequest.itsData, *theZone))
		{
			std::string theSent = "none";
			for (const auto& [theKey, theValue] : theOptions)
				if (theKey == kModTime)
					theSent = theValue;
			ioRequest.itsNote = std::string(kModTime) + "=" + theSent;
			++theServer->itsModTime;
		}
		theZone->itsOptions = std::move(theOptions);
		if (theZone->itsSavedCategory != 0)
			theZone->itsCategory = theZone->itsSavedCategory;
		sxWire::addHistory(ioRequest, theZone->itsName, theId, kObjectTypeDNSZone, theComment, "zone options");
	}
	sxWire::putFlag(ioRequest.itsWriter, theZone && theZone->itsReloadFails);
	ioRequest.itsWriter.putUn32(theZone ? theZone->itsCategory : 0);
	return 0;
}

// ZoneBackup (0x20B5). Payload: zone ID. Reply: the zone's records (counted) in the change-list
// order; none for an unknown zone.
un16 zoneBackup(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxZone* const theZone = ioRequest.itsData.findZone(theId);
	const std::vector<sxRecord> theNone;
	const std::vector<sxRecord>& theRecords = theZone ? theZone->itsRecords : theNone;
	ioRequest.itsWriter.putUn32(static_cast<un32>(theRecords.size()));
	for (const sxRecord& theRecord : theRecords)
		sxWire::putRecord(ioRequest.itsWriter, theRecord);
	return 0;
}

// ZoneRestore (0x20B6). Payload: server ID, view, zone name, directory-integrated flag, records
// (counted, change-list order). A zone is made under the next free ID with the records as sent
// (aging kept), each under a new ID. No reply body.
un16 zoneRestore(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theServerId = theReader.getUn32();
	const std::string theView = theReader.getConstStrPtr();
	const std::string theName = theReader.getConstStrPtr();
	theReader.getUn8();
	std::vector<sxRecord> theRecords(sxWire::getCount(theReader, sxWire::kMinRecordSize));
	for (sxRecord& theRecord : theRecords)
		theRecord = sxWire::getRecord(theReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxZone& theZone = addZone(ioRequest.itsData, theServerId, theView, theName);
	for (sxRecord& theRecord : theRecords)
		theRecord.itsId = ioRequest.itsData.newRecordId();
	theZone.itsRecords = std::move(theRecords);
	sxWire::addHistory(ioRequest, theZone.itsName, theZone.itsId, kObjectTypeDNSZone, std::string(),
	                   "restore zone: " + std::to_string(theZone.itsRecords.size()) + " records");
	return 0;
}
}

namespace sxZoneHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {0x2075, "vuzNOT_CreateSlaveZone", "CreateSlaveZone", sxAccess::changes, &createSlaveZone, nullptr,
	     "server,view,zone,type,adIntegrated,replication,partition,masters,masterZone"},
	    {0x2089, "vuzNOT_OpenZone", "OpenZone", sxAccess::reads, &openZone},
	    {0x208A, "vuzNOT_RecordQuery", "RecordQuery", sxAccess::reads, &recordQuery},
	    {0x208D, "vuzNOT_DeleteZones", "DeleteZones", sxAccess::changes, &deleteZones},
	    {0x20B0, "vuzNOT_Backup", "Backup", sxAccess::reads, &backup, nullptr, "path,overwrite"},
	    {0x20B5, "vuzNOT_ZoneBackup", "ZoneBacup", sxAccess::reads, &zoneBackup},
	    {0x20B6, "vuzNOT_ZoneRestore", "ZoneRestore", sxAccess::changes, &zoneRestore},
	    {0x401C, "zxNOT_CreateZone", "CreateZone", sxAccess::changes, &createZone, nullptr,
	     "server,view,zone,adIntegrated,range,fields,records,replication,partition"},
	    {0x401D, "zxNOT_UpdateZone", "UpdateZone", sxAccess::changes, &updateZone},
	    {0x401F, "zxNOT_ReloadZone", "ReloadZone", sxAccess::reads, &reloadZone},
	    {0x4020, "zxNOT_EnableZone", "EnableZone", sxAccess::changes, &enableZone},
	    {0x4021, "zxNOT_GetZoneOptions", "GetZoneOptions", sxAccess::reads, &getZoneOptions},
	    {0x4022, "zxNOT_SetZoneOptions", "SaveZoneOptions", sxAccess::changes, &saveZoneOptions},
	};
	return sTypes;
}
}
