/*
 * Writes zone-file text in one pass: a fixed header of four records, then one group per host
 * number until the requested count is reached. Three pseudo-random numbers per host choose the
 * kind of group and vary its data, while names and addresses come from the host number. Lines that
 * begin with a tab take the owner of the line before, so their order matters.
 */
#include "qvZoneGenerator.h"

namespace
{
// A small linear congruential generator: the zone must not depend on the library's random numbers.
class Numbers
{
public:
	explicit Numbers(un32 inSeed) : itsState(inSeed * 2654435761u + 1) {}
	un32 next(un32 inLimit)
	{
		// The arithmetic wraps modulo 2^64. The low bits of such a generator repeat quickly, so
		// the result comes from the top 31; inLimit must not be zero.
		itsState = itsState * 6364136223846793005ULL + 1442695040888963407ULL;
		return static_cast<un32>((itsState >> 33) % inLimit);
	}

private:
	un64 itsState;
};
}

void qvZoneGenerator::writeZone(std::ostream& ioStream, const std::string& inOrigin, un32 inRecords, un32 inSeed)
{
	Numbers theNumbers(inSeed);
	ioStream << "; Synthetic zone for the benchmarks\n"
	         << "$TTL 3600\n"
	         << "@\tIN\tSOA\tns1." << inOrigin << " hostmaster." << inOrigin << " (\n"
	         << "\t\t2024010101\t; serial\n\t\t3h\t\t; refresh\n\t\t1h\t\t; retry\n\t\t1w\t\t; expire\n"
	         << "\t\t300 )\t\t; minimum\n"
	         << "\tIN\tNS\tns1\n\tIN\tNS\tns2.example.net.\n"
	         << "ns1\tIN\tA\t192.0.2.53\n";
	// SOA, two NS and one A are already out. Groups are written whole, so a request for 5 records
	// yields 7 or 8.
	un32 theWritten = 4;
	// Groups of records under one owner: most lines inherit the owner, some the TTL as well.
	for (un32 theHost = 0; theWritten < inRecords; ++theHost)
	{
		const un32 theKind = theNumbers.next(10);
		const un32 a = theNumbers.next(256);
		const un32 b = theNumbers.next(256);
		ioStream << "host" << theHost << "\tIN\tA\t10." << (theHost >> 16 & 255) << '.' << (theHost >> 8 & 255) << '.'
		         << (theHost & 255) << '\n';
		ioStream << "\t600\tIN\tAAAA\t2001:db8:" << std::hex << (theHost >> 16) << ':' << (theHost & 0xFFFF)
		         << "::" << a << ':' << b << std::dec << '\n';
		theWritten += 2;
		switch (theKind)
		{
		case 0:
		case 1:
		case 2:
			ioStream << "\tIN\tMX\t" << (10 + a % 3 * 10) << "\tmail" << (theHost % 97) << '\n';
			ioStream << "\tIN\tTXT\t\"v=spf1 ip4:10.0.0.0/8 -all\" \"say \\\"host " << theHost << "\\\"\"\n";
			theWritten += 2;
			break;
		case 3:
		case 4:
			// The aliases get owners of their own, since a CNAME may not share its name with other
			// data.
			ioStream << "www" << theHost << "\t300\tIN\tCNAME\thost" << theHost << '\n';
			ioStream << "ftp" << theHost << "\tIN\tCNAME\thost" << theHost << '.' << inOrigin << '\n';
			theWritten += 2;
			break;
		case 5:
		case 6:
			ioStream << "_sip._tcp.host" << theHost << "\tIN\tSRV\t10 " << (a % 100) << " 5060\thost" << theHost
			         << '\n';
			ioStream << "\tIN\tSRV\t20 " << (b % 100) << " 5061\tbackup" << (theHost % 13) << ".example.net.\n";
			theWritten += 2;
			break;
		case 7:
			ioStream << "sub" << theHost << "\tIN\tNS\tns1.sub" << theHost << '\n';
			ioStream << "ns1.sub" << theHost << "\t86400\tIN\tA\t192.0.2." << (1 + a % 250) << '\n';
			theWritten += 2;
			break;
		default:
			ioStream << "\tIN\tTXT\t\"plain text " << a << ' ' << b << "\"\n";
			++theWritten;
			break;
		}
	}
}
