/*
 * Each getLog call stores the caller's targets and writes a new body; doResponse then fills those
 * targets, so they must live until the reply is read.
 */
#include "netrequests/xwNReqGetServerLog.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

void xwNReqGetServerLog::getLog(un32 inServerID, std::string* theString, int32* outCurrOffset,
                                bool* readToEndOfLine)
{
	xwAssertServerTarget(theString, "theString");
	xwAssertServerTarget(outCurrOffset, "outCurrOffset");
	xwAssertServerTarget(readToEndOfLine, "readToEndOfLine");
	itsText = theString;
	itsOffset = outCurrOffset;
	itsEndOfLine = readToEndOfLine;
	if (itsText)
		itsText->clear();
	itsWriter.clear();
	itsWriter.putUn32(inServerID);
	// A variable holding 500 asks from offset 500; with no variable the log is asked for from 0.
	itsWriter.putInt32(itsOffset ? *itsOffset : 0);
	itsWriter.putUn32(kMaxLogBytes);
}

un16 xwNReqGetServerLog::doResponse(qvNetReader& inReader)
{
	// All three values are read whatever targets exist, because they follow one another in the
	// reply.
	const int32 theOffset = inReader.getInt32();
	const bool theEndOfLine = inReader.getBool();
	std::string theText;
	inReader.getData(theText);
	if (itsOffset)
		*itsOffset = theOffset;
	if (itsEndOfLine)
		*itsEndOfLine = theEndOfLine;
	if (itsText)
		*itsText = std::move(theText);
	xwAssertServerEndOfReply(inReader);
	return 0;
}
