// The main of a fuzz target built without libFuzzer: feeds every file named on the command line, and
// every file below every directory named there, to the target once, in sorted order. Used by the
// ordinary test build to replay the seed corpus and the regression inputs.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "qvFuzz.h"

int main(int argc, char** argv)
{
	namespace fs = std::filesystem;
	std::vector<fs::path> theFiles;
	for (int i = 1; i < argc; ++i)
	{
		const fs::path thePath(argv[i]);
		std::error_code theError;
		if (fs::is_directory(thePath, theError))
		{
			for (const auto& theEntry : fs::recursive_directory_iterator(thePath))
				if (theEntry.is_regular_file())
					theFiles.push_back(theEntry.path());
		}
		else if (fs::is_regular_file(thePath, theError))
			theFiles.push_back(thePath);
		else
		{
			std::cerr << "no such input: " << thePath << "\n";
			return 2;
		}
	}
	std::sort(theFiles.begin(), theFiles.end());
	for (const auto& thePath : theFiles)
	{
		std::ifstream theStream(thePath, std::ios::binary);
		if (!theStream)
		{
			std::cerr << "cannot read " << thePath << "\n";
			return 2;
		}
		const std::vector<char> theBytes((std::istreambuf_iterator<char>(theStream)), std::istreambuf_iterator<char>());
		LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(theBytes.data()), theBytes.size());
	}
	std::cout << "replayed " << theFiles.size() << " inputs\n";
	return theFiles.empty() ? 1 : 0;
}
