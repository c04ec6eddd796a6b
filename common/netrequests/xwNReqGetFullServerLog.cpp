/*
 * Opens the temporary file before the body is written, then lets the base class stream the reply
 * into it.
 */
#include "netrequests/xwNReqGetFullServerLog.h"

#include "messages/qvException.h"
#include "util/qvStream.h"

xwNReqGetFullServerLog::xwNReqGetFullServerLog(un32 inServerID, std::string& outPath)
{
	outPath = qvStream::getTempFilename(qvStream::getTempPath());
	if (!outPath.empty())
		itsFile = std::make_unique<std::ofstream>(outPath, std::ios::binary | std::ios::trunc);
	if (!itsFile || !itsFile->is_open())
	{
		// Drops a stream that did not open, so that itsFile is set only for an open file.
		itsFile.reset();
		constexpr const char* kText = "Error opening file \"$f\".";
		setErrorMessage(kOpenError, kText, 'f', outPath);
		throw qvException(kOpenError, kText, 'f', outPath);
	}
	setOutputStream(itsFile.get());
	itsWriter.putUn32(inServerID);
}

xwNReqGetFullServerLog::~xwNReqGetFullServerLog()
{
	closeLogFile();
}

void xwNReqGetFullServerLog::closeLogFile()
{
	if (!itsFile)
		return;
	// Detach first, or the base class would keep a pointer to a destroyed stream.
	setOutputStream(nullptr);
	itsFile->close();
	itsFile.reset();
}
