/*
 * Appends one line per request to a journal file, with user and command quoted so that they cannot
 * break the line apart. open() has to succeed before write() has any effect; until then entries
 * are dropped silently. One mutex guards the file handle and the failure flag.
 */
#include "sxJournal.h"

#include <ctime>

#include "debug/qvInfoLog.h"
#include "threads/qvStMutex.h"
#include "util/qvStream.h"

sxJournal::~sxJournal()
{
	if (itsFile)
		std::fclose(itsFile);
}

bool sxJournal::open(const std::string& inDirectory)
{
	qvStMutex theLock(itsMutex);
	// Opening again closes the earlier file first. If the new one cannot be opened, the handle is
	// null and write() drops its entries.
	if (itsFile)
		std::fclose(itsFile);
	itsFile = std::fopen(qvStream::addPath(inDirectory, kFileName).c_str(), "ae");
	return itsFile != nullptr;
}

std::string sxJournal::quote(const std::string& inText)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string theText = "\"";
	for (const char theChar : inText)
	{
		// Where char is signed, bytes from 0x80 up would be negative and pass for control
		// characters; unsigned, they are kept as they are.
		const unsigned char theByte = static_cast<unsigned char>(theChar);
		if (theChar == '"' || theChar == '\\')
		{
			theText += '\\';
			theText += theChar;
		}
		else if (theByte < 0x20 || theByte == 0x7F)
		{
			// A line feed, 0x0A, becomes \x0A: high half 0, low half A.
			theText += "\\x";
			theText += kHex[theByte >> 4];
			theText += kHex[theByte & 0x0F];
		}
		else
			theText += theChar;
	}
	return theText + "\"";
}

void sxJournal::write(un32 inConnection, const std::string& inUser, un16 inType, const std::string& inName,
                      un32 inPayloadSize, int inResult, const sxRequestDetail& inDetail, const std::string& inNote)
{
	// The time is taken before the lock, so lines of concurrent requests may stand slightly out of
	// time order.
	const std::time_t theNow = std::time(nullptr);
	std::tm theTime{};
	::gmtime_r(&theNow, &theTime);
	char theStamp[32];
	std::strftime(theStamp, sizeof(theStamp), "%Y-%m-%dT%H:%M:%SZ", &theTime);
	const std::string theResult = inResult < 0 ? "closed" : std::to_string(inResult);
	char theType[8];
	std::snprintf(theType, sizeof(theType), "0x%04X", static_cast<unsigned>(inType));
	std::string theName = inName;
	if (!inDetail.itsCommand.empty())
		theName += " command=" + quote(inDetail.itsCommand) + " session=" + (inDetail.itsSession ? "yes" : "no");

	qvStMutex theLock(itsMutex);
	if (!itsFile)
		return;
	const std::string theNote = inNote.empty() ? std::string() : " " + inNote;
	const int theWritten = std::fprintf(itsFile, "%s connection=%u user=%s type=%s name=%s size=%u result=%s%s\n",
	                                    theStamp, static_cast<unsigned>(inConnection), quote(inUser).c_str(), theType,
	                                    theName.c_str(), static_cast<unsigned>(inPayloadSize), theResult.c_str(),
	                                    theNote.c_str());
	// Each line is flushed at once, and only the first failure is logged.
	if ((theWritten < 0 || std::fflush(itsFile) != 0) && !itsFailed)
	{
		itsFailed = true;
		qvInfoLog::log(0, "The request journal cannot be written.");
	}
}
