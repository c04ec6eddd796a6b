#include "vuzZonesStandin.h"

#include <algorithm>

#include "datastruct/qvResourceRecord.h"
#include "support/qvClientFlavour.h"

namespace zonestest
{
std::string fixturePath(const std::string& inName)
{
	return std::string(QV_ZONES_FIXTURE_DIR) + "/" + inName;
}

qvtest::StandinOptions standinOptions()
{
	return qvtest::StandinOptions(fixturePath("zones.json"));
}

qvtest::HandlerPtr loggedOn(const qvtest::StandinProcess& inStandin)
{
	return qvclienttest::loggedOn(inStandin, kUser, kPassword);
}

std::ostream& operator<<(std::ostream& ioStream, const RecordRow& inRow)
{
	return ioStream << '{' << inRow.itsID << " \"" << inRow.itsName << "\" \"" << inRow.itsTTL << "\" " << inRow.itsType
	                << " \"" << inRow.itsData << "\" \"" << inRow.itsComment << "\" " << inRow.itsAging << ' '
	                << inRow.itsEnabled << '}';
}

std::vector<RecordRow> rowsOf(const qvRecordCollection& inCollection, bool inWithIDs)
{
	std::vector<RecordRow> theRows;
	for (un32 i = 0; i < inCollection.size(); ++i)
	{
		const qvResourceRecord* const theRecord = inCollection.getNthRecord(i);
		if (!theRecord)
			continue;
		// Without IDs the field is 0 in each row, so equal records with different IDs compare
		// equal.
		theRows.push_back({theRecord->name(), theRecord->ttl(), static_cast<un32>(theRecord->type()), theRecord->data(),
		                   theRecord->comment(), theRecord->aging(), theRecord->isEnabled(),
		                   inWithIDs ? theRecord->recordID() : 0});
	}
	return theRows;
}

std::vector<RecordRow> sortedRowsOf(const qvRecordCollection& inCollection, bool inWithIDs)
{
	std::vector<RecordRow> theRows = rowsOf(inCollection, inWithIDs);
	std::sort(theRows.begin(), theRows.end());
	return theRows;
}
}
