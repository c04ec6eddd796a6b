/*
 * Transfers a field value as identifier, value text and flag; both operators must keep this same
 * order.
 */
#include "datastruct/qvFieldValue.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvFieldValue& inValue)
{
	ioWriter.putString(inValue.getID());
	ioWriter.putString(inValue.getValue());
	ioWriter.putBool(inValue.getFlag());
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvFieldValue& outValue)
{
	// Separate statements fix the read order, which constructor arguments would leave unspecified.
	const std::string theID = ioReader.getConstStrPtr();
	const std::string theValue = ioReader.getConstStrPtr();
	const bool theFlag = ioReader.getBool();
	outValue = qvFieldValue(theID, theValue, theFlag);
	return ioReader;
}
