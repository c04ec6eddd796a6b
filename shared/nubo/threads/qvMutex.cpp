/*
 * Builds position texts such as "a.cpp:42" from a source path; a null path gives empty text.
 */
#include "threads/qvMutex.h"

#include <cstring>

std::string qvGetFileLine(const char* inFile, int inLine)
{
	if (!inFile)
		return std::string();
	const char* theBase = std::strrchr(inFile, '/');
	theBase = theBase ? theBase + 1 : inFile;
	return std::string(theBase) + ":" + std::to_string(static_cast<unsigned>(inLine));
}
