// The IP range window fed through addIPAMEntry as the device-list reply feeds it, each case timed
// beside its baseline in the same run (best of five runs each):
//   - a /16 whose 65,536 addresses all carry data, in address order, beside a plain loop that
//     builds the same row texts into a std::vector<std::string> (aim: at most 2 times);
//   - the same entries shuffled, beside the ordered case plus one std::sort of the entries by
//     address (aim: at most 3 times);
//   - 4,095 addresses: the free rows, then a full reply, beside the vector fill of the same texts
//     (the free rows' and then the reply's in their place; aim: at most 2 times);
//   - the peak memory of a /16 and of a /8 container holding the same 655 used addresses, each in
//     a child process of its own (aim: within 1.5 times of each other).
//
//   qviprangebench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwIPAMRangeListWindowSkinBase.h"
#include "qvFlavour.h"
#include "util/qvDate.h"
#include "../support/qvBenchTiming.h"

using qvbench::bestOf;

namespace
{
typedef xwIPAMRangeListInterface::entry entry;

class BenchSkin : public xwIPAMRangeListWindowSkinBase
{
public:
	explicit BenchSkin(const xwIPAMRange& inRange) { setGuts(new xwIPAMRangeListWindow(this, inRange)); }
	xwIPAMRangeListWindow* window() const { return static_cast<xwIPAMRangeListWindow*>(getGuts()); }
};

xwIPAMRange makeRange(un32 inID, const char* inFrom, const char* inTo, un32 inKind)
{
	xwIPAMRange theRange(inKind);
	theRange.rangeId = inID;
	theRange.rangeType = inKind;
	theRange.setFromTo(qvIPv6(inFrom), qvIPv6(inTo));
	return theRange;
}

xwIPAMRangeAccessBits allBits()
{
	xwIPAMRangeAccessBits theBits;
	theBits.flag1 = theBits.flag2 = theBits.editAddressData = theBits.editDNSData = theBits.ping = true;
	return theBits;
}

// The entries of a reply: the count addresses from the first, each with a name and a device.
std::vector<entry> makeEntries(const char* inFirst, un32 inCount, un32 inStep = 1)
{
	std::vector<entry> theEntries(inCount);
	qvIPv6 theAddress(inFirst);
	for (un32 i = 0; i < inCount; ++i)
	{
		entry& theEntry = theEntries[i];
		theEntry.addr = theAddress;
		theEntry.id = 1000 + i;
		theEntry.inUse = true;
		theEntry.dnsNames.push_back("host" + std::to_string(i) + ".example.com.");
		theEntry.typeText = "Server";
		theEntry.deviceName = "device" + std::to_string(i % 97);
		theEntry.ptrStatus = 1 + i % 2;
		theAddress.increment(inStep);
	}
	return theEntries;
}

// A window set up as after its range data: the blocks and rights, the columns and free rows.
BenchSkin* openWindow(const xwIPAMRange& inRange)
{
	BenchSkin* const theSkin = new BenchSkin(inRange);
	theSkin->window()->setRangeInfo(false, false, {xwAddrBlock{inRange.from, inRange.to}}, allBits(), false);
	return theSkin;
}

void feed(xwIPAMRangeListWindow* inWindow, const std::vector<entry>& inEntries)
{
	for (const entry& theEntry : inEntries)
		inWindow->addIPAMEntry(theEntry);
}

// The highest resident memory of this process so far, in kB.
long peakKB()
{
	std::ifstream theStatus("/proc/self/status");
	std::string theLine;
	while (std::getline(theStatus, theLine))
		if (theLine.rfind("VmHWM:", 0) == 0)
			return std::atol(theLine.c_str() + 6);
	return 0;
}

// The peak memory of a child that opens the range and feeds it the entries, in kB; -1 on failure.
long peakOfChild(const xwIPAMRange& inRange, const std::vector<entry>& inEntries)
{
	int thePipe[2];
	if (::pipe(thePipe) != 0)
		return -1;
	const pid_t theChild = ::fork();
	if (theChild == 0)
	{
		::close(thePipe[0]);
		const long theBefore = peakKB();
		BenchSkin* const theSkin = openWindow(inRange);
		feed(theSkin->window(), inEntries);
		const long thePeak = peakKB() - theBefore;
		const ssize_t theWritten = ::write(thePipe[1], &thePeak, sizeof(thePeak));
		::_exit(theWritten == sizeof(thePeak) ? 0 : 1);
	}
	::close(thePipe[1]);
	long thePeak = -1;
	if (theChild < 0 || ::read(thePipe[0], &thePeak, sizeof(thePeak)) != sizeof(thePeak))
		thePeak = -1;
	::close(thePipe[0]);
	if (theChild > 0)
		::waitpid(theChild, nullptr, 0);
	return thePeak;
}
}

int main()
{
	qvSetLibraryFlavour(qvLibraryFlavour::client);

	// Memory first, while this process is small: the children start from its image.
	const std::vector<entry> theUsed = makeEntries("10.0.0.1", 655, 97);
	const long theSixteen = peakOfChild(makeRange(1, "10.0.0.0", "10.0.255.255", 2), theUsed);
	const long theEight = peakOfChild(makeRange(2, "10.0.0.0", "10.255.255.255", 2), theUsed);

	const xwIPAMRange theRange = makeRange(3, "10.1.0.0", "10.1.255.255", 0);
	const std::vector<entry> theOrdered = makeEntries("10.1.0.0", 65536);
	std::vector<entry> theShuffled = theOrdered;
	std::shuffle(theShuffled.begin(), theShuffled.end(), std::mt19937(11));
	qvDate theToday;
	theToday.getCurrentDate(true);

	BenchSkin* theSkin = nullptr;
	auto theFresh = [&](const xwIPAMRange& inRange) {
		return [&theSkin, inRange] {
			delete theSkin;
			theSkin = openWindow(inRange);
		};
	};

	std::vector<std::string> theTexts;
	const double theTextLoop = bestOf(
	    [&] {
		    theTexts.clear();
		    theFresh(theRange)();
	    },
	    [&] {
		    theTexts.reserve(theOrdered.size());
		    for (const entry& theEntry : theOrdered)
			    theTexts.push_back(theSkin->window()->entryText(theEntry, theToday));
	    });
	const double theAscending = bestOf(theFresh(theRange), [&] { feed(theSkin->window(), theOrdered); });
	const size_t theRows = theSkin->window()->getTree().getRootNodes().size();
	const double theShuffledTime = bestOf(theFresh(theRange), [&] { feed(theSkin->window(), theShuffled); });
	std::vector<entry> theSorted;
	const double theSort = bestOf([&] { theSorted = theShuffled; }, [&] {
		std::sort(theSorted.begin(), theSorted.end(),
		          [](const entry& inA, const entry& inB) { return inA.addr < inB.addr; });
	});

	const xwIPAMRange theSmall = makeRange(4, "10.2.0.0", "10.2.15.254", 0);
	const std::vector<entry> theSmallEntries = makeEntries("10.2.0.0", 4095);
	const double theSmallLoop = bestOf(
	    [&] {
		    theTexts.clear();
		    theFresh(theSmall)();
	    },
	    [&] {
		    // The free rows' texts, then those of the reply in their place.
		    theTexts.reserve(theSmallEntries.size());
		    entry theFree;
		    theFree.typeText = "Free";
		    for (const entry& theEntry : theSmallEntries)
		    {
			    theFree.addr = theEntry.addr;
			    theTexts.push_back(theSkin->window()->entryText(theFree, theToday));
		    }
		    for (size_t i = 0; i < theSmallEntries.size(); ++i)
			    theTexts[i] = theSkin->window()->entryText(theSmallEntries[i], theToday);
	    });
	const double theSmallWindow = bestOf([&] { delete theSkin; theSkin = nullptr; }, [&] {
		theSkin = openWindow(theSmall);
		feed(theSkin->window(), theSmallEntries);
	});
	const size_t theSmallRows = theSkin->window()->getTree().getRootNodes().size();
	delete theSkin;

	std::printf("/16 with data: %zu rows; texts alone %.4f s, ascending %.4f s, shuffled %.4f s, sort %.4f s\n",
	            theRows, theTextLoop, theAscending, theShuffledTime, theSort);
	std::printf("ascending / texts %.2f (aim at most 2), shuffled / (ascending + sort) %.2f (aim at most 3)\n",
	            theAscending / theTextLoop, theShuffledTime / (theAscending + theSort));
	qvbench::reportRatio("IP range window /16 ascending / texts", theAscending / theTextLoop, 2);
	qvbench::reportRatio("IP range window /16 shuffled / (ascending + sort)", theShuffledTime / (theAscending + theSort),
	                     3);
	qvbench::reportRatio("IP range window 4,095 free rows / texts", theSmallWindow / theSmallLoop, 2);
	std::printf("4,095 addresses: %zu rows; texts alone %.4f s, free rows and a full reply %.4f s; ratio %.2f (aim at "
	            "most 2)\n",
	            theSmallRows, theSmallLoop, theSmallWindow, theSmallWindow / theSmallLoop);
	std::printf("peak memory of 655 used addresses: /16 container %ld kB, /8 container %ld kB; ratio %.2f (aim at most "
	            "1.5)\n",
	            theSixteen, theEight,
	            theSixteen > 0 && theEight > 0 ? double(std::max(theSixteen, theEight)) / std::min(theSixteen, theEight)
	                                           : 0.0);
	return 0;
}
