// Process-wide interning of texts: equal texts give the same stored copy, which lives until the end
// of the process, so interned texts can be compared by pointer. Entries are never removed.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "qvTypes.h"
#include "threads/qvMemMutex.h"

// The FNV-1a 32-bit hash of the bytes of a text up to its terminating zero.
un32 generateHashValue(const char* inText);

class xwStringHashMap
{
public:
	xwStringHashMap();
	xwStringHashMap(const xwStringHashMap&) = delete;
	xwStringHashMap& operator=(const xwStringHashMap&) = delete;

	// The stored copy of the text; stores one when there is none. Safe from any thread.
	const char* put(const char* inText);
	const char* put(const std::string& inText) { return put(inText.c_str()); }

	// The number of stored texts.
	size_t size();

private:
	qvMemMutex itsMutex;
	// The stored copies; a deque never moves its elements, so the returned pointers stay valid.
	std::deque<std::string> itsTexts;
	// Hash value to the copies stored under it.
	std::unordered_map<un32, std::vector<const char*>> itsEntries;
};
