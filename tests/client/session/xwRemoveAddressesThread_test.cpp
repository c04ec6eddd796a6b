// Removing addresses against the stand-in: the delete, then the range's device list into the
// caller's receiver and the range itself again in the cache.
#include <mutex>

#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwIPAMRangeListInterface.h"
#include "threads/xwRemoveAddressesThread.h"
#include "xwSessionTest.h"

using namespace sessiontest;

namespace
{
// Device rows arrive on the connection's handler thread; they are read after the thread ended.
class DeviceRows : public xwIPAMRangeListInterface
{
public:
	void addIPAMEntry(const entry& inEntry) override
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		itsIDs.push_back(inEntry.id);
	}
	std::vector<un32> ids()
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		return itsIDs;
	}

private:
	std::mutex itsMutex;
	std::vector<un32> itsIDs;
};

// The position of the first journal line of that request name, or npos.
size_t journalPosition(const std::string& inJournal, const std::string& inName)
{
	return inJournal.find(" name=" + inName + " ");
}
}

TEST_F(SessionTest, RemovingAddressesReloadsTheDeviceListAndTheRange)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("addresses.json"));
	ASSERT_TRUE(theStandin.start());
	const loginRun theRun = logIn(serverText(theStandin), "alice", "alice-pw-7", false);
	ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
	gConfig.setIPAMRanges({});

	DeviceRows theRows;
	bool theResult = false;
	// The thread's answer, read at its end.
	const auto runRemoval = [&theResult](xwRemoveAddressesThread* inThread) {
		ThreadOwner* const theOwner = launch(inThread, 11);
		if (theOwner)
			theOwner->itsOnThreadDone = [&theResult](qvProgressThread* inEnded) {
				theResult = dynamic_cast<xwRemoveAddressesThread*>(inEnded)->getResult();
			};
		return waitForEnd(theOwner);
	};
	const outcome theOutcome = runRemoval(new xwRemoveAddressesThread({901}, 60, &theRows, "not in use"));
	ASSERT_TRUE(theOutcome.itsSuccess) << theOutcome.itsCode << " " << theOutcome.itsText;
	EXPECT_TRUE(theResult);
	EXPECT_EQ(theRows.ids(), (std::vector<un32>{900, 902}));
	// The range as the server has it now is in the cache.
	xwIPAMRange theRange(0);
	ASSERT_TRUE(gConfig.getRangeByID(60, theRange));
	EXPECT_EQ(theRange.rangeId, 60u);

	// The delete first, then the device list, then the range.
	const std::string theJournal = theStandin.journal();
	const size_t theLoad = journalPosition(theJournal, "GetIPAMRanges");
	const size_t theDelete = journalPosition(theJournal, "IPAMDeleteAddresses");
	const size_t theDevices = journalPosition(theJournal, "IPAMGetDeviceList");
	ASSERT_NE(theDelete, std::string::npos) << theJournal;
	ASSERT_NE(theDevices, std::string::npos) << theJournal;
	EXPECT_LT(theDelete, theDevices);
	EXPECT_LT(theDevices, theLoad);

	// An address the server does not hold: the result is false and nothing is reloaded.
	DeviceRows theNone;
	const size_t theDeviceLists = qvclienttest::journalLines(theStandin, "IPAMGetDeviceList").size();
	theResult = true;
	runRemoval(new xwRemoveAddressesThread({901}, 60, &theNone, ""));
	EXPECT_FALSE(theResult);
	EXPECT_TRUE(theNone.ids().empty());
	EXPECT_EQ(qvclienttest::journalLines(theStandin, "IPAMGetDeviceList").size(), theDeviceLists);
	gConfig.setIPAMRanges({});
}
