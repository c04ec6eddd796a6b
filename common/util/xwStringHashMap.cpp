/*
 * Interns texts by looking up their hash and comparing the copies stored under it, all under one
 * mutex.
 */
#include "util/xwStringHashMap.h"

#include <cstring>

#include "threads/qvStMutex.h"

un32 generateHashValue(const char* inText)
{
	// An empty text returns this start value unchanged; "a" gives 0xE40C292C.
	un32 theHash = 0x811C9DC5u;
	for (const unsigned char* p = reinterpret_cast<const unsigned char*>(inText); *p; ++p)
	{
		theHash ^= *p;
		theHash *= 16777619u;
	}
	return theHash;
}

xwStringHashMap::xwStringHashMap() : itsMutex("xwStringHashMap")
{
}

const char* xwStringHashMap::put(const char* inText)
{
	const un32 theHash = generateHashValue(inText);
	qvStMutex theLock(itsMutex);
	std::vector<const char*>& theBucket = itsEntries[theHash];
	// Different texts can share a hash, so the characters decide.
	for (const char* theStored : theBucket)
		if (std::strcmp(theStored, inText) == 0)
			return theStored;
	// The pointer is taken from the stored string, never from the caller's text.
	itsTexts.emplace_back(inText);
	const char* const theCopy = itsTexts.back().c_str();
	theBucket.push_back(theCopy);
	return theCopy;
}

size_t xwStringHashMap::size()
{
	qvStMutex theLock(itsMutex);
	return itsTexts.size();
}
