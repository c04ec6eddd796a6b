/*
 * The two operators mirror each other member by member, so a change of order or type in one needs
 * the same change in the other; both return the stream for chaining.
 */
#include "netrequests/voskAdvancedValue.h"

qvNetWriter& operator<<(qvNetWriter& ioWriter, const voskAdvancedValue& inValue)
{
	ioWriter.putDate(inValue.date);
	ioWriter.putTime(inValue.time);
	ioWriter.putString(inValue.name);
	ioWriter.putData(inValue.value);
	ioWriter.putBool(inValue.flag);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, voskAdvancedValue& outValue)
{
	outValue.date = ioReader.getDate();
	outValue.time = ioReader.getTime();
	outValue.name = ioReader.getConstStrPtr();
	ioReader.getData(outValue.value);
	outValue.flag = ioReader.getBool();
	return ioReader;
}
