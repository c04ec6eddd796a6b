/*
 * Sends a text, a flag and a number, and keeps the reply in members for the getters.
 */
#include "netrequests/vuzNReqUpdateQuery.h"

#include "netobjects/qvNetReader.h"

vuzNReqUpdateQuery::vuzNReqUpdateQuery(const std::string& inText, int inNumber, bool inFlag)
{
	itsWriter.putString(inText);
	itsWriter.putUn8(inFlag ? 1 : 0);
	itsWriter.putInt32(inNumber);
}

// The number is read only if bytes remain after the texts; otherwise it keeps its value, 0 on a
// fresh request.
un16 vuzNReqUpdateQuery::doResponse(qvNetReader& inReader)
{
	itsFlag = inReader.getBool();
	for (std::string& theText : itsTexts)
		theText = inReader.getConstStrPtr();
	// The number is a later addition to the reply.
	if (inReader.good() && inReader.remaining() > 0)
		itsNumber = inReader.getInt32();
	return 0;
}
