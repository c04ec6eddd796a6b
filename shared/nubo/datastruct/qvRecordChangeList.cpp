#include "datastruct/qvRecordChangeList.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

namespace
{
// An entry with two empty records: type, three numbers and 15 bytes per record.
constexpr un32 kMinEntryBytes = 1 + 4 + 4 + 4 + 15 + 15;
}

void qvRecordChangeList::write(qvNetWriter& ioWriter) const
{
	ioWriter.putUn32(size());
	for (const entry& theEntry : itsEntries)
	{
		ioWriter.putUn8(static_cast<un8>(theEntry.type & 0xFF));
		ioWriter.putInt32(theEntry.oldRecNo);
		ioWriter.putInt32(theEntry.newRecNo);
		ioWriter.putUn32(theEntry.prevRecordID);
		ioWriter.putResourceRecord(theEntry.before);
		ioWriter.putResourceRecord(theEntry.after);
	}
}

void qvRecordChangeList::read(qvNetReader& ioReader)
{
	const un32 theCount = ioReader.getUn32();
	if (static_cast<un64>(theCount) * kMinEntryBytes > ioReader.remaining())
	{
		// A count the rest of the message cannot hold fails as a short message would, before the
		// list is sized for it.
		itsEntries.clear();
		ioReader.getData(nullptr, ioReader.remaining() + 1);
	}
	itsEntries.assign(theCount, entry());
	for (un32 i = 0; i < theCount; ++i)
	{
		entry& theEntry = itsEntries[i];
		theEntry.type = static_cast<entryType>(ioReader.getUn8());
		theEntry.oldRecNo = ioReader.getInt32();
		theEntry.newRecNo = ioReader.getInt32();
		theEntry.prevRecordID = ioReader.getUn32();
		ioReader.getResourceRecord(theEntry.before);
		ioReader.getResourceRecord(theEntry.after);
		theEntry.listIndex = i;
	}
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvRecordChangeList& inList)
{
	inList.write(ioWriter);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvRecordChangeList& outList)
{
	outList.read(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::pair<unsigned int, unsigned int>& inPair)
{
	ioWriter.putUn32(inPair.first);
	ioWriter.putUn32(inPair.second);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, std::pair<unsigned int, unsigned int>& outPair)
{
	outPair.first = ioReader.getUn32();
	outPair.second = ioReader.getUn32();
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::pair<unsigned int, qvIPv6>& inPair)
{
	ioWriter.putUn32(inPair.first);
	ioWriter.putIPv6(inPair.second);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, std::pair<unsigned int, qvIPv6>& outPair)
{
	outPair.first = ioReader.getUn32();
	outPair.second = ioReader.getIPv6();
	return ioReader;
}
