// qvzonebench <zone file> <origin> [<output file>]: reads the zone into a record collection with the
// record checks on, as the client's import of a zone file does, writes it back with the zone-file
// writer (into the output file when one is given) and prints
//   records=N parse_s=S write_s=S peak_rss_kb=K
// A syntax error prints the reader's text and gives exit code 1.
//
// qvzonebench --compare [<records> [<rounds>]]: generates a zone of that many records (default
// 1,000,000) and reads it in rounds (default 3), each round one read by this program (in a child
// process of its own, so that its peak memory is its own) and one check by kzonecheck of the same
// file when that is installed. Prints every round, then the medians and the ratios:
//   read/kzonecheck time, read/kzonecheck peak memory, write/read time.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "../support/qvBenchTiming.h"
#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"
#include "qvZoneGenerator.h"

namespace
{
// Takes the writer's text and drops it.
class DiscardBuffer : public std::streambuf
{
protected:
	int_type overflow(int_type inChar) override { return traits_type::not_eof(inChar); }
	std::streamsize xsputn(const char*, std::streamsize inCount) override { return inCount; }
};

double secondsSince(std::chrono::steady_clock::time_point inStart)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - inStart).count();
}

int readZone(const char* inFile, const std::string& inOrigin, const char* inOutput)
{
	qvRecordCollection theZone(inOrigin);
	un32 theIllegal = 0;
	const auto theParseStart = std::chrono::steady_clock::now();
	try
	{
		if (!std::ifstream(inFile))
		{
			std::cout << "Unable to open \"" << inFile << "\"." << std::endl;
			return 1;
		}
		qvMasterFileParser theParser(inFile, inOrigin, true, false);
		theParser.getAllRecords(theZone, true);
		for (un32 i = 0; i < theZone.size(); ++i)
		{
			const qvResourceRecord& theRecord = *theZone.getNthRecord(i);
			if (theRecord.isEnabled() && !qvResourceRecordUtils::checkSyntax(theRecord.name(), theRecord.ttl(),
			                                                                 theRecord.type(), theRecord.data(), false,
			                                                                 false))
				++theIllegal;
		}
	}
	catch (const qvException& theError)
	{
		std::cout << theError.what() << std::endl;
		return 1;
	}
	const double theParseSeconds = secondsSince(theParseStart);

	const auto theWriteStart = std::chrono::steady_clock::now();
	if (inOutput)
	{
		std::ofstream theOutput(inOutput, std::ios::binary | std::ios::trunc);
		theZone.write(theOutput, true);
		theOutput.flush();
		if (!theOutput)
		{
			std::cout << "Unable to write \"" << inOutput << "\"." << std::endl;
			return 1;
		}
	}
	else
	{
		DiscardBuffer theBuffer;
		std::ostream theOutput(&theBuffer);
		theZone.write(theOutput, true);
	}
	const double theWriteSeconds = secondsSince(theWriteStart);

	rusage theUsage{};
	getrusage(RUSAGE_SELF, &theUsage);
	if (theIllegal)
		std::cerr << theIllegal << " records fail the record checks\n";
	std::printf("records=%u parse_s=%.3f write_s=%.3f peak_rss_kb=%ld\n", theZone.size(), theParseSeconds,
	            theWriteSeconds, theUsage.ru_maxrss);
	std::fflush(stdout);
	// The collection's memory goes back with the process: its teardown is no part of the figures.
	std::_Exit(0);
}

// ---- The comparison ----

struct RunResult
{
	bool itsOK = false;
	double itsSeconds = 0;
	long itsPeakKB = 0;
	std::string itsOutput;
};

// Runs the program with the arguments in a child process, its standard output kept (or dropped) and
// its standard error dropped; the wall time and the child's own peak resident size.
RunResult runChild(const std::vector<std::string>& inArguments, bool inKeepOutput)
{
	RunResult theResult;
	int thePipe[2];
	if (::pipe(thePipe) != 0)
		return theResult;
	const auto theStart = std::chrono::steady_clock::now();
	const pid_t theChild = ::fork();
	if (theChild < 0)
	{
		::close(thePipe[0]);
		::close(thePipe[1]);
		return theResult;
	}
	if (theChild == 0)
	{
		const int theNull = ::open("/dev/null", O_WRONLY);
		::dup2(inKeepOutput ? thePipe[1] : theNull, 1);
		::dup2(theNull, 2);
		::close(thePipe[0]);
		::close(thePipe[1]);
		std::vector<char*> theArgv;
		for (const std::string& theArgument : inArguments)
			theArgv.push_back(const_cast<char*>(theArgument.c_str()));
		theArgv.push_back(nullptr);
		::execvp(theArgv[0], theArgv.data());
		std::_Exit(127);
	}
	::close(thePipe[1]);
	char theBuffer[4096];
	for (;;)
	{
		const ssize_t theCount = ::read(thePipe[0], theBuffer, sizeof(theBuffer));
		if (theCount <= 0)
			break;
		theResult.itsOutput.append(theBuffer, static_cast<size_t>(theCount));
	}
	::close(thePipe[0]);
	int theStatus = 0;
	rusage theUsage{};
	if (::wait4(theChild, &theStatus, 0, &theUsage) != theChild)
		return theResult;
	theResult.itsSeconds = secondsSince(theStart);
	theResult.itsPeakKB = theUsage.ru_maxrss;
	theResult.itsOK = WIFEXITED(theStatus) && WEXITSTATUS(theStatus) == 0;
	return theResult;
}

double fieldOf(const std::string& inLine, const char* inKey)
{
	const size_t thePos = inLine.find(inKey);
	return thePos == std::string::npos ? -1 : std::atof(inLine.c_str() + thePos + std::strlen(inKey));
}

bool isInstalled(const char* inProgram)
{
	return runChild({"sh", "-c", std::string("command -v ") + inProgram + " >/dev/null"}, false).itsOK;
}

double median(std::vector<double> inValues)
{
	std::sort(inValues.begin(), inValues.end());
	const size_t theMiddle = inValues.size() / 2;
	return inValues.size() % 2 ? inValues[theMiddle] : (inValues[theMiddle - 1] + inValues[theMiddle]) / 2;
}

int compare(un32 inRecords, int inRounds)
{
	const std::string theOrigin = "bench.example.";
	char theTemplate[] = "/tmp/qvzonebench.XXXXXX";
	if (!::mkdtemp(theTemplate))
	{
		std::perror("mkdtemp");
		return 1;
	}
	const std::string theDirectory = theTemplate;
	const std::string theZoneFile = theDirectory + "/bench.zone";
	{
		std::ofstream theFile(theZoneFile, std::ios::binary);
		qvZoneGenerator::writeZone(theFile, theOrigin, inRecords);
		if (!theFile.flush())
		{
			std::fprintf(stderr, "qvzonebench: cannot write %s\n", theZoneFile.c_str());
			return 1;
		}
	}
	const bool theWithPeer = isInstalled("kzonecheck");
	std::printf("zone of %u records, %d rounds; kzonecheck %s\n", inRecords, inRounds,
	            theWithPeer ? "installed" : "not installed (Debian package knot-dnssecutils)");
	std::printf("%-8s %10s %10s %12s %14s %16s\n", "round", "read_s", "write_s", "read_rss_kb", "kzonecheck_s",
	            "kzonecheck_rss_kb");

	std::vector<double> theRead, theWrite, theReadKB, thePeer, thePeerKB;
	int theResult = 0;
	for (int theRound = 1; theRound <= inRounds; ++theRound)
	{
		const RunResult theOurs = runChild({"/proc/self/exe", theZoneFile, theOrigin}, true);
		if (!theOurs.itsOK)
		{
			std::fprintf(stderr, "qvzonebench: the read failed: %s\n", theOurs.itsOutput.c_str());
			theResult = 1;
			break;
		}
		theRead.push_back(fieldOf(theOurs.itsOutput, "parse_s="));
		theWrite.push_back(fieldOf(theOurs.itsOutput, "write_s="));
		theReadKB.push_back(fieldOf(theOurs.itsOutput, "peak_rss_kb="));
		RunResult thePeerRun;
		if (theWithPeer)
		{
			thePeerRun = runChild({"kzonecheck", "-o", theOrigin, theZoneFile}, false);
			if (!thePeerRun.itsOK)
			{
				std::fprintf(stderr, "qvzonebench: kzonecheck failed on the zone\n");
				theResult = 1;
				break;
			}
			thePeer.push_back(thePeerRun.itsSeconds);
			thePeerKB.push_back(static_cast<double>(thePeerRun.itsPeakKB));
		}
		std::printf("%-8d %10.3f %10.3f %12.0f %14.3f %16ld\n", theRound, theRead.back(), theWrite.back(),
		            theReadKB.back(), thePeerRun.itsSeconds, thePeerRun.itsPeakKB);
	}
	if (theResult == 0)
	{
		const double theReadS = median(theRead), theWriteS = median(theWrite), theReadK = median(theReadKB);
		std::printf("%-8s %10.3f %10.3f %12.0f", "median", theReadS, theWriteS, theReadK);
		if (theWithPeer)
		{
			const double thePeerS = median(thePeer), thePeerK = median(thePeerKB);
			std::printf(" %14.3f %16.0f\n", thePeerS, thePeerK);
			std::printf("read time / kzonecheck time:     %.2f (target at most 0.50)\n", theReadS / thePeerS);
			std::printf("read memory / kzonecheck memory: %.2f (target at most 0.80)\n", theReadK / thePeerK);
			qvbench::reportRatio("zone read time / kzonecheck time", theReadS / thePeerS, 0.5);
			qvbench::reportRatio("zone read memory / kzonecheck memory", theReadK / thePeerK, 0.8);
		}
		else
			std::printf("\n");
		std::printf("write time / read time:          %.2f (target at most 0.50)\n", theWriteS / theReadS);
		qvbench::reportRatio("zone write time / read time", theWriteS / theReadS, 0.5);
	}
	::unlink(theZoneFile.c_str());
	::rmdir(theDirectory.c_str());
	return theResult;
}
}

int main(int argc, char** argv)
{
	if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
	{
		const un32 theRecords = argc > 2 ? static_cast<un32>(std::strtoul(argv[2], nullptr, 10)) : 1000000;
		const int theRounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
		return compare(theRecords, theRounds);
	}
	if (argc < 3)
	{
		std::cerr << "usage: qvzonebench <zone file> <origin> [<output file>]\n"
		          << "       qvzonebench --compare [<records> [<rounds>]]\n";
		return 2;
	}
	return readZone(argv[1], argv[2], argc > 3 ? argv[3] : nullptr);
}
