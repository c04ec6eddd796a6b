/*
 * Sends the text, flag and number, then passes the reply to the stream packet by packet. A failed
 * write leaves copyFromNet as an exception, and the last packet sets the state to done.
 */
#include "netrequests/vuzNReqGetUpdatedVersion.h"

#include <algorithm>

#include "messages/qvException.h"
#include "threads/qvProgress.h"

vuzNReqGetUpdatedVersion::vuzNReqGetUpdatedVersion(const std::string& inText, int inNumber, bool inFlag,
                                                   std::ostream* outStream, const std::string& inFileName)
    : itsFileName(inFileName.empty() ? inText : inFileName)
{
	setOutputStream(outStream);
	itsWriter.putString(inText);
	itsWriter.putUn8(inFlag ? 1 : 0);
	itsWriter.putInt32(inNumber);
}

void vuzNReqGetUpdatedVersion::failWriting() const
{
	throw qvException(1541, "Error writing to file \"$f\".", 'f', itsFileName);
}

un16 vuzNReqGetUpdatedVersion::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	const bool theFirst = itsPacketsReceived == 1;
	if (theFirst)
		itsReceived = 0;
	// Only the first packet has leading bytes to skip; the cap keeps the skip within that packet.
	const un32 theSkip = std::min(theFirst ? readFirstPacketFromNet(inData, inLength, inLast) : 0, inLength);
	itsReceived += inLength;
	if (itsProgress)
	{
		if (theFirst)
			itsProgress->setMaxValue(getFileSize());
		// itsReceived also counts the skipped bytes: with 4 skipped and a file of 1000, it ends at
		// 1004 and is shown as 1000.
		itsProgress->setCurValue(std::min(getFileSize(), itsReceived));
	}
	if (itsStream && inLength > theSkip)
	{
		itsStream->write(reinterpret_cast<const char*>(inData + theSkip), static_cast<std::streamsize>(inLength - theSkip));
		if (!itsStream->good())
			failWriting();
	}
	if (inLast)
	{
		if (itsStream)
		{
			// Buffered bytes may fail only now, so the stream is checked again before the request
			// counts as done.
			itsStream->flush();
			if (!itsStream->good())
				failWriting();
		}
		setNextState(state_done);
	}
	return 0;
}
