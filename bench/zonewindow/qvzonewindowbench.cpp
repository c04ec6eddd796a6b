// Times the zone window over a synthetic zone of 200,000 records (A, AAAA, MX, CNAME, TXT, SRV)
// handed to it as though the open-zone thread had just filled it: the load's completion (SOA
// clean-up and row tables), sorting by name, type and data, one filter word, the check of every
// record, one insert with its refresh, the change list after 1,000 edits, and the export into a
// memory stream. Beside them, in the same run, two baselines: a std::sort of the row numbers by
// case-folded owner name, and a scan that calls qvResourceRecordUtils::checkSyntax on every
// record (the check and this scan the best of five runs each). Prints each time and the ratios
// to their baseline (targets: sorts at most 3, the check at most 3).
//
//   qvzonewindowbench [-n <records>]
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "../support/qvBenchTiming.h"
#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwConsoleWindowSkinBase.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwProgressWindowSkinBase.h"
#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "threads/qvThread.h"

namespace
{
using Clock = std::chrono::steady_clock;
// Divides evenly by neither 6 nor 7919, the two numbers fillZone works with, so the last round of
// types is incomplete but each host number comes up at most once.
constexpr un32 kDefaultRecords = 200000;
constexpr un32 kEdits = 1000;

// Uses the steady clock, so a change of the system time during a run cannot bend a result.
double secondsSince(Clock::time_point inStart)
{
	return std::chrono::duration<double>(Clock::now() - inStart).count();
}

// ---- A front end without a screen

class BenchConsoleSkin : public xwConsoleWindowSkinBase
{
public:
	void appendText(const std::string&) override {}
	void appendText(const std::vector<std::string>&) override {}
	void clearText() override {}
};

// Ignores thread registration and progress, so no drawing enters the measured times.
class BenchProgressSkin : public xwProgressWindowSkinBase
{
public:
	void registerThread(qvProgressThread*) override {}
	void unregisterThread(qvProgressThread*) override {}
	void updateThreadProgress(qvProgressThread*) override {}
};

// Needs only its controller: the constructor hands a new xwManagerWindow to the base class.
class BenchManagerSkin : public xwWindowSkinBase
{
public:
	BenchManagerSkin() { setGuts(new xwManagerWindow(this)); }
};

// Answers the application controller's requests for windows with the silent skins above. The empty
// preference and layout methods keep a run from reading or writing anything of the user's.
class BenchApplicationSkin : public xwApplicationSkinBase
{
public:
	BenchApplicationSkin()
	{
		xwApplication* const theApp = new xwApplication(this);
		setGuts(theApp);
		theApp->setConsoleDisplay(false);
	}
	void readLocalPrefs(qvProperties&) override {}
	void writeLocalPrefs(const qvProperties&) override {}
	void restoreWindowPosAndState() override {}
	void rememberWindowPosAndState() override {}
	void revertToStandardLayout() override {}
	qvController* createProgressWindow() override { return (new BenchProgressSkin())->getGuts(); }
	xwConsoleWindowSkinBase* createConsoleWindowSkin() override { return new BenchConsoleSkin(); }
	qvControllerSkin* createManagerWindowSkin() override { return new BenchManagerSkin(); }
};

// Pairs a real xwZoneWindow with a skin that adds nothing, so the controller's own work is what
// gets timed.
class BenchZoneSkin : public xwZoneWindowSkinBase
{
public:
	BenchZoneSkin() { setGuts(new xwZoneWindow(this)); }
};

// ---- The zone

void fillZone(qvRecordCollection& outRecords, un32 inCount)
{
	// Starts from an empty collection, so the count depends on inCount alone. The loop below adds
	// inCount - 1 records and the SOA makes up the last one; writing its test as n + 1 < inCount
	// keeps an unsigned count of 0 from wrapping.
	outRecords.clear();
	// Data with several fields (SOA, MX, SRV) is one string joined by the library's own separator.
	const char kSep = qvResourceRecord::getDataFieldSeperator();
	// The SOA is not first: the load's clean-up moves it.
	for (un32 n = 0; n + 1 < inCount; ++n)
	{
		// Adds the SOA ahead of the fourth ordinary record, at index 3. A count below 5 never
		// reaches n == 3, so such a zone has no SOA.
		if (n == 3)
			outRecords.addRecord(qvResourceRecord(&outRecords, "", "3600", kSOARecord,
			                                      std::string("ns1") + kSep + "hostmaster" + kSep + "2024010101" +
			                                          kSep + "" + kSep + "600" + kSep + "86400" + kSep + "300",
			                                      "", 0, true));
		// Multiplying by 7919 scatters the owner names, so the sorts do not start from ordered
		// input: with 200,000 records, n = 1 gives Host7919 and n = 26 gives 205,894 % 200,000,
		// that is Host5894.
		const std::string theHost = "Host" + std::to_string((n * 7919u) % inCount);
		switch (n % 6)
		{
		// The low 24 bits of n become the last three octets: n = 70,000 gives 10.1.17.112.
		// Addresses repeat only after 16,777,216 values of n.
		case 0:
			outRecords.addRecord(qvResourceRecord(&outRecords, theHost, "300", kARecord,
			                                      "10." + std::to_string((n >> 16) & 255) + "." +
			                                          std::to_string((n >> 8) & 255) + "." + std::to_string(n & 255),
			                                      "", 0, true));
			break;
		// The remainder stays below 9999, so its decimal digits fit one group of an IPv6 address:
		// n = 20,005 gives 2001:db8::7.
		case 1:
			outRecords.addRecord(qvResourceRecord(&outRecords, theHost, "300", kAAAARecord,
			                                      "2001:db8::" + std::to_string(n % 9999), "", 0, true));
			break;
		// Preferences and hosts cycle with different periods, so the data varies: n = 104 gives
		// preference 4 and mail7.
		case 2:
			outRecords.addRecord(qvResourceRecord(&outRecords, theHost, "", kMXRecord,
			                                      std::to_string(n % 50) + kSep + "mail" + std::to_string(n % 97), "",
			                                      0, true));
			break;
		// The alias takes its number straight from n, so no two CNAME records share an owner; the
		// scattered host name serves as the target instead.
		case 3:
			outRecords.addRecord(qvResourceRecord(&outRecords, "alias" + std::to_string(n), "", kCNAMERecord, theHost,
			                                      "", 0, true));
			break;
		case 4:
			outRecords.addRecord(qvResourceRecord(&outRecords, theHost, "", kTXTRecord,
			                                      "\"text " + std::to_string(n) + "\"", "a comment", 0, true));
			break;
		default:
			// The first field is wrapped in std::string because adding a char to a bare literal
			// would move a pointer instead of joining text.
			outRecords.addRecord(qvResourceRecord(&outRecords, "_sip._tcp" + std::to_string(n), "600", kSRVRecord,
			                                      std::string("0") + kSep + "5" + kSep + "5060" + kSep + "sip" +
			                                          std::to_string(n % 13),
			                                      "", 0, true));
			break;
		}
	}
}

// One printed line. A baseline of 0 marks a time without a target; otherwise itsTarget is the
// highest ratio to the baseline that still passes.
struct timing
{
	const char* itsWhat;
	double itsSeconds;
	double itsBaseline;
	double itsTarget;
};
}

int main(int argc, char** argv)
{
	un32 theCount = kDefaultRecords;
	// Stops one short of the last argument, so argv[i + 1] exists; a closing -n without a value
	// leaves the default in place.
	for (int i = 1; i + 1 < argc; ++i)
		if (std::strcmp(argv[i], "-n") == 0)
			theCount = static_cast<un32>(std::strtoul(argv[i + 1], nullptr, 10));

	qvThread::Init();
	BenchApplicationSkin* const theAppSkin = new BenchApplicationSkin();
	// The application's final set-up runs here and makes the progress and manager windows, so the
	// skin's factory methods must be ready by now.
	theAppSkin->getGuts()->setOwner(nullptr);
	xwServer* const theServer =
	    new xwServer(1, "ns1.bench.example.", "", qvIPv6(10, 0, 0, 1), qvIPv6(), qvPlatform(0), serverState_ok, "",
	                 53, voskNameServerType_bind, voskNameServerSubType_bind9, "", "", "", true, true, true, true, true,
	                 true, true, true, true, true);
	gConfig.addServer(theServer);
	xwZone* const theZone = gConfig.addZone(theServer->getOrCreateView("", 10), "bench.example.", 30, zt_master, true,
	                                        voskZoneCategory_static, false, zxZoneReplication_none, "", false, "", "",
	                                        "", "", true);
	gConfig.itsSystemSettings.set("checkUnderscoresInHostsNames", "0");

	BenchZoneSkin* const theSkin = new BenchZoneSkin();
	xwZoneWindow* const theWindow = theSkin->getZoneWindow();
	theWindow->setOwner(gApp);
	// Bound as the open does it, and filled as the open-zone thread leaves the collection.
	theWindow->itsZone = theZone;
	// Window and zone point at each other from here on; both links are undone at the end of main.
	theZone->setZoneWindow(theWindow);
	theWindow->itsRecords.setDomainName(theZone->getBaseName(), false);
	fillZone(theWindow->itsRecords, theCount);
	// Counted before the load's clean-up and used as the row limit afterwards, so the clean-up
	// must leave the number of records unchanged.
	const un32 theRecords = theWindow->itsRecords.countRecords();

	std::vector<timing> theTimings;
	Clock::time_point theStart = Clock::now();
	theWindow->zoneHasBeenLoaded(true, true, true, true, true, true, true);
	theTimings.push_back({"zoneHasBeenLoaded", secondsSince(theStart), 0, 0});

	// Baseline sort: the row numbers by case-folded owner name.
	std::vector<un32> theRows(theRecords - 1);
	// Numbers the rows from 1 to theRecords - 1, leaving out row 0, and does so before the clock
	// starts.
	std::iota(theRows.begin(), theRows.end(), 1u);
	const qvRecordCollection& theCollection = theWindow->itsRecords;
	theStart = Clock::now();
	// Only row numbers move, not records. The comparison must be strictly less than 0: std::sort
	// requires that equal names compare false both ways.
	std::sort(theRows.begin(), theRows.end(), [&](un32 inA, un32 inB) {
		return ::strcasecmp(theCollection.getNthRecord(inA)->name().c_str(),
		                    theCollection.getNthRecord(inB)->name().c_str()) < 0;
	});
	const double theBaselineSort = secondsSince(theStart);
	theTimings.push_back({"baseline std::sort by owner", theBaselineSort, 0, 0});

	// All three columns are held against the same owner-name sort. With a baseline of 0.050 s, a
	// sort of 0.120 s has the ratio 2.4 and meets the target of 3.
	for (const auto& [theColumn, theName] : {std::pair<un32, const char*>{1, "sort by name"},
	                                         std::pair<un32, const char*>{3, "sort by type"},
	                                         std::pair<un32, const char*>{4, "sort by data"}})
	{
		theWindow->setSortOptions(theColumn, false);
		theStart = Clock::now();
		theWindow->sortRecords();
		theTimings.push_back({theName, secondsSince(theStart), theBaselineSort, 3});
	}
	// Leaves the data order again, outside any timing, before the filter is measured.
	theWindow->setSortOptions(0, false);
	theWindow->sortRecords();

	theWindow->setFilterInfo("host1");
	theStart = Clock::now();
	theWindow->filterRecords();
	theTimings.push_back({"filter one word", secondsSince(theStart), 0, 0});
	// Taken while the filter is still set; the next two lines clear it and rebuild the rows for
	// the later steps.
	const size_t theVisible = theWindow->itsVisibleRows.size();
	theWindow->setFilterInfo("");
	theWindow->filterRecords();

	// The check and its baseline are short: each is the best of a few runs.
	un32 theFailures = 0;
	// The count is reset by the first function, so the printed failures are those of one scan and
	// not the sum over the runs.
	const double theBaselineCheck = qvbench::bestOf([&] { theFailures = 0; },
	                                                [&] {
		                                                for (un32 n = 0; n < theRecords; ++n)
		                                                {
			                                                const qvResourceRecord* const theRecord =
			                                                    theCollection.getNthRecord(n);
			                                                if (!qvResourceRecordUtils::checkSyntax(
			                                                        theRecord->name(), theRecord->ttl(), theRecord->type(),
			                                                        theRecord->data(), false, false))
				                                                ++theFailures;
		                                                }
	                                                });
	theTimings.push_back({"baseline checkSyntax scan", theBaselineCheck, 0, 0});

	// Covers the same records as the scan, so the ratio shows what the window's bookkeeping adds
	// to the bare syntax check.
	const double theCheck = qvbench::bestOf([] {}, [&] { theWindow->syntaxCheckAllRecords(false); });
	theTimings.push_back({"syntaxCheckAllRecords", theCheck, theBaselineCheck, 3});
	// Read before the insert and the edits, so that it describes the same records as theFailures,
	// printed beside it.
	const size_t theErrors = theWindow->itsErrors.size();

	theStart = Clock::now();
	// Inserts in the middle, at row 100,000 by default, so about half the rows lie behind the new
	// record.
	theWindow->doInsertRecord(theRecords / 2, "inserted", "300", kARecord, "192.0.2.1", "", 0, true, true, true,
	                          action_create);
	theWindow->refreshSortingAndFiltering(false);
	theTimings.push_back({"insert and refresh", secondsSince(theStart), 0, 0});

	// Steps of 97 spread the edits without touching row 0. By default they hit 1,000 different
	// rows: 1, 98, 195 and so on up to 96,904. The edits themselves are not timed.
	for (un32 n = 0; n < kEdits; ++n)
		theWindow->doSetRecordComment(1 + (n * 97) % (theRecords - 1), "edited " + std::to_string(n));
	qvRecordChangeList theList;
	theStart = Clock::now();
	theWindow->generateChangeList(theList);
	theTimings.push_back({"generateChangeList (1,000 edits)", secondsSince(theStart), 0, 0});

	std::ostringstream theExport;
	theStart = Clock::now();
	// A failed export is only marked in the summary line; the exit code does not depend on it.
	const bool theExported = theWindow->doExport(theExport, true, false);
	theTimings.push_back({"doExport to memory", secondsSince(theStart), 0, 0});

	std::printf("records %u, visible with the filter %zu, records with errors %zu (scan failures %u), change list "
	            "%u entries, export %zu bytes%s\n",
	            theRecords, theVisible, theErrors, theFailures, theList.size(), theExport.str().size(),
	            theExported ? "" : " (failed)");
	bool theMet = true;
	for (const timing& theTiming : theTimings)
	{
		// Also keeps the division below from running on a baseline measured as 0; such an entry is
		// printed as a plain time.
		if (theTiming.itsBaseline > 0)
		{
			const double theRatio = theTiming.itsSeconds / theTiming.itsBaseline;
			// Called before the result is combined with theMet: inside that && expression, the
			// first miss would suppress the reports of all later ratios.
			const bool theOK = qvbench::reportRatio((std::string("zone window ") + theTiming.itsWhat).c_str(), theRatio,
			                                        theTiming.itsTarget);
			theMet = theMet && theOK;
			std::printf("%-34s %9.4f s  ratio %5.2f (target %.0f) %s\n", theTiming.itsWhat, theTiming.itsSeconds,
			            theRatio, theTiming.itsTarget, theOK ? "met" : "MISSED");
		}
		else
			std::printf("%-34s %9.4f s\n", theTiming.itsWhat, theTiming.itsSeconds);
	}

	// Unties zone and window from both sides, so neither keeps a pointer to the other when the
	// program ends.
	theZone->setZoneWindow(nullptr);
	theWindow->itsZone = nullptr;
	// One missed target is enough for exit code 1, so a script can act on the result.
	return theMet ? 0 : 1;
}
