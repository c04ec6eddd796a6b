// Folding, order, change texts and the log of a record change list.
#include <algorithm>
#include <unordered_map>

#include "datastruct/qvRecordChangeList.h"
#include "messages/qvMessage.h"
#include "util/qvStringUtils.h"

namespace
{
// The length in front keeps neighbouring texts apart: without it, name "ab" with data "c" and name
// "a" with data "bc" would both give "ABC". Its bytes are in machine order, which suits keys that
// are used only in memory.
void appendUpper(std::string& ioKey, const std::string& inText)
{
	const size_t theLength = inText.size();
	ioKey.append(reinterpret_cast<const char*>(&theLength), sizeof theLength);
	for (const char theChar : inText)
		ioKey.push_back(static_cast<char>(qvStringUtils::toUpper(static_cast<unsigned char>(theChar))));
}

// Equal for exactly the records that qvResourceRecord::equal finds equal with letter case, comment
// and TTL ignored and the enabled flag compared: comment records by their comment alone.
std::string oppositionKey(const qvResourceRecord& inRecord)
{
	std::string theKey;
	if (inRecord.isCommentRecord())
	{
		// The leading '#' keeps these keys apart from those of other records, which start with '+'
		// or '-'. The comment is added as it is, so its letter case counts.
		theKey.push_back('#');
		theKey += inRecord.comment();
		return theKey;
	}
	// The 24 spare bytes cover the flag, the type and two lengths: 1 + 4 + 8 + 8 = 21 with 64-bit
	// sizes.
	theKey.reserve(inRecord.name().size() + inRecord.data().size() + 24);
	theKey.push_back(inRecord.isEnabled() ? '+' : '-');
	const auto theType = static_cast<un32>(inRecord.type());
	theKey.append(reinterpret_cast<const char*>(&theType), sizeof theType);
	appendUpper(theKey, inRecord.name());
	appendUpper(theKey, inRecord.data());
	return theKey;
}

// Equal for exactly the records that compareResourceRecordOrder holds equivalent.
std::string duplicateKey(const qvResourceRecord& inRecord)
{
	// The enabled flag is not part of this key, unlike in oppositionKey, so an enabled and a
	// disabled record with the same name, type and data count as duplicates.
	std::string theKey;
	theKey.reserve(inRecord.name().size() + inRecord.data().size() + 24);
	const auto theType = static_cast<un32>(inRecord.type());
	theKey.append(reinterpret_cast<const char*>(&theType), sizeof theType);
	appendUpper(theKey, inRecord.name());
	appendUpper(theKey, inRecord.data());
	return theKey;
}

bool isCreateOrDelete(const qvRecordChangeList::entry& inEntry)
{
	// Modifies, ignored entries and type_delete_and_add take no part in folding and stay where
	// they are in relation to the others.
	return inEntry.type == qvRecordChangeList::type_create || inEntry.type == qvRecordChangeList::type_delete;
}

const qvResourceRecord& keyRecord(const qvRecordChangeList::entry& inEntry)
{
	// Meant for entries that passed isCreateOrDelete: a create has its record on the after side, a
	// delete on the before side.
	return inEntry.type == qvRecordChangeList::type_create ? inEntry.afterRecord() : inEntry.before;
}

// The creates and deletes of one record, by position, with the place up to which each list has
// been used up.
struct opposites
{
	// Both lists are filled in a forward walk and so are ascending. That lets the used counts move
	// forward only, and each position is passed over once.
	std::vector<un32> creates;
	std::vector<un32> deletes;
	size_t usedCreates = 0;
	size_t usedDeletes = 0;
};

void eraseMarked(std::vector<qvRecordChangeList::entry>& ioEntries, const std::vector<char>& inGone)
{
	// Compacts in place and keeps the order: with marks 0, 1, 0, 1 the entries 0 and 2 end up at
	// positions 0 and 1, and the size becomes 2. inGone needs a mark for each entry.
	size_t theKept = 0;
	for (size_t i = 0; i < ioEntries.size(); ++i)
	{
		if (inGone[i])
			continue;
		// Avoids moving an entry onto itself while nothing before it has been dropped.
		if (theKept != i)
			ioEntries[theKept] = std::move(ioEntries[i]);
		++theKept;
	}
	ioEntries.resize(theKept);
}

// Equal ignoring ASCII letter case.
bool sameTextUpper(const std::string& inA, const std::string& inB)
{
	if (inA.size() != inB.size())
		return false;
	for (size_t i = 0; i < inA.size(); ++i)
		if (qvStringUtils::toUpper(static_cast<unsigned char>(inA[i])) !=
		    qvStringUtils::toUpper(static_cast<unsigned char>(inB[i])))
			return false;
	return true;
}

int sortRank(const qvRecordChangeList::entry& inEntry)
{
	switch (inEntry.type)
	{
	case qvRecordChangeList::type_delete:
		return 0;
	case qvRecordChangeList::type_modify:
		// Only a change from enabled to disabled gets rank 1, ahead of the creates. A change that
		// enables a record, or keeps its flag, goes last.
		return inEntry.before.isEnabled() && !inEntry.afterRecord().isEnabled() ? 1 : 3;
	case qvRecordChangeList::type_create:
		return 2;
	default:
		return 3;
	}
}

std::string recordText(const qvResourceRecord& inRecord)
{
	// Used by both the change texts and the log, so that a record looks the same in each.
	return inRecord.asString(true, false, '\t');
}
} // namespace

bool compareResourceRecordOrder(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	if (!sameTextUpper(inA.name(), inB.name()))
		return inA.name() < inB.name();
	if (inA.type() != inB.type())
		return inA.type() < inB.type();
	// Texts that differ only in letter case give false in both directions, which makes the two
	// records equivalent. TTL, comment and enabled flag play no part.
	if (sameTextUpper(inA.data(), inB.data()))
		return false;
	return inA.data() < inB.data();
}

// ---- Folding ----

void qvRecordChangeList::dropOpposingEntries()
{
	dropOpposingEntries(itsEntries);
}

// The walk from the front pairs each create or delete with the first later opposite still in the
// list. The positions of the creates and deletes of each record are indexed once, so a pairing
// costs a look at that record's next unused opposite, not a scan of the rest of the list.
void qvRecordChangeList::dropOpposingEntries(std::vector<entry>& ioEntries)
{
	const size_t theCount = ioEntries.size();
	std::unordered_map<std::string, opposites> theIndex;
	// Pointers to the map's values stay valid while the map grows, since rehashing an
	// unordered_map does not move its elements. They save building each key a second time in the
	// walk below.
	std::vector<opposites*> theRecordOf(theCount, nullptr);
	for (size_t i = 0; i < theCount; ++i)
	{
		const entry& theEntry = ioEntries[i];
		if (!isCreateOrDelete(theEntry))
			continue;
		opposites& theSlots = theIndex[oppositionKey(keyRecord(theEntry))];
		(theEntry.type == type_create ? theSlots.creates : theSlots.deletes).push_back(static_cast<un32>(i));
		theRecordOf[i] = &theSlots;
	}

	// Entries are marked and not erased during the walk, because the index holds positions that an
	// erase would shift.
	std::vector<char> theGone(theCount, 0);
	int theCancelled = 0;
	int theMerged = 0;
	for (size_t i = 0; i < theCount; ++i)
	{
		const entry& theCurrent = ioEntries[i];
		// The type is read anew here: a create that was merged earlier in the walk is a modify by
		// now and must not be paired again.
		if (theGone[i] || !isCreateOrDelete(theCurrent))
			continue;
		const bool theIsCreate = theCurrent.type == type_create;
		const entryType theWanted = theIsCreate ? type_delete : type_create;
		opposites& theSlots = *theRecordOf[i];
		std::vector<un32>& theList = theIsCreate ? theSlots.deletes : theSlots.creates;
		size_t& theUsed = theIsCreate ? theSlots.usedDeletes : theSlots.usedCreates;
		// Opposites before the current entry, erased ones and creates merged into changes are used up.
		while (theUsed < theList.size() && (theList[theUsed] <= i || theGone[theList[theUsed]] ||
		                                    ioEntries[theList[theUsed]].type != theWanted))
			++theUsed;
		// No opposite is left further on, so the entry stays. For create, delete, create of one
		// record, the first two cancel and the last one ends here, its only delete being used up.
		if (theUsed == theList.size())
			continue;
		// Taking the position also advances the count, so one opposite cannot cancel two entries.
		const size_t theOther = theList[theUsed++];
		// From here on the two are told apart by kind and not by which came first, since either
		// can be the current entry.
		entry& theCreate = ioEntries[theIsCreate ? i : theOther];
		entry& theDelete = ioEntries[theIsCreate ? theOther : i];
		// The key leaves out comment and TTL, so a pair can match and still differ in these.
		// Dropping both entries would then lose that change.
		if (theCreate.afterRecord().comment() != theDelete.before.comment() ||
		    theCreate.afterRecord().ttl() != theDelete.before.ttl())
		{
			// The delete's record can be moved out because its entry is marked as gone just below.
			// The create already holds the after side, so the two together form a complete modify.
			theCreate.before = std::move(theDelete.before);
			theCreate.type = type_modify;
			// Only the delete goes. When it came first, the modify therefore stands at the later
			// position, where the create was.
			theGone[theIsCreate ? theOther : i] = 1;
			++theMerged;
		}
		else
		{
			theGone[i] = 1;
			theGone[theOther] = 1;
			++theCancelled;
		}
	}
	// One pass removes all marked entries, and a walk that found no pair leaves the vector
	// untouched.
	if (theCancelled || theMerged)
		eraseMarked(ioEntries, theGone);
	if (theCancelled)
		qvInfoLog::slog(6, "Erasing 2*%d entries from change list", theCancelled);
	if (theMerged)
		qvInfoLog::slog(6, "Merged 2*%d entries in change list", theMerged);
}

void qvRecordChangeList::dropRedundantEntries()
{
	dropRedundantEntries(itsEntries);
}

// Entries are erased only as the walk reaches them, so an entry goes exactly when some later
// entry is its opposite: a create before the last delete of its record, or a delete before the
// last create.
void qvRecordChangeList::dropRedundantEntries(std::vector<entry>& ioEntries)
{
	const size_t theCount = ioEntries.size();
	struct lastOpposites
	{
		size_t lastCreate = 0;
		size_t lastDelete = 0;
		bool anyCreate = false;
		bool anyDelete = false;
	};
	std::unordered_map<std::string, lastOpposites> theIndex;
	std::vector<lastOpposites*> theRecordOf(theCount, nullptr);
	for (size_t i = 0; i < theCount; ++i)
	{
		const entry& theEntry = ioEntries[i];
		if (!isCreateOrDelete(theEntry))
			continue;
		lastOpposites& theLast = theIndex[oppositionKey(keyRecord(theEntry))];
		if (theEntry.type == type_create)
		{
			// Each later position overwrites the earlier one, so after the walk only the last
			// create and the last delete of the record are known.
			theLast.lastCreate = i;
			theLast.anyCreate = true;
		}
		else
		{
			theLast.lastDelete = i;
			theLast.anyDelete = true;
		}
		theRecordOf[i] = &theLast;
	}
	std::vector<char> theGone(theCount, 0);
	int theErased = 0;
	for (size_t i = 0; i < theCount; ++i)
	{
		// Null for entries that are neither create nor delete, as they were not indexed.
		const lastOpposites* theLast = theRecordOf[i];
		if (!theLast)
			continue;
		// For create, delete, create at 0, 1 and 2, entry 0 goes because of the delete at 1, entry
		// 1 because of the create at 2, and entry 2 stays. A plain create and delete leave the
		// delete, whereas dropOpposingEntries would remove both.
		const bool theOpposed = ioEntries[i].type == type_create ? theLast->anyDelete && theLast->lastDelete > i
		                                                         : theLast->anyCreate && theLast->lastCreate > i;
		if (theOpposed)
		{
			theGone[i] = 1;
			++theErased;
		}
	}
	if (theErased)
	{
		eraseMarked(ioEntries, theGone);
		qvInfoLog::slog(6, "Erasing %d entries from change list", theErased);
	}
}

void qvRecordChangeList::dropDuplicateEntries()
{
	dropDuplicateEntries(itsEntries);
}

// From the back: a create or delete goes when a later entry of the same kind for the same record
// was met with no opposite between them. The records are matched by the equivalence of
// compareResourceRecordOrder.
void qvRecordChangeList::dropDuplicateEntries(std::vector<entry>& ioEntries)
{
	const size_t theCount = ioEntries.size();
	// Holds, for each record, the kind of the nearest create or delete behind the current
	// position.
	std::unordered_map<std::string, entryType> theLater;
	std::vector<char> theGone(theCount, 0);
	bool theAny = false;
	// The test comes before the decrement, so the unsigned index reaches 0 without wrapping and an
	// empty list runs no round.
	for (size_t i = theCount; i-- > 0;)
	{
		const entry& theEntry = ioEntries[i];
		if (!isCreateOrDelete(theEntry))
			continue;
		const qvResourceRecord& theRecord = keyRecord(theEntry);
		// The key does not contain the comment, so comment records with different texts could
		// otherwise pass for duplicates of each other.
		if (theRecord.isCommentRecord() || theRecord.isControlStatement())
			continue;
		// Stores the kind only if the record is new; otherwise the slot still shows the kind met
		// last, which the test below needs.
		auto [theSlot, theNew] = theLater.try_emplace(duplicateKey(theRecord), theEntry.type);
		if (theNew)
			continue;
		// For create, create, delete, create at 0 to 3, the walk stores the create at 3, switches
		// to delete at 2 and back to create at 1, then finds the same kind at 0 and drops only
		// that entry.
		if (theSlot->second == theEntry.type)
		{
			theGone[i] = 1;
			theAny = true;
		}
		else
			theSlot->second = theEntry.type;
	}
	if (theAny)
		eraseMarked(ioEntries, theGone);
}

void qvRecordChangeList::sort()
{
	// std::sort is not stable: entries with the same rank and row number may change places.
	std::sort(itsEntries.begin(), itsEntries.end(), [](const entry& inA, const entry& inB) {
		const int theRankA = sortRank(inA);
		const int theRankB = sortRank(inB);
		if (theRankA != theRankB)
			return theRankA < theRankB;
		// Deletes run from the highest old row down: taking out row 7 before row 3 leaves the
		// number of row 3 as it was. The other ranks run upwards by new row.
		if (theRankA == 0)
			return inA.oldRecNo > inB.oldRecNo;
		return inA.newRecNo < inB.newRecNo;
	});
}

// ---- Texts ----

void qvRecordChangeList::generateHumanReadableChange(const entry& inEntry, std::vector<qvMessage>& ioTexts,
                                                     bool inPast)
{
	const qvResourceRecord& theBefore = inEntry.before;
	const qvResourceRecord& theAfter = inEntry.afterRecord();
	if (theAfter.type() == kControlTTL)
	{
		qvAssert(inEntry.type == type_modify);
		if (theBefore.ttl() != theAfter.ttl())
			ioTexts.emplace_back(inPast ? "Changed default TTL from \"$o\" to \"$n\""
			                            : "Changing default TTL from $o to $n",
			                     'o', theBefore.ttl(), 'n', theAfter.ttl());
		// Leaves for any entry type, so nothing but a changed TTL is reported for such a record.
		return;
	}
	switch (inEntry.type)
	{
	case type_create:
		// A create of an empty record adds no text, so the number of texts can be smaller than the
		// number of entries.
		if (!theAfter.empty(false))
			ioTexts.emplace_back(inPast ? "Created record \"$r\"" : "Creating record \"$r\"", 'r', recordText(theAfter));
		return;
	case type_delete:
		if (!theBefore.empty(false))
			ioTexts.emplace_back(inPast ? "Deleted record \"$r\"" : "Deleting record \"$r\"", 'r',
			                     recordText(theBefore));
		return;
	case type_modify:
		break;
	default:
		return;
	}
	// A modify is expected to keep the owner name, apart from letter case; the texts below have no
	// wording for a rename.
	qvAssert(sameTextUpper(theBefore.name(), theAfter.name()));
	// This text shows both records whole, so a comment that changed as well gets no text of its
	// own. A TTL or data change in letter case alone is not reported.
	if (!sameTextUpper(theBefore.ttl(), theAfter.ttl()) || !sameTextUpper(theBefore.data(), theAfter.data()))
		ioTexts.emplace_back(inPast ? "Changed record \"$o\" to \"$n\"" : "Changing record \"$o\" to \"$n\"", 'o',
		                     recordText(theBefore), 'n', recordText(theAfter));
	else if (theBefore.comment() != theAfter.comment())
	{
		if (theAfter.type() == kUnknownRecord)
			ioTexts.emplace_back(inPast ? "Changed comment \"$o\" to \"$n\"" : "Changing comment \"$o\" to \"$n\"", 'o',
			                     theBefore.comment(), 'n', theAfter.comment());
		else
			ioTexts.emplace_back(inPast ? "Changed comment of record \"$r\" from \"$o\" to \"$n\""
			                            : "Changing comment of record \"$r\" from \"$o\" to \"$n\"",
			                     'r', recordText(theAfter), 'o', theBefore.comment(), 'n', theAfter.comment());
	}
	// Tested apart from the chain above, so one modify can give two texts, for instance when the
	// data changes and the record is disabled as well.
	if (theBefore.isEnabled() != theAfter.isEnabled())
	{
		if (theAfter.isEnabled())
			ioTexts.emplace_back(inPast ? "Enabled record \"$r\"" : "Enabling record \"$r\"", 'r', recordText(theAfter));
		else
			ioTexts.emplace_back(inPast ? "Disabled record \"$r\"" : "Disabling record \"$r\"", 'r',
			                     recordText(theAfter));
	}
}

void qvRecordChangeList::generateHumanReadableChangeList(std::vector<qvMessage>& outTexts, bool inPast) const
{
	// The method for a single entry appends, so the old texts have to go here once, before the
	// loop.
	outTexts.clear();
	for (const entry& theEntry : itsEntries)
		generateHumanReadableChange(theEntry, outTexts, inPast);
}

void qvRecordChangeList::log(qvInfoLogLevel inLevel) const
{
	// Leaves before the loop, which would build a text for each record only to have it thrown
	// away.
	if (!qvInfoLog::wants(inLevel))
		return;
	if (itsEntries.empty())
	{
		qvInfoLog::log(inLevel, "The change list is empty.");
		return;
	}
	qvInfoLog::log(inLevel, "Logging out <Change Type - DNS Record> - for the change list:");
	for (const entry& theEntry : itsEntries)
	{
		// Creates and deletes log just the side they fill, other types both. The strings behind
		// c_str() are temporaries that live until the slog call has returned.
		const char* theType = getEntryTypeAsString(theEntry.type);
		if (theEntry.type == type_create)
			qvInfoLog::slog(inLevel, "%s - %s", theType, recordText(theEntry.afterRecord()).c_str());
		else if (theEntry.type == type_delete)
			qvInfoLog::slog(inLevel, "%s - %s", theType, recordText(theEntry.before).c_str());
		else
			qvInfoLog::slog(inLevel, "%s - %s/%s", theType, recordText(theEntry.before).c_str(),
			                recordText(theEntry.afterRecord()).c_str());
	}
}
