// One entry of an object's change history, in its wire order: the object's name, ID and type, the
// time of the change, the user, the save comment and the change's data.
#pragma once

#include <string>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "qvTypes.h"
#include "util/qvDateTime.h"

struct xwObjectLogEntry
{
	std::string objectName;
	un32 objectID = 0xFFFFFFFF;
	un32 objectType = 0;
	qvDateTime time;
	std::string userName;
	std::string saveComment;
	std::string data;
};

qvNetWriter& operator<<(qvNetWriter& ioWriter, const xwObjectLogEntry& inEntry);
qvNetReader& operator>>(qvNetReader& ioReader, xwObjectLogEntry& outEntry);
