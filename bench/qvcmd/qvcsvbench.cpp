// The CSV files of exportdata and importdata: 100,000 lines (by default) of ranges and of devices,
// each with two custom-field columns, written into the test's temporary folder. Times the import's
// reading (parse, checks and items, as importdata -c does, no request) of both files beside a plain
// read of the same file split at ',', and the export's writer over an in-memory range list beside
// the same bytes written through one stream; and the reading of a quarter of the lines. Each time is
// the best of five runs. The aims: reading within 3 times the plain read, writing within 3 times the
// plain write, the whole file within 5 times the quarter (the custom columns are found once).
//
//   qvcsvbench [-n <lines>]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/xwIPAMRange.h"
#include "qvFlavour.h"
#include "xwIPDataFile.h"
#include "../support/qvBenchTiming.h"

using qvbench::bestOf;

namespace
{
constexpr un32 kDefaultLines = 100000;

std::vector<vuzCustomField> fields(un32 inObjectType)
{
	std::vector<vuzCustomField> theFields(2);
	theFields[0].fieldId = 5;
	theFields[0].objectType = inObjectType;
	theFields[0].name = "Owner";
	theFields[1].fieldId = 7;
	theFields[1].objectType = inObjectType;
	theFields[1].name = "Site";
	return theFields;
}

std::string rangeFile(un32 inLines)
{
	std::string theText = "network_address,subnet_mask,is_subnet,locked,can_auto_assign,Owner,Site\n";
	for (un32 i = 0; i < inLines; ++i)
		theText += "10." + std::to_string((i >> 8) & 0xFF) + "." + std::to_string(i & 0xFF) + ".0,255.255.255.0,Y,N," +
		           (i % 2 ? "Y" : "N") + ",\"owner " + std::to_string(i) + "\",site" + std::to_string(i % 17) + "\n";
	return theText;
}

std::string deviceFile(un32 inLines)
{
	std::string theText = "address,Owner,Site\n";
	for (un32 i = 0; i < inLines; ++i)
		theText += "10." + std::to_string((i >> 16) & 0xFF) + "." + std::to_string((i >> 8) & 0xFF) + "." +
		           std::to_string(i & 0xFF) + ",\"owner " + std::to_string(i) + "\",site" + std::to_string(i % 17) + "\n";
	return theText;
}

std::vector<xwIPAMRange> rangeList(un32 inCount)
{
	std::vector<xwIPAMRange> theRanges;
	theRanges.reserve(inCount);
	for (un32 i = 0; i < inCount; ++i)
	{
		xwIPAMRange theRange(0);
		theRange.from = qvIPv6(10, static_cast<un8>((i >> 8) & 0xFF), static_cast<un8>(i & 0xFF), 0);
		theRange.to = qvIPv6(10, static_cast<un8>((i >> 8) & 0xFF), static_cast<un8>(i & 0xFF), 255);
		theRange.autoAssign = i % 2 != 0;
		theRange.itsCustomFields = {{5, "owner " + std::to_string(i)}, {7, "site" + std::to_string(i % 17)}};
		theRanges.push_back(std::move(theRange));
	}
	return theRanges;
}

std::string writeTemp(const std::string& inDirectory, const char* inName, const std::string& inText)
{
	const std::string thePath = inDirectory + "/" + inName;
	std::ofstream theFile(thePath, std::ios::binary | std::ios::trunc);
	theFile << inText;
	return thePath;
}

// The plain floor: the file read line by line and split at ','.
size_t plainRead(const std::string& inPath)
{
	std::ifstream theFile(inPath, std::ios::binary);
	std::string theLine;
	std::vector<std::string> theFields;
	size_t theCount = 0;
	while (std::getline(theFile, theLine))
	{
		theFields.clear();
		size_t theStart = 0;
		for (size_t theComma = theLine.find(','); theComma != std::string::npos; theComma = theLine.find(',', theStart))
		{
			theFields.push_back(theLine.substr(theStart, theComma - theStart));
			theStart = theComma + 1;
		}
		theFields.push_back(theLine.substr(theStart));
		theCount += theFields.size();
	}
	return theCount;
}

size_t importRead(const std::string& inPath, bool inRanges, const std::vector<vuzCustomField>& inFields)
{
	std::ifstream theFile(inPath, std::ios::binary);
	std::ostringstream theProblems;
	xwIPDataFile::reader theReader(theFile, ',', inPath, inFields, false, theProblems);
	if (inRanges)
	{
		std::vector<vuzIpamRangeWithCustomFieldValues> theItems;
		if (!theReader.readRanges(theItems) || !theProblems.str().empty())
			std::fprintf(stderr, "qvcsvbench: the range file was refused: %s\n", theProblems.str().c_str());
		return theItems.size();
	}
	std::vector<vuzIpamDeviceWithCustomFieldValues> theItems;
	if (!theReader.readDevices(theItems) || !theProblems.str().empty())
		std::fprintf(stderr, "qvcsvbench: the device file was refused: %s\n", theProblems.str().c_str());
	return theItems.size();
}

bool report(const char* inWhat, double inTime, double inFloor, double inLimit)
{
	const bool theMet = inTime <= inFloor * inLimit;
	qvbench::reportRatio(inWhat, inTime / inFloor, inLimit);
	std::printf("%-34s %8.3f s  floor %8.3f s  ratio %5.2f (aim at most %.0f)  %s\n", inWhat, inTime, inFloor,
	            inTime / inFloor, inLimit, theMet ? "met" : "MISSED");
	return theMet;
}
}

int main(int argc, char** argv)
{
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	un32 theLines = kDefaultLines;
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc)
			theLines = static_cast<un32>(std::strtoul(argv[++i], nullptr, 10));
		else
		{
			std::fprintf(stderr, "usage: qvcsvbench [-n <lines>]\n");
			return 2;
		}
	const char* const theBase = std::getenv("TMPDIR");
	std::string theTemplate = std::string(theBase && *theBase ? theBase : "/tmp") + "/qvcsvbench.XXXXXX";
	if (!::mkdtemp(theTemplate.data()))
	{
		std::fprintf(stderr, "qvcsvbench: no temporary folder\n");
		return 2;
	}
	const std::vector<vuzCustomField> theRangeFields = fields(6);
	const std::vector<vuzCustomField> theDeviceFields = fields(8);
	const std::string theRanges = writeTemp(theTemplate, "ranges.csv", rangeFile(theLines));
	const std::string theQuarter = writeTemp(theTemplate, "quarter.csv", rangeFile(theLines / 4));
	const std::string theDevices = writeTemp(theTemplate, "devices.csv", deviceFile(theLines));
	const std::string theOutput = theTemplate + "/export.csv";

	bool theMet = true;
	const auto none = [] {};
	const double theRangeFloor = bestOf(none, [&] { plainRead(theRanges); });
	const double theRangeRead = bestOf(none, [&] { importRead(theRanges, true, theRangeFields); });
	theMet = report("import reading, ranges", theRangeRead, theRangeFloor, 3) && theMet;
	const double theDeviceFloor = bestOf(none, [&] { plainRead(theDevices); });
	const double theDeviceRead = bestOf(none, [&] { importRead(theDevices, false, theDeviceFields); });
	theMet = report("import reading, devices", theDeviceRead, theDeviceFloor, 3) && theMet;
	const double theQuarterRead = bestOf(none, [&] { importRead(theQuarter, true, theRangeFields); });
	theMet = report("ranges, all lines beside a quarter", theRangeRead, theQuarterRead, 5) && theMet;

	const std::vector<xwIPAMRange> theList = rangeList(theLines);
	std::ostringstream theText;
	xwIPDataFile::writeRanges(theText, theRangeFields, theList);
	std::vector<std::string> theTextLines;
	{
		std::istringstream theSplit(theText.str());
		for (std::string theLine; std::getline(theSplit, theLine);)
			theTextLines.push_back(theLine + "\n");
	}
	// Each write goes into a new file: truncating the last run's file would wait for its write-back.
	const auto removeOutput = [&theOutput] { std::remove(theOutput.c_str()); };
	const double theWriteFloor = bestOf(removeOutput, [&] {
		std::ofstream theFile(theOutput, std::ios::binary | std::ios::trunc);
		for (const std::string& theLine : theTextLines)
			theFile << theLine;
	});
	const double theWrite = bestOf(removeOutput, [&] {
		std::ofstream theFile(theOutput, std::ios::binary | std::ios::trunc);
		xwIPDataFile::writeRanges(theFile, theRangeFields, theList);
	});
	theMet = report("export writing, ranges", theWrite, theWriteFloor, 3) && theMet;

	for (const std::string& thePath : {theRanges, theQuarter, theDevices, theOutput})
		std::remove(thePath.c_str());
	::rmdir(theTemplate.c_str());
	return theMet ? 0 : 1;
}
