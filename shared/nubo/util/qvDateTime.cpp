/*
 * Holds a moment as unsigned 32-bit seconds since 1970-01-01 00:00 and converts it to dates,
 * times, hours since 1601 and texts. No time zone is stored: the value is in local time or UTC
 * according to what filled it. Calendar fields become seconds in convertToDateTime, while getDate
 * and getTime split them again; adding months or years goes through both. Parsing accepts an
 * offset from now, a date, a time or both, and writes its target only on success.
 */
#include "util/qvDateTime.h"

#include <ctime>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "util/qvCalendarScanner.h"
#include "util/qvStringUtils.h"

namespace
{
// Day number (since 1900) of 1970-01-01.
constexpr un32 kDay1970 = 25567;
// Hours from 1601-01-01 00:00 to 1970-01-01 00:00.
constexpr un32 kHours1601To1970 = 3234576;

// Indexed by the unit, so the order must stay seconds, minutes, hours, days, weeks, as in
// qvTimeUnit.
const un32 kUnitSeconds[] = {1, 60, 3600, 86400, 604800};

std::string trimSpaces(const std::string& inText)
{
	std::string theText = inText;
	return qvStringUtils::trim(theText, ' ');
}

bool isMeridiem(const std::string& inText)
{
	return qvStringUtils::stringCompare(inText.c_str(), "AM", false) == 0 ||
	       qvStringUtils::stringCompare(inText.c_str(), "PM", false) == 0;
}

// "+2d", "-1w", "+ 3M": a sign, a signed count and a unit letter; anything after the letter is ignored.
bool parseRelative(const std::string& inText, const qvDateTime& inNow, qvDateTime& outDateTime)
{
	// The caller has checked that the text is longer than two characters, so the sign at index 0
	// exists and is stepped over here.
	qvCalendarScanner theScanner(inText.c_str() + 1);
	theScanner.skipBlanks();
	bool theNegative = inText[0] == '-';
	if (theScanner.peek() == '+' || theScanner.peek() == '-')
	{
		char theSign = 0;
		theScanner.get(theSign);
		// A second minus flips the direction: "+-3d" goes back three days and "--3d" goes forward.
		if (theSign == '-')
			theNegative = !theNegative;
	}
	// readUnsigned would skip blanks itself; this test refuses one between a second sign and the
	// digits, so "+ 3d" is read but "+- 3d" is not.
	if (!qvCalendarScanner::isDigit(theScanner.peek()))
		return false;
	un32 theCount = 0;
	// The limit is the largest int32, so both the cast and the negation below stay in range.
	if (!theScanner.readUnsigned(theCount, 0x7FFFFFFFu))
		return false;
	theScanner.skipBlanks();
	char theLetter = 0;
	if (!theScanner.get(theLetter))
		return false;
	qvTimeUnit theUnit;
	switch (theLetter)
	{
	case 's':
		theUnit = timeUnit_seconds;
		break;
	// Case matters here: a small m means minutes, a capital M months.
	case 'm':
		theUnit = timeUnit_minutes;
		break;
	case 'h':
		theUnit = timeUnit_hours;
		break;
	case 'd':
		theUnit = timeUnit_days;
		break;
	case 'w':
		theUnit = timeUnit_weeks;
		break;
	case 'M':
		theUnit = timeUnit_months;
		break;
	case 'y':
		theUnit = timeUnit_years;
		break;
	default:
		return false;
	}
	qvDateTime theResult = inNow;
	const int32 theSigned = static_cast<int32>(theCount);
	theResult.addTime(theNegative ? -theSigned : theSigned, theUnit);
	outDateTime = theResult;
	return true;
}
}

qvDateTime::qvDateTime(un16 inDay, un16 inMonth, un16 inYear, un16 inHour, un16 inMinute, un16 inSecond)
    : itsSeconds(convertToDateTime(inDay, inMonth, inYear, inHour, inMinute, inSecond))
{
}

qvDateTime::qvDateTime(const qvDate& inDate, const qvTime& inTime)
    : itsSeconds(convertToDateTime(inDate.getDay(), inDate.getMonth(), inDate.getYear(), inTime.getHour(),
                                   inTime.getMinute(), inTime.getSecond()))
{
}

qvDateTime::qvDateTime(initArg inInit, bool inUTC)
{
	if (inInit == init_current)
		getCurrentDateTime(inUTC);
}

qvDateTime::qvDateTime(const std::string& inText)
{
	parse(inText, *this);
}

un32 qvDateTime::convertToDateTime(un16 inDay, un16 inMonth, un16 inYear, un16 inHour, un16 inMinute,
                                   un16 inSecond)
{
	qvAssert(inHour < 24 && inMinute < 60 && inSecond < 60);
	const un32 theDayNumber = qvDate(inDay, inMonth, inYear).daysSince1900();
	// An earlier day would wrap in the unsigned subtraction, so anything before 1970 becomes 0.
	if (theDayNumber < kDay1970)
		return 0;
	const un32 theDays = theDayNumber - kDay1970;
	// 2 January 1970, 01:00:05 gives ((1 * 24 + 1) * 60 + 0) * 60 + 5 = 90005. The sum is modulo
	// 2^32, which the calendar reaches in February 2106.
	return ((theDays * 24u + inHour) * 60u + inMinute) * 60u + inSecond;
}

qvDate qvDateTime::getDate() const
{
	return qvDate(itsSeconds / 86400 + kDay1970);
}

qvTime qvDateTime::getTime() const
{
	// The reverse of the sum in convertToDateTime: 90005 leaves 3605 seconds of the day, which is
	// 01:00:05.
	const un32 theSecondOfDay = itsSeconds % 86400;
	return qvTime(static_cast<un16>(theSecondOfDay / 3600), static_cast<un16>((theSecondOfDay / 60) % 60),
	              static_cast<un16>(theSecondOfDay % 60), 0);
}

void qvDateTime::getCurrentDateTime(bool inUTC)
{
	// Date and time of day from the same reading, so that a call at midnight cannot combine
	// yesterday's date with today's time.
	const std::time_t theNow = std::time(nullptr);
	std::tm theParts{};
	if (!(inUTC ? gmtime_r(&theNow, &theParts) : localtime_r(&theNow, &theParts)))
		return;
	itsSeconds = convertToDateTime(static_cast<un16>(theParts.tm_mday), static_cast<un16>(theParts.tm_mon + 1),
	                               static_cast<un16>(theParts.tm_year + 1900), static_cast<un16>(theParts.tm_hour),
	                               static_cast<un16>(theParts.tm_min), static_cast<un16>(theParts.tm_sec));
}

bool qvDateTime::passed() const
{
	// Compared with the local clock, so the value must be in local time as well. A value equal to
	// the current second has not passed.
	return *this < qvDateTime(init_current, false);
}

void qvDateTime::setTimeAsHoursSince1601(un32 inHours)
{
	// Hour 3234577 becomes 3600 seconds. The way back drops minutes and seconds, so a round trip
	// keeps whole hours only.
	itsSeconds = (inHours - kHours1601To1970) * 3600u;
}

un32 qvDateTime::getTimeAsHoursSince1601() const
{
	return itsSeconds / 3600 + kHours1601To1970;
}

void qvDateTime::addTime(int32 inCount, qvTimeUnit inUnit)
{
	if (inUnit >= timeUnit_seconds && inUnit <= timeUnit_weeks)
	{
		// Modulo 2^32: the product of a negative count wraps to the matching unsigned amount.
		const int64 theAmount = static_cast<int64>(inCount) * kUnitSeconds[inUnit];
		// For -1 day the cast gives 4294880896, and adding that modulo 2^32 takes 86400 away.
		itsSeconds += static_cast<un32>(static_cast<un64>(theAmount));
		return;
	}
	if (inUnit != timeUnit_months && inUnit != timeUnit_years)
	{
		qvAssert(false);
		return;
	}
	// Months and years have no fixed length in seconds, so the step is made on the calendar fields
	// and the time of day is put back unchanged.
	const qvDate theDate = getDate();
	const qvTime theTime = getTime();
	int64 theYear = theDate.getYear();
	int64 theMonth = theDate.getMonth();
	int64 theDay = theDate.getDay();
	if (inUnit == timeUnit_months)
	{
		// The target month brought into 1 to 12 by whole years.
		const int64 theMonthIndex = theMonth - 1 + inCount;
		// Rounds down, where plain division would round towards zero. January less one month has
		// index -1, giving -1 year and month -1 + 12 + 1 = 12, the previous December.
		const int64 theYears = theMonthIndex >= 0 ? theMonthIndex / 12 : -((11 - theMonthIndex) / 12);
		theYear += theYears;
		theMonth = theMonthIndex - 12 * theYears + 1;
		const un32 theLength = (theYear >= 0 && theYear <= 0xFFFF)
		                           ? qvDate::daysInMonth(static_cast<un32>(theMonth), static_cast<un32>(theYear))
		                           : 0;
		// A day that the target month lacks moves to the first of the next month instead of being
		// cut back: 31 January plus one month is 1 March.
		if (theDay > theLength)
		{
			theDay = 1;
			if (++theMonth > 12)
			{
				theMonth = 1;
				++theYear;
			}
		}
	}
	else
	{
		theYear += inCount;
		// The same rule for years: 29 February 2024 plus one year is 1 March 2025.
		if (theMonth == 2 && theDay == 29 && !(theYear >= 0 && qvDate::isLeapYear(static_cast<un32>(theYear))))
		{
			theMonth = 3;
			theDay = 1;
		}
	}
	qvAssert(theYear >= 1970 && theYear <= 2100);
	qvAssert(theMonth > 0 && theMonth < 13);
	if (theYear < 1970)
	{
		// Before the first second that the value can hold.
		itsSeconds = 0;
		return;
	}
	const un16 theStoredYear = theYear > 0xFFFF ? 0xFFFF : static_cast<un16>(theYear);
	itsSeconds = convertToDateTime(static_cast<un16>(theDay), static_cast<un16>(theMonth), theStoredYear,
	                               theTime.getHour(), theTime.getMinute(), theTime.getSecond());
}

void qvDateTime::moveBeyond(const qvDateTime& inOther, int32 inCount, qvTimeUnit inUnit)
{
	// Only positive steps move anything.
	if (inCount <= 0)
		return;
	// Each step starts from the last result, so a day displaced by a short month stays displaced:
	// monthly steps from 31 January give 1 March, then 1 April.
	if (inUnit == timeUnit_weeks || inUnit == timeUnit_months || inUnit == timeUnit_years)
	{
		// Step by step; a step that does not move the value on (the end of the 32-bit range) ends it.
		while (itsSeconds < inOther.itsSeconds)
		{
			const un32 theBefore = itsSeconds;
			addTime(inCount, inUnit);
			// A result that is not later means that the addition wrapped; the last good value is
			// put back.
			if (itsSeconds <= theBefore)
			{
				itsSeconds = theBefore;
				break;
			}
		}
		return;
	}
	if (inUnit < timeUnit_seconds || inUnit > timeUnit_days)
		return;
	// The first point after inOther with the same remainder modulo the step as the value.
	const un32 theStep = static_cast<un32>(inCount) * kUnitSeconds[inUnit];
	// The product is modulo 2^32 and can come out as 0, as with 268435456 hours; the remainders
	// below would then divide by zero.
	if (theStep == 0)
		return;
	// With value 100, other 1000 and a step of 300, this gives 1000 - 100 + 100 = 1000. That is
	// not beyond 1000, so one more step makes it 1300.
	un32 theResult = inOther.itsSeconds - (inOther.itsSeconds % theStep) + (itsSeconds % theStep);
	if (theResult <= inOther.itsSeconds)
		theResult += theStep;
	itsSeconds = theResult;
}

std::string qvDateTime::asString(qvDate::dateFormat inFormat, bool inWithYear, bool inTwoDigitYear,
                                 bool inWithSeconds) const
{
	const qvDate theDate = getDate();
	const qvTime theTime = getTime();
	// ISO texts carry the full year and the seconds whatever the flags say.
	if (inFormat == qvDate::format_iso)
		return theDate.asString(qvDate::format_iso) + "T" + theTime.asString(":", true, true);
	return theDate.asString(inFormat, inWithYear, inTwoDigitYear) + " " + theTime.asString(":", inWithSeconds, true);
}

bool qvDateTime::parse(const std::string& inText, qvDateTime& outDateTime)
{
	// The local clock is the base for offsets and supplies the date for a text that holds just a
	// time.
	return parse(inText, outDateTime, qvDateTime(init_current, false));
}

bool qvDateTime::parse(const std::string& inText, qvDateTime& outDateTime, const qvDateTime& inNow)
{
	const std::string theText = trimSpaces(inText);
	// A sign, a digit and a unit letter make three characters, the shortest possible offset.
	if (theText.size() > 2 && (theText[0] == '+' || theText[0] == '-'))
		return parseRelative(theText, inNow, outDateTime);

	qvDate theDate;
	qvTime theTime;
	// Split at the last blank, since a date such as "Mar 5, 2024" has blanks of its own before the
	// time.
	const size_t theBlank = theText.rfind(' ');
	if (theBlank == std::string::npos)
	{
		// The length is tested first, so the fixed positions can be read: ten characters of date,
		// the T and eight of time.
		if (theText.size() >= 19 && theText[4] == '-' && theText[7] == '-' && theText[10] == 'T')
		{
			// ISO layout; whatever follows the eight characters of the time (a zone, fractions) is ignored.
			if (!qvDate::parse(theText.substr(0, 10).c_str(), theDate, qvDate::format_auto) ||
			    !qvTime::parse(theText.substr(11, 8).c_str(), theTime))
				return false;
		}
		else if (qvDate::parse(theText.c_str(), theDate, qvDate::format_auto))
			theTime.clear();
		else if (qvTime::parse(theText.c_str(), theTime))
			theDate = inNow.getDate();
		else
			return false;
		outDateTime = qvDateTime(theDate, theTime);
		return true;
	}

	size_t theSplit = theBlank;
	if (isMeridiem(theText.substr(theBlank + 1)))
	{
		// The time keeps its AM or PM: split at the blank before the time.
		const size_t theTimeEnd = theText.find_last_not_of(' ', theBlank);
		if (theTimeEnd == std::string::npos)
			return false;
		// For "5.3.2024 10:15 PM" this finds the blank before 10:15. With no earlier blank, as in
		// "10:15 PM", there is no date and the text is refused.
		theSplit = theText.rfind(' ', theTimeEnd);
		if (theSplit == std::string::npos)
			return false;
	}
	// Several blanks may separate date and time; those left at the end of the date are trimmed
	// off.
	const std::string theDatePart = trimSpaces(theText.substr(0, theSplit));
	const std::string theTimePart = theText.substr(theSplit + 1);
	if (!qvDate::parse(theDatePart.c_str(), theDate, qvDate::format_auto) ||
	    !qvTime::parse(theTimePart.c_str(), theTime))
		return false;
	outDateTime = qvDateTime(theDate, theTime);
	return true;
}

qvDateTime qvDateTime::from_string(const std::string& inText)
{
	qvDateTime theResult;
	// An empty text gives the default value, while any other text that does not parse throws.
	if (inText.empty())
		return theResult;
	if (!parse(inText, theResult))
		throw std::invalid_argument("Trying to convert string to qvDateTime: " + inText);
	return theResult;
}
