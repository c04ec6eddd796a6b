// Test helper: a fresh directory under $TMPDIR (or /tmp), removed with everything in it when the
// helper goes out of scope.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

class qvTempDirectory
{
public:
	qvTempDirectory()
	{
		const char* theBase = std::getenv("TMPDIR");
		std::string theTemplate = std::string(theBase && *theBase ? theBase : "/tmp") + "/qvtest.XXXXXX";
		std::vector<char> theBuffer(theTemplate.begin(), theTemplate.end());
		theBuffer.push_back('\0');
		if (!::mkdtemp(theBuffer.data()))
			throw std::runtime_error("cannot create a temporary directory");
		itsPath = theBuffer.data();
	}
	~qvTempDirectory()
	{
		std::error_code theError;
		// Directories made unwritable by a test are opened up again first.
		for (auto theIt = std::filesystem::recursive_directory_iterator(itsPath, theError);
		     !theError && theIt != std::filesystem::recursive_directory_iterator(); theIt.increment(theError))
			if (theIt->is_directory(theError) && !theIt->is_symlink(theError))
				::chmod(theIt->path().c_str(), 0755);
		std::filesystem::remove_all(itsPath, theError);
	}
	qvTempDirectory(const qvTempDirectory&) = delete;
	qvTempDirectory& operator=(const qvTempDirectory&) = delete;

	const std::string& path() const { return itsPath; }
	// The path of a name inside the directory.
	std::string operator/(const std::string& inName) const { return itsPath + "/" + inName; }

	// Writes a file (creating it or replacing its content) and returns its path.
	static const std::string& write(const std::string& inPath, const std::string& inContent)
	{
		std::ofstream theFile(inPath, std::ios::binary | std::ios::trunc);
		theFile << inContent;
		if (!theFile)
			throw std::runtime_error("cannot write " + inPath);
		return inPath;
	}
	static std::string read(const std::string& inPath)
	{
		std::ifstream theFile(inPath, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(theFile), std::istreambuf_iterator<char>());
	}

private:
	std::string itsPath;
};
