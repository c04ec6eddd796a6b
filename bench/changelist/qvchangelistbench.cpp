// A zone of 200,000 records (by default) in a record collection, and a session of 20,000 edits
// recorded by the zone undo stack: changes of data, owner renames, deletes followed by a re-create
// of the same record, and inserts. Times the change list of a save (generateChangeList with
// folding), its sort, write and read, and beside them a plain copy of the collection; and, on the
// unfolded entries in a shuffled order, dropOpposingEntries against sort. Each time is the best
// of five runs. The aims: the change list within 3 times the copy, the fold within 2 times the sort.
//
//   qvchangelistbench [-n <records>] [-e <edits>]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvRecordCollection.h"
#include "engine/xwZoneUndoStack.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "qvFlavour.h"
#include "../support/qvBenchTiming.h"

using qvbench::bestOf;

namespace
{
constexpr un32 kDefaultRecords = 200000;
constexpr un32 kDefaultEdits = 20000;

class BenchWindow : public xwZoneUndoStack::zoneWindow
{
public:
	void syntaxCheckRecord(qvResourceRecord*) override {}
	void setDirtyFlag(bool) override {}
	const xwZone* getZone() const override { return nullptr; }
	const xwServer* getServer() const override { return nullptr; }
};

std::string address(un32 inNumber)
{
	return "10." + std::to_string((inNumber >> 16) & 0xFF) + "." + std::to_string((inNumber >> 8) & 0xFF) + "." +
	       std::to_string(inNumber & 0xFF);
}

void fillZone(qvRecordCollection& ioZone, un32 inRecords)
{
	ioZone.setDefaultTTL("3600");
	ioZone.addRecord(qvResourceRecord(nullptr, 1, "", "", kSOARecord, "ns1\thostmaster\t1\t3600\t600\t86400\t300", "",
	                                  0, true));
	for (un32 i = 1; i < inRecords; ++i)
		ioZone.addRecord(qvResourceRecord(nullptr, i + 1, "host" + std::to_string(i), i % 7 == 0 ? "600" : "",
		                                  kARecord, address(i), i % 11 == 0 ? "rack " + std::to_string(i % 40) : "", 0,
		                                  true));
}

// The edits as the zone window makes them: the collection changed, the stack told.
void recordEdits(qvRecordCollection& ioZone, xwZoneUndoStack& ioStack, un32 inEdits)
{
	std::mt19937 theRandom(7);
	for (un32 i = 0; i < inEdits; ++i)
	{
		const un32 theRow = 1 + theRandom() % (ioZone.size() - 1);
		qvResourceRecord* theRecord = ioZone.getNthRecord(theRow);
		switch (i % 4)
		{
		case 0:
		{
			const qvResourceRecord theBefore = *theRecord;
			theRecord->setData(address(0x800000 + i));
			ioStack.addModifyAction(theRow, theBefore, theRecord);
			break;
		}
		case 1:
		{
			const qvResourceRecord theBefore = *theRecord;
			theRecord->setName("renamed" + std::to_string(i));
			ioStack.addModifyAction(theRow, theBefore, theRecord);
			break;
		}
		case 2:
		{
			// Deleted, and typed in again as it was.
			qvResourceRecord theAgain(nullptr, theRecord->name(), theRecord->ttl(), theRecord->type(),
			                          theRecord->data(), theRecord->comment(), 0, true);
			ioStack.startOperation();
			ioStack.addDeleteAction(theRow, theRecord, action_delete);
			ioZone.deleteRecord(theRecord);
			ioStack.endOperation();
			qvResourceRecord* theNew = ioZone.addRecord(theAgain, static_cast<int>(theRow));
			ioStack.addCreateAction(theRow, theNew, action_paste);
			break;
		}
		default:
		{
			qvResourceRecord* theNew = ioZone.addRecord(
			    qvResourceRecord(nullptr, "new" + std::to_string(i), "", kARecord, address(0x400000 + i), "", 0, true),
			    static_cast<int>(theRow));
			ioStack.addCreateAction(theRow, theNew, action_create);
			break;
		}
		}
	}
}
} // namespace

int main(int argc, char** argv)
{
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	un32 theRecords = kDefaultRecords;
	un32 theEdits = kDefaultEdits;
	for (int i = 1; i + 1 < argc; i += 2)
	{
		if (std::strcmp(argv[i], "-n") == 0)
			theRecords = static_cast<un32>(std::strtoul(argv[i + 1], nullptr, 10));
		else if (std::strcmp(argv[i], "-e") == 0)
			theEdits = static_cast<un32>(std::strtoul(argv[i + 1], nullptr, 10));
	}
	if (theRecords < 2)
		theRecords = 2;

	qvRecordCollection theZone("bench.example.");
	qvRecordCollection theStatements("bench.example.");
	fillZone(theZone, theRecords);
	BenchWindow theWindow;
	xwZoneUndoStack theStack(&theWindow, &theZone, &theStatements);
	theStack.startNewSession();
	recordEdits(theZone, theStack, theEdits);

	const double theCopy = bestOf([] {}, [&] {
		const qvRecordCollection theCopyOfZone(theZone);
		if (theCopyOfZone.size() != theZone.size())
			std::abort();
	});

	qvRecordChangeList theList;
	const double theGenerate = bestOf([&] { theList.clear(); }, [&] { theStack.generateChangeList(theList, true); });

	qvRecordChangeList theSorted;
	const double theSort = bestOf([&] { theSorted = theList; }, [&] { theSorted.sort(); });

	qvDynamicNetWriter theWriter(1 << 20);
	const double theWrite = bestOf([&] { theWriter.clear(); }, [&] { theWriter << theList; });
	qvRecordChangeList theRead;
	const double theReadTime = bestOf([&] { theRead.clear(); }, [&] {
		qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
		theReader >> theRead;
	});
	if (theRead.size() != theList.size())
		std::abort();

	// The fold against the sort of the same entries, unfolded and shuffled.
	qvRecordChangeList theUnfolded;
	theStack.generateChangeList(theUnfolded, false);
	std::vector<qvRecordChangeList::entry> theShuffled(theUnfolded.begin(), theUnfolded.end());
	std::shuffle(theShuffled.begin(), theShuffled.end(), std::mt19937(11));
	std::vector<qvRecordChangeList::entry> theFoldInput;
	const double theFold = bestOf([&] { theFoldInput = theShuffled; },
	                              [&] { qvRecordChangeList::dropOpposingEntries(theFoldInput); });
	qvRecordChangeList theSortInput;
	const double theSameSort = bestOf(
	    [&] {
		    theSortInput.clear();
		    for (const auto& theEntry : theShuffled)
			    theSortInput.addEntry(theEntry);
	    },
	    [&] { theSortInput.sort(); });

	std::printf("records %u, edits %u, entries %u (unfolded %u, folded to %zu)\n", theZone.size(), theEdits,
	            theList.size(), theUnfolded.size(), theFoldInput.size());
	std::printf("copy %.4f s, change list %.4f s, sort %.4f s, write %.4f s (%u bytes), read %.4f s\n", theCopy,
	            theGenerate, theSort, theWrite, theWriter.count(), theReadTime);
	std::printf("fold %.4f s, sort of the same entries %.4f s\n", theFold, theSameSort);
	const double theWhole = theGenerate + theSort + theWrite + theReadTime;
	std::printf("change list, sort, write and read %.4f s; / copy %.2f (aim at most 3), fold / sort %.2f (aim at most "
	            "2)\n",
	            theWhole, theWhole / theCopy, theFold / theSameSort);
	qvbench::reportRatio("change list, sort, write and read / copy", theWhole / theCopy, 3);
	qvbench::reportRatio("change list fold / sort of the same entries", theFold / theSameSort, 2);
	return 0;
}
