// qvzonegen <records> <origin> [<seed>]: writes a synthetic zone to standard output.
#include <cstdlib>
#include <iostream>

#include "qvZoneGenerator.h"

int main(int argc, char** argv)
{
	if (argc < 3)
	{
		std::cerr << "usage: qvzonegen <records> <origin> [<seed>]\n";
		return 2;
	}
	std::ios::sync_with_stdio(false);
	const un32 theRecords = static_cast<un32>(std::strtoul(argv[1], nullptr, 10));
	const un32 theSeed = argc > 3 ? static_cast<un32>(std::strtoul(argv[3], nullptr, 10)) : 1;
	qvZoneGenerator::writeZone(std::cout, argv[2], theRecords, theSeed);
	return std::cout.good() ? 0 : 1;
}
