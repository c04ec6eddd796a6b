/*
 * Builds the order of rows a zone window shows and translates between rows and records.
 * sortRecords lists the record numbers in itsSortedRows; filterRecords, which must run after it,
 * copies the ones to show into itsVisibleRows and notes each one's place in itsRecordRows.
 * refreshSortingAndFiltering runs both and carries selection and focus across by record number,
 * which works because the collection itself is not reordered. Record 0 takes place 0 of the
 * visible rows, and the rows whose cells are asked for start after it.
 */
#include <algorithm>

#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "controllers/xwZoneWindowSortHelper.h"
#include "debug/qvInfoLog.h"

namespace
{
// The position here plus 1 is the itsKind that matchesFilterInfo switches on. The first keyword
// that starts with the typed prefix wins, so the order matters: "t" means ttl, "ty" type and "ti"
// timestamp.
const char* const kFilterKeywords[] = {"name", "ttl", "type", "data", "comment", "timestamp", "enabled"};
}

void xwZoneWindow::setSortOptions(un32 inColumn, bool inDescending)
{
	// Only stores the choice; the rows change at the next refreshSortingAndFiltering. Column 0
	// asks for the collection's own order.
	itsSortOptions.itsColumn = inColumn;
	itsSortOptions.itsDescending = inDescending ? 1 : 0;
}

bool xwZoneWindow::isEmptyTrailingRecord(const qvResourceRecord* inRecord) const
{
	return inRecord && inRecord->empty(false) && inRecord->recordID() == kUnsetRecordID;
}

void xwZoneWindow::sortRecords()
{
	const un32 theCount = itsRecords.countRecords();
	itsSortedRows.clear();
	itsRecordRows.assign(theCount + 1, 0);
	if (theCount == 0)
		return;
	if (itsSortOptions.itsColumn == 0)
	{
		for (un32 n = 0; n < theCount; ++n)
		{
			itsSortedRows.push_back(n);
			itsRecordRows[n] = n;
		}
		return;
	}
	// The elements sorted below hold just a number and find their records through these statics,
	// so they are set before std::sort runs.
	xwZoneWindowSortHelper::itsStaticRecordCollection = &itsRecords;
	xwZoneWindowSortHelper::itsStaticSortOptions.itsColumn = itsSortOptions.itsColumn;
	xwZoneWindowSortHelper::itsStaticSortOptions.itsDescending = itsSortOptions.itsDescending;

	std::vector<xwZoneWindowSortHelper> theRows;
	theRows.reserve(theCount);
	un32 theEmptyRecord = kNoRow;
	// Record 0 stays out of the sort and is put first afterwards. An empty trailing record is held
	// back too, so that it ends up last in either direction, unless it is newly created: then it
	// is sorted like the others.
	for (un32 n = 1; n < theCount; ++n)
	{
		qvResourceRecord* const theRecord = itsRecords.getNthRecord(n);
		if (isEmptyTrailingRecord(theRecord) && !itsUndoStack->isNewlyCreated(theRecord))
		{
			// One such record is expected. Where the assertion does not stop the program, a second
			// one is sorted with the rest.
			qvAssert(theEmptyRecord == kNoRow);
			if (theEmptyRecord == kNoRow)
			{
				theEmptyRecord = n;
				continue;
			}
		}
		theRows.emplace_back(n);
	}
	std::sort(theRows.begin(), theRows.end());
	// Cleared again, so that a later comparison cannot reach this window's collection.
	xwZoneWindowSortHelper::itsStaticRecordCollection = nullptr;

	itsSortedRows.push_back(0);
	for (const xwZoneWindowSortHelper& theRow : theRows)
		itsSortedRows.push_back(theRow.itsRecNo);
	if (theEmptyRecord != kNoRow)
		itsSortedRows.push_back(theEmptyRecord);
	for (un32 k = 0; k < itsSortedRows.size(); ++k)
		itsRecordRows[itsSortedRows[k]] = k;
}

void xwZoneWindow::setFilterInfo(const std::string& inText)
{
	itsFilterText = inText;
	itsFilterColumns.clear();
	if (inText.empty())
		return;
	const std::vector<std::string> theWords = qvStringUtils::split(inText, ' ');
	for (const std::string& theWord : theWords)
	{
		if (theWord.empty())
			continue;
		column theCondition;
		theCondition.itsValue = theWord;
		// Only the first colon splits: "data:fe80::1" keeps the value fe80::1.
		const size_t theColon = theWord.find(':');
		if (theColon != std::string::npos)
		{
			std::string thePrefix = theWord.substr(0, theColon);
			thePrefix.erase(0, thePrefix.find_first_not_of(' ') == std::string::npos ? thePrefix.size()
			                                                                        : thePrefix.find_first_not_of(' '));
			theCondition.itsValue = theWord.substr(theColon + 1);
			// Stays invalid unless a keyword matches. An unknown or empty prefix thus makes a
			// condition that no record meets.
			theCondition.itsValid = false;
			if (!thePrefix.empty())
				for (int32 k = 0; k < 7; ++k)
					if (qvStringUtils::startsWith(std::string(kFilterKeywords[k]), thePrefix, false))
					{
						theCondition.itsKind = k + 1;
						theCondition.itsValid = true;
						// A type has to match as a whole unless ^ or $ below changes the operator,
						// so "type:A" does not show AAAA records too.
						if (theCondition.itsKind == 3)
							theCondition.itsOperator = qvStringUtils::match_equals;
						break;
					}
		}
		std::string& theValue = theCondition.itsValue;
		if (!theValue.empty())
		{
			if (theValue[0] == '!')
			{
				theCondition.itsNegate = true;
				theValue.erase(0, theValue.find_first_not_of('!') == std::string::npos ? theValue.size()
				                                                                       : theValue.find_first_not_of('!'));
				// A word of nothing but ! has no value to negate and lets no record through.
				if (theValue.empty())
					theCondition.itsValid = false;
			}
			if (!theValue.empty() && theValue[0] == '^')
			{
				theCondition.itsOperator = qvStringUtils::match_startsWith;
				theValue.erase(0, theValue.find_first_not_of('^') == std::string::npos ? theValue.size()
				                                                                       : theValue.find_first_not_of('^'));
			}
			if (!theValue.empty() && theValue.back() == '$')
			{
				while (!theValue.empty() && theValue.back() == '$')
					theValue.pop_back();
				theCondition.itsOperator = theCondition.itsOperator == qvStringUtils::match_startsWith
				                               ? qvStringUtils::match_equals
				                               : qvStringUtils::match_endsWith;
			}
		}
		itsFilterColumns.push_back(theCondition);
	}
}

bool xwZoneWindow::matchesFilterInfo(const qvResourceRecord* inRecord) const
{
	// Comes before the conditions, so no filter text brings a DNSSEC record back while they are
	// hidden. inRecord must not be null.
	if (itsHideDNSSECRecords && qvResourceRecord::isDNSSECRecordType(inRecord->type()))
		return false;
	// An empty field or an empty value matches nothing; "name:" therefore hides records until a
	// value follows.
	const auto theMatch = [](const std::string& inField, const column& inCondition) {
		return !inField.empty() && !inCondition.itsValue.empty() &&
		       qvStringUtils::matchString(inField, inCondition.itsValue, inCondition.itsOperator);
	};
	for (const column& theCondition : itsFilterColumns)
	{
		if (!theCondition.itsValid)
			return false;
		bool theMatches = false;
		switch (theCondition.itsKind)
		{
		case 1:
			theMatches = theMatch(inRecord->name(), theCondition);
			break;
		case 2:
			theMatches = theMatch(inRecord->ttl(), theCondition);
			break;
		case 3:
			theMatches = theMatch(qvResourceRecord::typeAsString(inRecord->type()), theCondition);
			break;
		case 4:
			theMatches = theMatch(inRecord->data(), theCondition);
			break;
		case 5:
		case 6:
			theMatches = theMatch(inRecord->comment(), theCondition);
			break;
		case 7:
			// The value must be exactly 1 or 0; the operator plays no part.
			theMatches = theCondition.itsValue == (inRecord->isEnabled() ? "1" : "0");
			break;
		default:
			// A word without a keyword: one matching field is enough, and after ! one matching
			// field hides the record.
			theMatches = theMatch(inRecord->name(), theCondition) || theMatch(inRecord->data(), theCondition) ||
			             theMatch(qvResourceRecord::typeAsString(inRecord->type()), theCondition) ||
			             theMatch(inRecord->comment(), theCondition) || theMatch(inRecord->ttl(), theCondition);
			break;
		}
		// Equal means the condition failed: no match without !, or a match with it.
		if (theMatches == theCondition.itsNegate)
			return false;
	}
	return true;
}

void xwZoneWindow::filterRecords()
{
	const un32 theCount = itsRecords.countRecords();
	itsVisibleRows.clear();
	// The entry 0 marks a hidden record. With sorted rows 0, 3, 1, 2 and record 1 filtered out,
	// the visible rows are 0, 3, 2 and this table reads 0, 0, 2, 1.
	itsRecordRows.assign(theCount, 0);
	for (const un32 theRecNo : itsSortedRows)
	{
		const qvResourceRecord* const theRecord = itsRecords.getNthRecord(theRecNo);
		if (!theRecord)
			break;
		// Record 0 and an empty record at the collection's end are shown whatever the filter says.
		const bool theAlways = theRecNo == 0 || (theRecNo + 1 == theCount && isEmptyTrailingRecord(theRecord));
		if (theAlways || matchesFilterInfo(theRecord))
			itsVisibleRows.push_back(theRecNo);
	}
	for (un32 k = 0; k < itsVisibleRows.size(); ++k)
		if (itsVisibleRows[k] < itsRecordRows.size())
			itsRecordRows[itsVisibleRows[k]] = k;
}

void xwZoneWindow::refreshSortingAndFiltering(bool inFlag)
{
	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	std::vector<un32> theSelected;
	un32 theFocus = kNoRow;
	if (theSkin)
	{
		std::vector<un32> theRows;
		// The skin's selected rows start after record 0, hence the + 1.
		if (theSkin->getSelectedRows(theRows))
			for (const un32 theRow : theRows)
				theSelected.push_back(theRow + 1 < itsVisibleRows.size() ? itsVisibleRows[theRow + 1] : kNoRow);
		// The focused row, unlike the selected ones, is used as a place in itsVisibleRows without
		// the + 1, and it is handed back below in the same terms.
		const un32 theFocused = theSkin->getFocusedRow();
		if (theFocused < itsVisibleRows.size())
			theFocus = itsVisibleRows[theFocused];
	}
	const size_t theOldVisible = itsVisibleRows.size();
	sortRecords();
	filterRecords();
	if (!theSkin)
		return;
	// The skin adapts to the new number of rows before any are selected in it.
	if (itsVisibleRows.size() != theOldVisible)
		theSkin->adjustToNewTableSize();
	std::vector<un32> theRows;
	// Records that are now hidden have the entry 0 and drop out of the selection. A record at
	// place 5 is selected as row 4.
	for (const un32 theRecNo : theSelected)
		if (theRecNo < itsRecordRows.size() && itsRecordRows[theRecNo] != 0)
			theRows.push_back(itsRecordRows[theRecNo] - 1);
	theSkin->selectRows(theRows, inFlag);
	if (theFocus < itsRecordRows.size() && itsRecordRows[theFocus] != 0 &&
	    itsRecordRows[theFocus] < itsVisibleRows.size())
		theSkin->focusRow(itsRecordRows[theFocus], inFlag);
}

bool xwZoneWindow::matchesFilter(const qvResourceRecord* inRecord) const
{
	// Answers from the tables of the last refresh without testing the conditions again. Record 0
	// gives false, since its place is 0.
	const un32 theRecNo = getRecNoOfRec(inRecord);
	if (theRecNo >= itsRecordRows.size())
		return false;
	const un32 theRow = itsRecordRows[theRecNo];
	return theRow != 0 && theRow != kNoRow;
}

un32 xwZoneWindow::getRecNoOfRec(const qvResourceRecord* inRecord) const
{
	return itsRecords.recordIndex(inRecord);
}

const qvResourceRecord* xwZoneWindow::getRecInRow(un32 inRow) const
{
	if (inRow >= itsVisibleRows.size())
		return nullptr;
	const un32 theRecNo = itsVisibleRows[inRow];
	// itsVisibleRows is only as new as the last refresh, so its number is checked against the
	// present count before use.
	qvAssert(theRecNo < itsRecords.countRecords());
	return theRecNo < itsRecords.countRecords() ? itsRecords.getNthRecord(theRecNo) : nullptr;
}

qvResourceRecord* xwZoneWindow::getRecInRow(un32 inRow)
{
	return const_cast<qvResourceRecord*>(static_cast<const xwZoneWindow*>(this)->getRecInRow(inRow));
}

void xwZoneWindow::getCellContents(un32 inRow, un32 inColumn, un32 inSubColumn, std::string& outText) const
{
	// Without a record, or for a column not listed, outText keeps what it held. Columns count from
	// 0 here but from 1 in the sort options.
	const qvResourceRecord* const theRecord = getRecInRow(inRow + 1);
	if (!theRecord)
		return;
	switch (inColumn)
	{
	case 0:
		outText = theRecord->name();
		break;
	case 1:
		outText = theRecord->ttl();
		break;
	case 2:
		outText = qvResourceRecord::typeAsString(theRecord->type());
		break;
	case 3:
		outText = theRecord->getDataField(inSubColumn, false);
		break;
	case 4:
	case 5:
		outText = theRecord->comment();
		break;
	default:
		break;
	}
}
