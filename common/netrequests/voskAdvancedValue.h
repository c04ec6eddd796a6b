// One advanced option of a server or other object as it travels: its time stamp (a date and a
// time), its name, its value as a blob and a flag.
#pragma once

#include <string>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvDate.h"
#include "util/qvTime.h"

struct voskAdvancedValue
{
	qvDate date;
	qvTime time;
	std::string name;
	std::string value;
	bool flag = false;
};

qvNetWriter& operator<<(qvNetWriter& ioWriter, const voskAdvancedValue& inValue);
qvNetReader& operator>>(qvNetReader& ioReader, voskAdvancedValue& outValue);
