// The zone-file reader, the record checks and the writer on a synthetic zone held in memory.
#include <benchmark/benchmark.h>

#include <sstream>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "parser/qvMasterFileParser.h"
#include "qvZoneGenerator.h"

namespace
{
// The final dot makes this an absolute name, so the names writeZone builds by appending it are
// absolute too.
const std::string kOrigin = "bench.example.";

// Generates the text for a record count on first use and keeps it for later calls. The returned
// reference stays valid when other counts are added, because a std::map does not move its
// elements.
const std::string& zoneText(un32 inRecords)
{
	static std::map<un32, std::string> sTexts;
	auto& theText = sTexts[inRecords];
	// Empty means a new entry: writeZone puts out its header records for any count, so a finished
	// text has content.
	if (theText.empty())
	{
		std::ostringstream theStream;
		qvZoneGenerator::writeZone(theStream, kOrigin, inRecords);
		theText = theStream.str();
	}
	return theText;
}

void parse(const std::string& inText, qvRecordCollection& outZone)
{
	std::istringstream theStream(inText);
	qvMasterFileParser theParser(&theStream, "bench.zone", kOrigin, true, false);
	theParser.getAllRecords(outZone, true);
}

void BM_ParseZone(benchmark::State& ioState)
{
	const std::string& theText = zoneText(static_cast<un32>(ioState.range(0)));
	for (auto _ : ioState)
	{
		// A fresh collection per pass keeps records from piling up. Its destruction, like the
		// copying of the text into the stream in parse, falls within the measured time.
		qvRecordCollection theZone(kOrigin);
		parse(theText, theZone);
		benchmark::DoNotOptimize(theZone.size());
	}
	ioState.SetItemsProcessed(ioState.iterations() * ioState.range(0));
	ioState.SetBytesProcessed(static_cast<int64_t>(ioState.iterations() * theText.size()));
}
BENCHMARK(BM_ParseZone)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CheckRecords(benchmark::State& ioState)
{
	// Parsed once ahead of the loop, so that the loop times the checks alone.
	qvRecordCollection theZone(kOrigin);
	parse(zoneText(static_cast<un32>(ioState.range(0))), theZone);
	for (auto _ : ioState)
	{
		un32 theLegal = 0;
		for (un32 i = 0; i < theZone.size(); ++i)
		{
			const qvResourceRecord& theRecord = *theZone.getNthRecord(i);
			theLegal += qvResourceRecordUtils::checkSyntax(theRecord.name(), theRecord.ttl(), theRecord.type(),
			                                               theRecord.data(), false, false);
		}
		benchmark::DoNotOptimize(theLegal);
	}
	ioState.SetItemsProcessed(ioState.iterations() * theZone.size());
}
BENCHMARK(BM_CheckRecords)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteZone(benchmark::State& ioState)
{
	qvRecordCollection theZone(kOrigin);
	parse(zoneText(static_cast<un32>(ioState.range(0))), theZone);
	for (auto _ : ioState)
	{
		// A new stream for each pass, so the output does not grow with the iterations.
		std::ostringstream theStream;
		theZone.write(theStream, true);
		benchmark::DoNotOptimize(theStream.tellp());
	}
	ioState.SetItemsProcessed(ioState.iterations() * theZone.size());
}
BENCHMARK(BM_WriteZone)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AAAACheck(benchmark::State& ioState)
{
	const std::string kAddresses[] = {"2001:db8:1:2::a:b", "::ffff:192.0.2.1", "fe80::1", "1:2:3:4:5:6:7:8"};
	for (auto _ : ioState)
		for (const std::string& theAddress : kAddresses)
			benchmark::DoNotOptimize(qvResourceRecordUtils::isAAAARecordData(theAddress));
	// The 4 is the number of entries in kAddresses and must change with it.
	ioState.SetItemsProcessed(ioState.iterations() * 4);
}
BENCHMARK(BM_AAAACheck);
}
