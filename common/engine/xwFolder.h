// A folder of the object tree.
#pragma once

#include <string>

#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwFolder
{
public:
	xwFolder() = default;
	xwFolder(un32 inID, un32 inParentID, const std::string& inName, un32 inObjectType)
	    : itsID(inID), itsParentID(inParentID), itsName(inName), itsObjectType(inObjectType)
	{
	}
	void setParentID(un32 inID) { itsParentID = inID; }

	un32 itsID = kNoObjectID;
	// 0xFFFFFFFF for a folder at the root.
	un32 itsParentID = kNoObjectID;
	std::string itsName;
	// The kind of objects the folder holds.
	un32 itsObjectType = 0;
};
