#include <ostream>

#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "datastruct/qvRecordLineWriter.h"
#include "debug/qvInfoLog.h"

std::string xwZoneWindow::recordAsString(const qvResourceRecord* inRecord, un32 inFormat) const
{
	qvAssert(inFormat <= 2);
	if (!inRecord)
		return std::string();
	return qvResourceRecord::asString(inRecord->name(), inRecord->ttl(), inRecord->type(), inRecord->data(),
	                                  inRecord->comment(), inRecord->aging(), inRecord->isEnabled(), nullptr, true,
	                                  '\t', false);
}

bool xwZoneWindow::doExport(std::ostream& ioStream, bool inWriteDefaultTTL, bool inSkipDisabled) const
{
	if (inWriteDefaultTTL)
	{
		const std::string& theTTL = itsRecords.getDefaultTTL();
		ioStream << "$TTL " << (theTTL.empty() ? std::string("86400") : theTTL) << '\n';
		ioStream.flush();
	}
	// Each line in the form of recordAsString; the lines reach the stream in blocks, and the stream
	// is flushed at the end.
	qvRecordLineWriter theWriter(ioStream, true);
	const un32 theCount = itsRecords.countRecords();
	for (un32 n = 0; n < theCount; ++n)
	{
		const qvResourceRecord* const theRecordPtr = itsRecords.getNthRecord(n);
		qvAssert(theRecordPtr);
		if (!theRecordPtr || (inSkipDisabled && !theRecordPtr->isEnabled()))
			continue;
		// After a failed write the lines go no further; the stream's state tells the caller.
		theWriter.writeLine(*theRecordPtr, nullptr, true, '\t', false);
	}
	theWriter.finish();
	ioStream.flush();
	return !ioStream.fail() && !ioStream.bad();
}

std::string xwZoneWindow::getVisibleRowCount() const
{
	if (itsIsLoading)
		return std::string();
	const un32 theTotal = itsRecords.countRecords();
	const un32 theShown = countTableRows();
	if (theTotal == theShown + 2)
		return std::to_string(theShown) + (theShown == 1 ? " record" : " records");
	return std::to_string(theShown) + " of " + std::to_string(theTotal - 2) + " records";
}
