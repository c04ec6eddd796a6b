/*
 * Holds a time of day as four independent fields and converts it to and from a millisecond count,
 * the system clock and text. The count constructor and the clock constructor delegate to
 * timeSinceMidnight and getCurrentTime, while parse collects its values in locals and builds a new
 * object at the end. Nothing here limits an hour to 23, so larger values pass through to asString
 * and mSecSinceMidnight.
 */
#include "util/qvTime.h"

#include <cstdio>
#include <ctime>

#include "util/qvCalendarScanner.h"

qvTime::qvTime(un16 inHour, un16 inMinute, un16 inSecond, un16 inMillisecond)
    : itsHour(inHour), itsMinute(inMinute), itsSecond(inSecond), itsMillisecond(inMillisecond)
{
}

qvTime::qvTime(un32 inMsecSinceMidnight)
{
	timeSinceMidnight(inMsecSinceMidnight);
}

// The members start at zero, so a failed clock conversion also leaves the empty time.
qvTime::qvTime(initArg inInit, bool inUTC)
{
	if (inInit == init_current)
		getCurrentTime(inUTC);
}

// Each field is cut out by division and remainder: 3723004 gives 1:02:03.004. The largest un32
// yields hour 1193, which fits the field.
void qvTime::timeSinceMidnight(un32 inMsec)
{
	itsMillisecond = static_cast<un16>(inMsec % 1000);
	itsSecond = static_cast<un16>((inMsec / 1000) % 60);
	itsMinute = static_cast<un16>((inMsec / 60000) % 60);
	itsHour = static_cast<un16>(inMsec / 3600000);
}

// The exact inverse of timeSinceMidnight for any count it stored.
un32 qvTime::mSecSinceMidnight() const
{
	return (static_cast<un32>(itsHour) * 3600u + static_cast<un32>(itsMinute) * 60u + itsSecond) * 1000u +
	       itsMillisecond;
}

void qvTime::getCurrentTime(bool inUTC)
{
	const std::time_t theNow = std::time(nullptr);
	std::tm theParts{};
	// When the conversion fails, the fields keep their previous values.
	if (!(inUTC ? gmtime_r(&theNow, &theParts) : localtime_r(&theNow, &theParts)))
		return;
	itsHour = static_cast<un16>(theParts.tm_hour);
	itsMinute = static_cast<un16>(theParts.tm_min);
	itsSecond = static_cast<un16>(theParts.tm_sec);
	itsMillisecond = 0;
}

void qvTime::clear()
{
	itsHour = itsMinute = itsSecond = itsMillisecond = 0;
}

bool qvTime::empty() const
{
	return itsHour == 0 && itsMinute == 0 && itsSecond == 0 && itsMillisecond == 0;
}

std::string qvTime::asString(const std::string& inSeparator, bool inWithSeconds, bool inTwentyFourHour) const
{
	std::string theText;
	char theBuffer[16];
	if (inTwentyFourHour)
		std::snprintf(theBuffer, sizeof theBuffer, "%02u", static_cast<unsigned>(itsHour));
	else
	{
		unsigned theHour = itsHour;
		// Midnight prints as 12 AM and 13 to 23 as 1 to 11 PM; noon stays 12. Hours above 23 are
		// printed as they are, with PM.
		if (theHour == 0)
			theHour = 12;
		else if (theHour >= 13 && theHour <= 23)
			theHour -= 12;
		std::snprintf(theBuffer, sizeof theBuffer, "%u", theHour);
	}
	theText = theBuffer;
	std::snprintf(theBuffer, sizeof theBuffer, "%02u", static_cast<unsigned>(itsMinute));
	theText += inSeparator;
	theText += theBuffer;
	if (inWithSeconds)
	{
		std::snprintf(theBuffer, sizeof theBuffer, "%02u", static_cast<unsigned>(itsSecond));
		theText += inSeparator;
		theText += theBuffer;
	}
	if (!inTwentyFourHour)
		theText += itsHour < 12 ? " AM" : " PM";
	return theText;
}

bool qvTime::parse(const char* inText, qvTime& outTime)
{
	qvCalendarScanner theScanner(inText);
	un32 theHour = 0;
	un32 theMinute = 0;
	un32 theSecond = 0;
	un32 theMillisecond = 0;
	// The largest value a un16 field holds, so the casts at the end lose nothing.
	constexpr un32 kMax = 0xFFFF;
	if (!theScanner.readUnsigned(theHour, kMax) || theScanner.peek() != ':')
		return false;
	char theChar = 0;
	// peek has only looked at the colon; get consumes it before the next number is read.
	theScanner.get(theChar);
	if (!theScanner.readUnsigned(theMinute, kMax))
		return false;
	if (theScanner.peek() == ':')
	{
		theScanner.get(theChar);
		if (!theScanner.readUnsigned(theSecond, kMax))
			return false;
		if (theScanner.peek() == ':')
		{
			theScanner.get(theChar);
			if (!theScanner.readUnsigned(theMillisecond, kMax))
				return false;
		}
	}
	// AM or PM is looked for only after a blank. An empty word means mere trailing blanks and is
	// accepted.
	if (qvCalendarScanner::isBlank(theScanner.peek()))
	{
		const std::string theWord = theScanner.readWord();
		const auto isWord = [&theWord](char inFirst) {
			return theWord.size() == 2 && (theWord[0] == inFirst || theWord[0] == inFirst + ('a' - 'A')) &&
			       (theWord[1] == 'M' || theWord[1] == 'm');
		};
		if (isWord('A'))
		{
			// 12 AM is hour 0, while 12 PM stays 12 and 3 PM becomes 15. An hour already above 12
			// is kept with either word.
			if (theHour == 12)
				theHour = 0;
		}
		else if (isWord('P'))
		{
			if (theHour < 12)
				theHour += 12;
		}
		else if (!theWord.empty())
			return false;
	}
	if (!theScanner.onlyBlanksLeft())
		return false;
	outTime = qvTime(static_cast<un16>(theHour), static_cast<un16>(theMinute), static_cast<un16>(theSecond),
	                 static_cast<un16>(theMillisecond));
	return true;
}
