// An (ID, name) pair in which the cache hands out names of cloud networks and similar objects.
#pragma once

#include <string>

#include "qvTypes.h"
#include "util/qvStringUtils.h"

// The part of a display name before any appended remark: up to the first blank.
inline size_t getRealZoneNameLength(const std::string& inText)
{
	const size_t theBlank = inText.find(' ');
	return theBlank == std::string::npos ? inText.size() : theBlank;
}

struct xwNameIDEntry
{
	un32 itsID = 0xFFFFFFFF;
	std::string itsName;

	struct sortByName
	{
		bool operator()(const xwNameIDEntry& inA, const xwNameIDEntry& inB) const
		{
			return qvStringUtils::stringCompare(inA.itsName.c_str(), inB.itsName.c_str(), false) < 0;
		}
	};
	struct sortByID
	{
		bool operator()(const xwNameIDEntry& inA, const xwNameIDEntry& inB) const { return inA.itsID < inB.itsID; }
	};
	// Longest real name first.
	struct sortByNameLength
	{
		bool operator()(const xwNameIDEntry& inA, const xwNameIDEntry& inB) const
		{
			return getRealZoneNameLength(inA.itsName) > getRealZoneNameLength(inB.itsName);
		}
	};
};
