/*
 * Checks the records of a zone window and keeps the outcome for display. _syntaxCheckRecord takes
 * one record through a fixed series of tests and returns the first failure; the callers store it
 * in itsErrors by record pointer and rebuild the errors tree from there. A pass over the whole
 * collection also carries a nameIndex, which answers questions about records of the same name
 * without a scan for each record. Each pass begins with startCheckPass, so that settings are read
 * afresh. selectRecordWithError leads from a tree node back to the record's row.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "dns/qvDNSStringUtils.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "util/qvIPAddress.h"
#include "util/qvStringParser.h"
#include "voskdns/voskDNSServiceCapabilities.h"
#include "voskdns/vuzSystemSettings.h"

namespace
{
// Covers the owner name together with the zone name and its final dot.
constexpr size_t kMaxNameLength = 254;
constexpr size_t kMaxDataLength = 8000;
constexpr size_t kMaxCommentLength = 1024;
constexpr qvResRecType kCAARecordType = static_cast<qvResRecType>(105);

// Indexed by the value of recordErrorType, so the order of the texts has to follow that enum.
// Entry 0 is the empty text for no error.
const char* const kErrorTexts[] = {
    "",
    "This record is incomplete.  Please fill out all the fields.",
    "You can't have a CNAME record with the same name as the domain.",
    "This record does not belong in this zone.",
    "Name of SRV records may not be equal to target.",
    "CNAME records must have a unique name.",
    "NS or MX record may not refer to a CNAME record",
    "DNAME records may not have the same name as CNAME records or other DNAME records",
    "This DNAME would hide all records below it in the domain tree",
    "DNAME records must refer to a fully qualified domain name",
    "The server doesn't support this record type.",
    "You do not have enough access privileges to add this record.",
    "All records in a dynamic zone must have a TTL value.",
    "You can not have disabled records in dynamic zones.",
    "Reverse zones can only contain PTR, SOA, CNAME, TXT, NS and DNAME records.",
    "Name of record is too long.",
    "Data of record is too long.",
    "Comment is too long.",
    "This record is a duplicate of an existing record.",
    "Record contains illegal characters.",
    "Conflict between multiple records with the same name and type",
    "Name of record has a label longer than 63 characters.",
    "Data of record has a label longer than 63 characters."};

char foldedChar(char inChar)
{
	// Folds A to Z and leaves other bytes alone, whatever the locale. hashName and sameName both
	// use it, so names that count as the same also have the same hash.
	return (inChar >= 'A' && inChar <= 'Z') ? static_cast<char>(inChar - 'A' + 'a') : inChar;
}

// One TAB-separated field of the record's data, in place; empty past the last field.
std::string_view field(const qvResourceRecord& inRecord, un32 inField)
{
	// The result points into the record's data and is valid only while that data stays unchanged.
	// With the data 10, TAB, mail, field 0 is 10, field 1 is mail and field 2 is empty: a missing
	// field looks the same as an empty one.
	const std::string_view theData = inRecord.data();
	size_t theStart = 0;
	for (un32 i = 0; i < inField; ++i)
	{
		const size_t theTab = theData.find(qvResourceRecord::getDataFieldSeperator(), theStart);
		if (theTab == std::string_view::npos)
			return std::string_view();
		theStart = theTab + 1;
	}
	const size_t theEnd = theData.find(qvResourceRecord::getDataFieldSeperator(), theStart);
	return theData.substr(theStart, theEnd == std::string_view::npos ? std::string_view::npos : theEnd - theStart);
}

bool emptyField(const qvResourceRecord& inRecord, un32 inField)
{
	return field(inRecord, inField).empty();
}

// The text as a C string for the library's converters: short texts (every number) without a copy
// on the heap.
template <class Function>
auto withCString(std::string_view inText, Function&& inFunction)
{
	// A view need not end in a zero, so the text is copied and closed. Up to 63 characters fit
	// here with that zero; longer texts go through a std::string. Either copy ends with this call,
	// so inFunction must not keep the pointer.
	char theBuffer[64];
	if (inText.size() < sizeof(theBuffer))
	{
		inText.copy(theBuffer, inText.size());
		theBuffer[inText.size()] = '\0';
		return inFunction(static_cast<const char*>(theBuffer));
	}
	const std::string theText(inText);
	return inFunction(theText.c_str());
}

bool isU16(std::string_view inText, un16& outValue)
{
	// An empty text is refused before the converter sees it, and outValue then stays as it was.
	return !inText.empty() &&
	       withCString(inText, [&](const char* inChars) { return qvStringUtils::strToUn16(inChars, outValue); });
}

bool isU16(std::string_view inText)
{
	un16 theValue = 0;
	return isU16(inText, theValue);
}

bool sameText(std::string_view inA, const std::string& inB)
{
	return withCString(inA, [&](const char* inChars) {
		return qvStringUtils::stringCompare(inChars, inB.c_str(), false) == 0;
	});
}

bool isNonZeroAddressText(std::string_view inText)
{
	return withCString(inText, [](const char* inChars) { return !qvIPAddress(inChars).isZero(); });
}

// A name server takes no label of more than 63 characters, in the owner name or in a name of the
// data. A text no longer than that cannot hold a longer label: most are looked at no further.
constexpr size_t kMaxLabelLength = 63;

bool withinLabelLength(std::string_view inName)
{
	return inName.size() <= kMaxLabelLength ||
	       withCString(inName, [](const char* inChars) { return qvDNSStringUtils::isLegalLabelLength(inChars); });
}

bool dataNamesWithinLabelLength(const qvResourceRecord& inRecord)
{
	const qvResRecType theType = inRecord.type();
	// Data of up to 63 characters cannot hold a longer label in any field, so it is split into
	// fields only beyond that, and only for types whose data contains names.
	if (inRecord.data().size() <= kMaxLabelLength || !qvResourceRecord::hasDomainNameDataField(theType))
		return true;
	const un32 theFields = qvResourceRecord::countDataFields(inRecord.data());
	// Only fields that hold domain names are measured; a long run of characters in another field
	// is no label.
	for (un32 n = 0; n < theFields; ++n)
		if (qvResourceRecord::isDomainNameDataField(theType, n) && !withinLabelLength(field(inRecord, n)))
			return false;
	return true;
}

// Types that may share an owner name with a CNAME record.
bool mayStandBesideCNAME(qvResRecType inType)
{
	switch (static_cast<int32>(inType))
	{
	case 37:
	case 43:
	case 46:
	case 47:
	case 48:
	case 50:
	case 104:
		return true;
	default:
		return false;
	}
}

bool allowedInReverseZone(qvResRecType inType)
{
	// Type 0 passes as well, so a record without a type is not refused here.
	return inType == 0 || inType == kNSRecord || inType == kCNAMERecord || inType == kSOARecord ||
	       inType == kPTRRecord || inType == kTXTRecord || inType == kDNAMERecord;
}

// A setting that is on when empty or a number other than 0; another text throws.
bool settingIsOn(const char* inName)
{
	const vuzSystemSettings theSettings = gConfig.itsSystemSettings;
	const std::string theText = theSettings.get(inName);
	return theText.empty() || qvStringUtils::strToUn32(theText.c_str()) != 0;
}
}

// ---- The name index

size_t xwZoneWindow::nameIndex::hashName(std::string_view inName)
{
	// FNV-1a over the folded letters.
	size_t theHash = 14695981039346656037ULL;
	for (const char theChar : inName)
	{
		// Folding before hashing gives WWW and www one key. Without it they would land in
		// different runs in build, and a clash between them would be missed.
		theHash ^= static_cast<unsigned char>(foldedChar(theChar));
		theHash *= 1099511628211ULL;
	}
	return theHash;
}

bool xwZoneWindow::nameIndex::sameName(std::string_view inA, std::string_view inB)
{
	// Folding turns one byte into one byte, so names of different lengths cannot be the same.
	if (inA.size() != inB.size())
		return false;
	// Names written alike are the common case: one comparison of the bytes.
	if (inA == inB)
		return true;
	for (size_t i = 0; i < inA.size(); ++i)
		if (foldedChar(inA[i]) != foldedChar(inB[i]))
			return false;
	return true;
}

// Works out, for each enabled record, facts about the other records of its name and stores them by
// record number for the checks to read. The keys gather candidates, the names decide. Pointers
// into the records are held throughout, so the collection must not change while this runs.
void xwZoneWindow::nameIndex::build(const xwZoneWindow& inWindow)
{
	// 32 bits of the name's hash and the record number: records of one name have one key, and the
	// few of different names that share a key are told apart by their names.
	struct entry
	{
		un32 itsKey;
		un32 itsRecordNo;
	};
	const qvRecordCollection& theRecords = inWindow.itsRecords;
	const un32 theCount = theRecords.countRecords();
	std::vector<entry> theEntries;
	theEntries.reserve(theCount);
	for (un32 n = 0; n < theCount; ++n)
	{
		const qvResourceRecord* const theRecord = theRecords.getNthRecord(n);
		// Disabled records stay out: they cause no clash for others, and their own facts remain 0.
		if (theRecord && theRecord->isEnabled())
		{
			const size_t theHash = hashName(theRecord->name());
			// Mixes the upper half of the hash into the lower, so both count in the 32-bit key.
			// The shift needs a size_t of 64 bits.
			theEntries.push_back({static_cast<un32>(theHash ^ (theHash >> 32)), n});
		}
	}
	// Sorted by the key in three passes of 11 bits each, every pass stable.
	{
		// 11 bits make 2048 buckets. The shifts 0, 11 and 22 cover the key, the last pass seeing
		// its top 10 bits.
		constexpr un32 kBits = 11;
		constexpr un32 kBuckets = 1u << kBits;
		std::vector<entry> theSorted(theEntries.size());
		std::vector<size_t> theStarts(kBuckets);
		for (un32 theShift = 0; theShift < 32; theShift += kBits)
		{
			std::fill(theStarts.begin(), theStarts.end(), 0);
			for (const entry& theEntry : theEntries)
				++theStarts[(theEntry.itsKey >> theShift) & (kBuckets - 1)];
			// Turns the counts into start places: counts 3, 0, 2 become 0, 3, 3. exchange stores
			// the running sum and hands back the old count, by which the sum then grows.
			size_t theSum = 0;
			for (size_t& theStart : theStarts)
				theSum += std::exchange(theStart, theSum);
			// Entries are taken in their present order and each moves its bucket's place on by
			// one, so entries with equal bits keep the order the earlier passes gave them. Without
			// that the lower bits would be lost.
			for (const entry& theEntry : theEntries)
				theSorted[theStarts[(theEntry.itsKey >> theShift) & (kBuckets - 1)]++] = theEntry;
			// Swapped after each pass, so that the next pass and the code after the loop find the
			// result in theEntries.
			theEntries.swap(theSorted);
		}
	}
	// One entry per record, disabled ones included, so that each record number of the collection
	// can be looked up.
	itsFacts.assign(theCount, 0);
	itsBuilt = true;

	// A record of the collection and its number there.
	struct member
	{
		un32 itsRecordNo;
		const qvResourceRecord* itsRecord;
	};
	// Within each run of one key, the records of each name (letter case ignored) apart; then within
	// a name its records sorted by type and data, so that the facts come from counts and from
	// neighbours in that order, not from every pair: a name of a thousand records costs no million
	// comparisons.
	std::vector<member> theRun;  // the records of one key
	std::vector<const std::string*> theNames;  // each name of the run once
	std::vector<member> theGroup;  // the records of one name
	std::vector<std::string> theLines;  // the whole lines of a group's CAA records, by place in theGroup
	std::vector<un32> theOrder;  // places in theGroup, sorted by type and data
	for (size_t theFirst = 0; theFirst < theEntries.size();)
	{
		size_t theEnd = theFirst + 1;
		while (theEnd < theEntries.size() && theEntries[theEnd].itsKey == theEntries[theFirst].itsKey)
			++theEnd;
		// A key held by one record means a name held by one enabled record: there is nothing to
		// compare and its facts stay 0.
		if (theEnd - theFirst < 2)
		{
			theFirst = theEnd;
			continue;
		}
		theRun.clear();
		theNames.clear();
		for (size_t i = theFirst; i < theEnd; ++i)
		{
			const un32 theRecordNo = theEntries[i].itsRecordNo;
			const qvResourceRecord* const theRecord = theRecords.getNthRecord(theRecordNo);
			theRun.push_back({theRecordNo, theRecord});
			const std::string& theName = theRecord->name();
			if (std::none_of(theNames.begin(), theNames.end(),
			                 [&](const std::string* inName) { return sameName(*inName, theName); }))
				theNames.push_back(&theName);
		}
		for (const std::string* const theName : theNames)
		{
			// With a single name the whole run is the group and is swapped over without copying.
			// theRun is cleared before it is used again, so what it receives does not matter.
			if (theNames.size() == 1)
				theGroup.swap(theRun);
			else
			{
				theGroup.clear();
				for (const member& theMember : theRun)
					if (sameName(theMember.itsRecord->name(), *theName))
						theGroup.push_back(theMember);
			}
			// A name that only shared its key with other names has no companion here.
			if (theGroup.size() < 2)
				continue;
			const auto theRecordAt = [&](un32 inPlace) -> const qvResourceRecord& {
				return *theGroup[inPlace].itsRecord;
			};
			// The records of a type that may not stand beside a CNAME record.
			size_t theNotBeside = 0;
			// The places in theGroup change with each group, so the lines of the last one must go.
			theLines.assign(theGroup.size(), std::string());
			theOrder.resize(theGroup.size());
			for (un32 k = 0; k < theGroup.size(); ++k)
			{
				const qvResourceRecord& theRecord = theRecordAt(k);
				if (!mayStandBesideCNAME(theRecord.type()))
					++theNotBeside;
				// Each line is made once here rather than again in every comparison of the sort.
				if (theRecord.type() == kCAARecordType)
					theLines[k] = inWindow.recordAsString(&theRecord, 0);
				theOrder[k] = k;
			}
			// Of one type the CAA records compare by their lines, the others by their data.
			const auto theKey = [&](un32 inPlace) -> const std::string& {
				const qvResourceRecord& theRecord = theRecordAt(inPlace);
				return theRecord.type() == kCAARecordType ? theLines[inPlace] : theRecord.data();
			};
			// Puts records of equal type and key side by side, so twins are found by looking at
			// neighbours.
			std::sort(theOrder.begin(), theOrder.end(), [&](un32 inA, un32 inB) {
				const qvResRecType theTypeA = theRecordAt(inA).type();
				const qvResRecType theTypeB = theRecordAt(inB).type();
				if (theTypeA != theTypeB)
					return theTypeA < theTypeB;
				return theKey(inA) < theKey(inB);
			});
			for (size_t theTypeFirst = 0; theTypeFirst < theOrder.size();)
			{
				const qvResourceRecord& theTypeRecord = theRecordAt(theOrder[theTypeFirst]);
				size_t theTypeEnd = theTypeFirst + 1;
				while (theTypeEnd < theOrder.size() && theRecordAt(theOrder[theTypeEnd]).type() == theTypeRecord.type())
					++theTypeEnd;
				// Holds for two or more records of the same address type; one A and one AAAA
				// record of a name do not set it, their types being different.
				const bool theSharedAddress = theTypeEnd - theTypeFirst > 1 && theTypeRecord.isAddressRecord();
				const bool theNotBesideType = !mayStandBesideCNAME(theTypeRecord.type());
				for (size_t theSame = theTypeFirst; theSame < theTypeEnd;)
				{
					size_t theSameEnd = theSame + 1;
					while (theSameEnd < theTypeEnd && theKey(theOrder[theSameEnd]) == theKey(theOrder[theSame]))
						++theSameEnd;
					for (size_t k = theSame; k < theSameEnd; ++k)
					{
						// A CNAME and a TXT record of one name give a count of 2; each leaves out
						// itself, 2 is more than 1, and both get the clash. A CNAME beside one
						// record of type 46 gives a count of 1: not more than 1, so the CNAME has
						// no clash. The record of type 46 does get the fact, but it is asked for
						// CNAME records only.
						un8 theFacts = 0;
						// Another record of the name, not this one, of a type that may not stand beside.
						if (theNotBeside > (theNotBesideType ? 1u : 0u))
							theFacts |= fact_cnameClash;
						if (theSameEnd - theSame > 1)
							theFacts |= fact_twin;
						if (theSharedAddress)
							theFacts |= fact_addresses;
						// theOrder leads to a place in theGroup, and that to the record number
						// under which the facts are read.
						itsFacts[theGroup[theOrder[k]].itsRecordNo] = theFacts;
					}
					theSame = theSameEnd;
				}
				theTypeFirst = theTypeEnd;
			}
		}
		theFirst = theEnd;
	}
}

// ---- Settings of a pass

void xwZoneWindow::startCheckPass() const
{
	// -1 means not read yet. checkNames and warnNamingConflicts each read their setting on first
	// use and keep the answer until the next pass, so one pass judges its records by the same
	// settings.
	itsPassCheckNames = -1;
	itsPassWarnConflicts = -1;
}

bool xwZoneWindow::checkNames() const
{
	if (itsPassCheckNames < 0)
		itsPassCheckNames = settingIsOn("checkUnderscoresInHostsNames") ? 1 : 0;
	return itsPassCheckNames == 1;
}

bool xwZoneWindow::warnNamingConflicts() const
{
	if (itsPassWarnConflicts < 0)
		itsPassWarnConflicts = settingIsOn("warnDNSNamingConflicts") ? 1 : 0;
	return itsPassWarnConflicts == 1;
}

bool xwZoneWindow::checkIfLegalName(std::string_view inName)
{
	// An empty name is not an illegal one; whether it may be empty is up to the tests of each
	// format.
	if (inName.empty())
		return true;
	// The view need not end in a zero, so the parser gets its length. An underscore is refused on
	// top of the parser's own rules.
	return qvStringParser::isNonStrictDomainName(inName.data(), inName.size()) &&
	       inName.find('_') == std::string_view::npos;
}

// ---- Duplicates and conflicts

xwZoneWindow::recordErrorType xwZoneWindow::hasConflictingRecord(const qvResourceRecord& inRecord,
                                                                 nameIndex& ioIndex) const
{
	// The record asked about must be the one selected in the index. Twins are reported first: two
	// equal A records give error_duplicate, not the naming conflict.
	if (ioIndex.hasTwin())
		return error_duplicate;
	if (inRecord.isAddressRecord() && ioIndex.sharesAddressName())
		return warnNamingConflicts() ? error_nameConflict : error_none;
	return error_none;
}

// Serves the check of a single record, where one scan replaces building an index. It looks for
// duplicates only and does not report error_nameConflict.
xwZoneWindow::recordErrorType xwZoneWindow::hasConflictingRecord(const qvResourceRecord& inRecord) const
{
	const bool theCAA = inRecord.type() == kCAARecordType;
	// CAA records are compared by their whole lines, as in nameIndex::build. This record's line is
	// made once, ahead of the loop.
	const std::string theLine = theCAA ? recordAsString(&inRecord, 0) : std::string();
	const un32 theCount = itsRecords.countRecords();
	for (un32 n = 0; n < theCount; ++n)
	{
		const qvResourceRecord* const theOther = itsRecords.getNthRecord(n);
		// The record is usually in the collection itself and is skipped by its address, or it
		// would be its own duplicate.
		if (!theOther || theOther == &inRecord || !theOther->isEnabled() || theOther->type() != inRecord.type())
			continue;
		const bool theEqual = theCAA ? recordAsString(theOther, 0) == theLine
		                             : qvResourceRecord::equal(inRecord, *theOther, false, true, false, false);
		if (theEqual)
			return error_duplicate;
	}
	return error_none;
}

// ---- The check of one record

xwZoneWindow::recordErrorType xwZoneWindow::_syntaxCheckRecord(const qvResourceRecord* inRecord,
                                                               nameIndex* ioIndex) const
{
	// The order of the tests decides which error a record with several faults shows: legal name
	// first, then conflicts, the data's format, server and zone placement, access, rules for the
	// kind of zone, and lengths last. A null record counts as free of errors.
	if (!inRecord)
		return error_none;
	const qvResourceRecord& theRecord = *inRecord;
	const qvResRecType theType = theRecord.type();
	const std::string& theName = theRecord.name();
	const bool theEnabled = theRecord.isEnabled();

	// Holds for disabled records too, like the access and length tests further down.
	if (checkNames() && !checkIfLegalName(theName))
		return error_illegalCharacters;

	// Built at the first record that gets this far and kept for the rest of the pass. The caller
	// has already selected its record by then; build leaves that selection alone.
	if (ioIndex && ioIndex->empty())
		ioIndex->build(*this);

	// Without a zone the records are judged as those of a forward zone.
	const bool theReverseZone = itsZone && itsZone->getReverseKind() != xwZone::reverse_forward;
	const un32 theCategory = itsZone ? static_cast<un32>(itsZone->getZoneCategory()) : 1;

	if (theEnabled)
	{
		// Type 0 is left out, so untyped records are not reported as duplicates of one another.
		if (theType != 0)
			if (const recordErrorType theConflict =
			        ioIndex ? hasConflictingRecord(theRecord, *ioIndex) : hasConflictingRecord(theRecord))
				return theConflict;

		// The data of the record's format.
		const bool theNames = checkNames();
		const int32 theFormat = qvResourceRecord::getRecordFormat(theType);
		// A type the type table does not know counts as format 27.
		switch (theFormat == kFormatUnknown ? 27 : theFormat)
		{
		case 2:
			if (theNames && !checkIfLegalName(theRecord.data()))
				return error_illegalCharacters;
			break;
		case 3:
			// A first field that is empty or no 16-bit number is reported as incomplete, before
			// the characters of the name are looked at.
			if (!isU16(field(theRecord, 0)))
				return error_incomplete;
			if (theNames && !checkIfLegalName(field(theRecord, 1)))
				return error_illegalCharacters;
			break;
		case 4:
			if (theNames && (!checkIfLegalName(field(theRecord, 0)) || !checkIfLegalName(field(theRecord, 1))))
				return error_illegalCharacters;
			break;
		case 5:
			if (emptyField(theRecord, 0) || emptyField(theRecord, 1))
				return error_incomplete;
			break;
		case 6:
			if (!isNonZeroAddressText(theRecord.data()) && !(gConfig.canIPAMAutoAssign() && theRecord.data().empty()))
				return error_incomplete;
			break;
		case 9:
			// Fields 0 to 2 are required. Fields 3 to 5 may be left out but only from the end: 4
			// without 3, or 5 without 4, is incomplete.
			if (emptyField(theRecord, 0) || emptyField(theRecord, 1) || emptyField(theRecord, 2) ||
			    (emptyField(theRecord, 3) && !emptyField(theRecord, 4)) ||
			    (emptyField(theRecord, 4) && !emptyField(theRecord, 5)))
				return error_incomplete;
			break;
		case 10:
			if (emptyField(theRecord, 0) || emptyField(theRecord, 1) || emptyField(theRecord, 2))
				return error_incomplete;
			// Both texts are compared as written, with no zone name added to either.
			if (sameText(field(theRecord, 3), theName))
				return error_srvNameIsTarget;
			if (theNames && !checkIfLegalName(field(theRecord, 3)))
				return error_illegalCharacters;
			break;
		case 11:
			if (emptyField(theRecord, 0))
				return error_incomplete;
			break;
		case 12:
			if (!isNonZeroAddressText(field(theRecord, 0)) || emptyField(theRecord, 1) || emptyField(theRecord, 2))
				return error_incomplete;
			break;
		case 13:
		{
			if (!isU16(field(theRecord, 0)) || !isU16(field(theRecord, 1)))
				return error_incomplete;
			const std::string_view theReplacement = field(theRecord, 5);
			if (theNames && !checkIfLegalName(theReplacement))
				return error_incomplete;
			// Fields 4 and 5 exclude each other: with something in field 4, field 5 has to be a
			// single dot.
			if (!emptyField(theRecord, 4) && theReplacement != ".")
				return error_illegalCharacters;
			const std::string theFlags(field(theRecord, 2));
			if (theFlags.size() > 32)
				return error_dataTooLong;
			if (!theFlags.empty() && !qvStringUtils::isAlphanumeric(theFlags))
				return error_incomplete;
			break;
		}
		case 18:
		{
			un16 theFirst = 0;
			un16 theSecond = 0;
			// Both numbers must fit into one byte; isU16 alone would let 256 through.
			if (!isU16(field(theRecord, 0), theFirst) || theFirst > 255 || !isU16(field(theRecord, 1), theSecond) ||
			    theSecond > 255 ||
			    emptyField(theRecord, 2))
				return error_incomplete;
			break;
		}
		case 24:
			// Exactly four fields are required. An empty fourth one is left to isTLSARecordData to
			// judge.
			if (qvResourceRecord::countDataFields(theRecord.data()) != 4 || emptyField(theRecord, 0) ||
			    emptyField(theRecord, 1) || emptyField(theRecord, 2))
				return error_incomplete;
			if (!qvResourceRecordUtils::isTLSARecordData(theRecord.data()))
				return error_illegalCharacters;
			break;
		case 26:
			if (qvResourceRecord::countDataFields(theRecord.data()) != 3 || emptyField(theRecord, 0) ||
			    emptyField(theRecord, 1) || emptyField(theRecord, 2))
				return error_incomplete;
			if (!qvResourceRecordUtils::isCAARecordData(theRecord.data()))
				return error_illegalCharacters;
			break;
		case 27:
			// Passes only as a blank row: a name, a TTL or data makes it incomplete. Types the
			// type table does not know end up here too.
			if (!theName.empty() || !theRecord.ttl().empty() || !theRecord.data().empty())
				return error_incomplete;
			break;
		default:
			break;
		}

		// A final dot marks an absolute name, while owner names here are relative to the zone. An
		// empty domain name or one of a single character, such as the root's dot, is exempt.
		if (itsRecords.getDomainName().size() > 1 && !theName.empty() && theName.back() == '.')
			return error_notInZone;

		if (theType != 0)
		{
			// Without a server there is no subtype to ask about, and the test for support is
			// skipped.
			const xwServer* const theServer = getServer();
			if (theServer && !voskDNSServiceCapabilities::supportsRecordType(theType, theServer->getNameServerSubType()))
				return error_typeNotSupported;
			// In a reverse zone the target must be written in full: without its final dot it would
			// be relative, and the reverse zone's own name would be added to it.
			if (theType == kPTRRecord && theReverseZone &&
			    (theRecord.data().empty() || theRecord.data().back() != '.'))
				return error_incomplete;
			if (theType == kCNAMERecord)
			{
				if (theName.empty())
					return error_cnameAtApex;
				// The index and the scan ask the same question: is there another enabled record of
				// this name whose type may not stand beside a CNAME?
				if (ioIndex)
				{
					if (ioIndex->hasNonCNAMENeighbour())
						return error_cnameNotUnique;
				}
				else
				{
					const un32 theCount = itsRecords.countRecords();
					for (un32 n = 0; n < theCount; ++n)
					{
						const qvResourceRecord* const theOther = itsRecords.getNthRecord(n);
						if (theOther && theOther != inRecord && theOther->isEnabled() &&
						    sameText(theOther->name(), theName) && !mayStandBesideCNAME(theOther->type()))
							return error_cnameNotUnique;
					}
				}
			}
			if (theType == kDNAMERecord)
			{
				if (theRecord.data().empty())
					return error_incomplete;
				// Runs for each DNAME record, with or without an index, and takes disabled records
				// into account as well.
				const un32 theCount = itsRecords.countRecords();
				for (un32 n = 0; n < theCount; ++n)
				{
					const qvResourceRecord* const theOther = itsRecords.getNthRecord(n);
					if (!theOther || theOther == inRecord)
						continue;
					const std::string& theOtherName = theOther->name();
					if ((theOther->type() == kDNAMERecord || theOther->type() == kCNAMERecord) &&
					    sameText(theOtherName, theName))
						return error_dnameNameClash;
					// Only a longer name can lie below this one. Past this line theOtherName has
					// at least one character, which back() needs.
					if (theOtherName.size() <= theName.size())
						continue;
					const bool theBelow =
					    theName.empty()
					        ? theOtherName.back() != '.'
					        : qvStringUtils::findIfSuffix(theOtherName.begin(), theOtherName.end(), theName, true,
					                                      false) != theOtherName.end();
					if (theBelow)
						return error_dnameHidesRecords;
				}
			}
		}
	}

	// Every record changed in this session, enabled or not, needs the access for what changed:
	// disabling a record first does not open its data to a user who may only enable and disable.
	if (const qvResourceRecord* const theOriginal = itsUndoStack->getOriginalFormat(inRecord))
	{
		const un32 theAccess = getRecordAccess(inRecord, false);
		if (theAccess == access_readOnly)
			return error_noAccess;
		// Partial access covers only the differences that equal() ignores with these flags;
		// another change from the original needs more.
		if (theAccess == access_partial && !qvResourceRecord::equal(theRecord, *theOriginal, true, false, true, false))
			return error_noAccess;
	}

	// An enabled record in a dynamic zone needs a TTL if it has a type, and this is reported
	// before the rule for reverse zones. A disabled record is accepted only in a static zone that
	// is neither signed nor a cloud zone.
	if (theEnabled)
	{
		if (theCategory != voskZoneCategory_dynamic)
		{
			if (theReverseZone && !allowedInReverseZone(theType))
				return error_typeNotInReverse;
		}
		else if (theType != 0)
		{
			if (theRecord.ttl().empty())
				return error_dynamicNeedsTTL;
			if (theReverseZone && !allowedInReverseZone(theType))
				return error_typeNotInReverse;
		}
	}
	else if (theCategory != voskZoneCategory_static || (itsZone && (itsZone->isSigned() || itsZone->isCloudZone())))
		return error_disabledInDynamic;

	// The zone's absolute name, with its final dot.
	const std::string& theZoneName = itsRecords.getDomainName();
	// example.com has 11 characters and counts as 12 with its dot. A name of 242 characters then
	// makes 254 and passes; one of 243 is too long.
	const size_t theZoneLength =
	    theZoneName.size() + ((theZoneName.empty() || theZoneName.back() != '.') ? 1 : 0);
	if (theName.size() + theZoneLength > kMaxNameLength)
		return error_nameTooLong;
	if (!withinLabelLength(theName))
		return error_nameLabelTooLong;
	// Measures the stored text, so the separators between fields count as well.
	if (theRecord.data().size() > kMaxDataLength)
		return error_dataTooLong;
	if (!dataNamesWithinLabelLength(theRecord))
		return error_dataLabelTooLong;
	if (theRecord.comment().size() > kMaxCommentLength)
		return error_commentTooLong;
	return error_none;
}

// ---- Checking

bool xwZoneWindow::syntaxCheckRecord(const qvResourceRecord* inRecord)
{
	// Replaces this record's entry only; the others keep the result of their own last check, even
	// if this change affects them. A warning gives false too.
	startCheckPass();
	const recordErrorType theError = _syntaxCheckRecord(inRecord, nullptr);
	if (theError != error_none)
		itsErrors[inRecord] = theError;
	else
		itsErrors.erase(inRecord);
	updateErrorsTree();
	return theError == error_none;
}

void xwZoneWindow::syntaxCheckRecord(qvResourceRecord* inRecord)
{
	// The cast picks the const overload; without it this method would call itself without end.
	syntaxCheckRecord(static_cast<const qvResourceRecord*>(inRecord));
}

// The flag has an effect only if the zone exists on the server; otherwise the whole collection is
// checked. Earlier results are all dropped first, so after a pass over modified records the
// unmodified ones have no entry. The index still covers the whole collection, so a clash between a
// modified and an untouched record is found.
bool xwZoneWindow::syntaxCheckAllRecords(bool inOnlyModified)
{
	itsErrors.clear();
	startCheckPass();
	nameIndex theIndex;
	const bool theOnlyModified = inOnlyModified && itsZone && itsZone->existsOnServer();
	const un32 theCount = itsRecords.countRecords();
	for (un32 n = 0; n < theCount; ++n)
	{
		qvResourceRecord* const theRecord = itsRecords.getNthRecord(n);
		if (!theRecord || (theOnlyModified && !itsUndoStack->isModified(theRecord)))
			continue;
		// Has to come before the check, because the index answers for the selected record number.
		theIndex.select(n);
		if (const recordErrorType theError = _syntaxCheckRecord(theRecord, &theIndex))
			itsErrors[theRecord] = theError;
	}
	updateErrorsTree();
	return itsErrors.empty();
}

// Looks up the last check's result and tests nothing anew.
xwZoneWindow::recordErrorType xwZoneWindow::getRecordError(const qvResourceRecord* inRecord) const
{
	const auto theFound = itsErrors.find(inRecord);
	return theFound == itsErrors.end() ? error_none : theFound->second;
}

qvMessage xwZoneWindow::getRecordErrorMessage(recordErrorType inError)
{
	// A value beyond the table gives an empty message. As an unsigned number a negative value lies
	// beyond it too.
	const un32 theIndex = static_cast<un32>(inError);
	if (theIndex >= sizeof(kErrorTexts) / sizeof(kErrorTexts[0]))
		return qvMessage("");
	return qvMessage(kErrorTexts[theIndex]);
}

// Passes over warnings, so it can be false even though syntaxCheckAllRecords returned false.
bool xwZoneWindow::hasErrors() const
{
	for (const auto& [theRecord, theError] : itsErrors)
		if (!isWarning(theError))
			return true;
	return false;
}

bool xwZoneWindow::hasErrorsOrWarnings() const
{
	// Asks the tree and not itsErrors, so the answer dates from the last updateErrorsTree.
	return itsErrorsTree.size() != 0;
}

void xwZoneWindow::updateErrorsTree()
{
	itsErrorsTree.clear();
	for (const auto& [theRecord, theError] : itsErrors)
	{
		if (theError == error_none)
			continue;
		xwTree::node* const theNode = *itsErrorsTree.addNodes(nullptr, 1);
		theNode->setStr(getRecordErrorMessage(theError).buildMessage());
		// The node only borrows the pointer and does not keep the record alive, so it must be
		// looked up in the collection again before use.
		theNode->userData = const_cast<qvResourceRecord*>(theRecord);
		theNode->icon = isWarning(theError) ? 1 : 4;
	}
	// A window without a skin still keeps its tree up to date.
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->updateErrorsTree();
}

bool xwZoneWindow::selectRecordWithError()
{
	if (itsErrorsTree.countSelectedNodes() != 1)
		return false;
	const xwTree::node* const theNode = itsErrorsTree.getSelectedNode();
	const qvResourceRecord* const theRecord = theNode ? static_cast<const qvResourceRecord*>(theNode->userData) : nullptr;
	// The record may have been removed since the tree was built, so it has to be found in the
	// collection before anything else is done with it.
	if (!theRecord || !itsRecords.containsRecord(theRecord))
		return false;
	const un32 theRecNo = getRecNoOfRec(theRecord);
	// Record 0 has no row of its own to select.
	if (theRecNo == 0)
		return false;
	un32 theRow = theRecNo < itsRecordRows.size() ? itsRecordRows[theRecNo] : kNoRow;
	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	if (theRow == 0 || theRow == kNoRow)
	{
		// The filter hides the record: it goes, so that the record can be shown.
		if (theSkin)
			theSkin->updateQuickFilter(std::string());
		setFilterInfo(std::string());
		// Rebuilds itsRecordRows without the conditions, so the row has to be read again
		// afterwards.
		refreshSortingAndFiltering(false);
		theRow = theRecNo < itsRecordRows.size() ? itsRecordRows[theRecNo] : kNoRow;
		qvAssert((theRow != ((4294967295U))) && (theRow != 0));
		// Clearing the text does not lift itsHideDNSSECRecords, so a record can still be without a
		// row.
		if (theRow == kNoRow || theRow == 0)
			return false;
	}
	// The place counts record 0, the rows to select do not: place 1 is row 0.
	selectRow(theRow - 1);
	return true;
}
