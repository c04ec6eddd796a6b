// One file of an appliance configuration backup, as it travels between the central server and the
// daemon: the file's date and time, its name, its bytes and a flag.
#pragma once

#include <string>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvDate.h"
#include "util/qvTime.h"

struct voskAdvancedValue
{
	qvDate itsDate;
	qvTime itsTime;
	std::string itsFileName;
	std::string itsData; // the file's bytes
	bool itsFlag = false;
};

// Date, time, C string, blob (u32 length and the bytes), u8.
inline qvNetWriter& operator<<(qvNetWriter& ioWriter, const voskAdvancedValue& inValue)
{
	ioWriter.putDate(inValue.itsDate);
	ioWriter.putTime(inValue.itsTime);
	ioWriter.putString(inValue.itsFileName);
	ioWriter.putData(inValue.itsData);
	ioWriter.putBool(inValue.itsFlag);
	return ioWriter;
}

inline qvNetReader& operator>>(qvNetReader& ioReader, voskAdvancedValue& outValue)
{
	outValue.itsDate = ioReader.getDate();
	outValue.itsTime = ioReader.getTime();
	outValue.itsFileName = ioReader.getConstStrPtr();
	ioReader.getData(outValue.itsData);
	outValue.itsFlag = ioReader.getBool();
	return ioReader;
}
