// qvzonebench <zone file> <origin> [<output file>]: reads the zone into a record collection with the
// record checks on, as the client's import of a zone file does, writes it back with the zone-file
// writer (into the output file when one is given) and prints
//   records=N parse_s=S write_s=S peak_rss_kb=K
// A syntax error prints the reader's text and gives exit code 1.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <streambuf>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"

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
}

int main(int argc, char** argv)
{
	if (argc < 3)
	{
		std::cerr << "usage: qvzonebench <zone file> <origin> [<output file>]\n";
		return 2;
	}
	const std::string theOrigin = argv[2];
	qvRecordCollection theZone(theOrigin);
	un32 theIllegal = 0;
	const auto theParseStart = std::chrono::steady_clock::now();
	try
	{
		if (!std::ifstream(argv[1]))
		{
			std::cout << "Unable to open \"" << argv[1] << "\"." << std::endl;
			return 1;
		}
		qvMasterFileParser theParser(argv[1], theOrigin, true, false);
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
	if (argc > 3)
	{
		std::ofstream theOutput(argv[3], std::ios::binary | std::ios::trunc);
		theZone.write(theOutput, true);
		theOutput.flush();
		if (!theOutput)
		{
			std::cout << "Unable to write \"" << argv[3] << "\"." << std::endl;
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
	return 0;
}
