/*
 * Converts a calendar date to and from a day number and a text. A day number is the sum of the
 * days before the year, the days before the month and the day less one; dateSince1900 undoes that
 * sum, and addDays goes through both directions. Parsing first collects three numbers, then
 * completes the year, checks the result against the calendar and writes the target last. The month
 * tables serve all of these, with the leap year test choosing the row.
 */
#include "util/qvDate.h"

#include <cstdio>
#include <ctime>

#include "debug/qvInfoLog.h"
#include "util/qvCalendarScanner.h"
#include "util/qvStringUtils.h"

// Row 1 is for leap years. Entry 0 is a filler, so that the month number itself is the index.
const un16 qvDate::days_pr_month[2][13] = {{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                           {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
// Indexed by month minus one, giving the days before that month: March of a leap year reads entry
// 2, which is 60.
const un16 qvDate::cum_days_pr_month[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                               {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
const char* const qvDate::names_of_month[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace
{
// Days that the day-number formula counts before 1 January of the year.
un32 daysBeforeYear(un32 inYear)
{
	// Adds a day for each fourth year from 1904 on, which is exact up to the end of 2100, the
	// first such year without a leap day. For 1970 it gives 70 * 365 + 69 / 4 = 25567. The
	// condition keeps 1900 - 1901 from wrapping.
	return (inYear - 1900) * 365 + (inYear > 1900 ? (inYear - 1901) / 4 : 0);
}

// Two-digit years 0 to 69 are 2000 to 2069, 70 to 99 are 1970 to 1999; full years must lie in 1970 to 2100.
bool completeYear(un32& ioYear)
{
	if (ioYear < 70)
		ioYear += 2000;
	else if (ioYear < 100)
		ioYear += 1900;
	// A three-digit year such as 170 arrives here unchanged and is refused.
	return ioYear >= 1970 && ioYear <= 2100;
}
}

qvDate::qvDate(un16 inDay, un16 inMonth, un16 inYear) : itsDay(inDay), itsMonth(inMonth), itsYear(inYear)
{
	checkValues();
}

qvDate::qvDate(initArg inInit, bool inUTC)
{
	if (inInit == init_current)
		getCurrentDate(inUTC);
}

qvDate::qvDate(un32 inDaysSince1900)
{
	dateSince1900(inDaysSince1900);
}

qvDate::qvDate(const std::string& inText, dateFormat inFormat)
{
	if (!parse(inText.c_str(), *this, inFormat))
		qvAssert(false);
}

void qvDate::checkValues() const
{
	qvAssert((itsMonth >= 1) && (itsMonth <= 12));
	// The month is tested again because it indexes the table, whatever the assertion above does.
	if (itsMonth >= 1 && itsMonth <= 12)
		qvAssert((itsDay >= 1) && (itsDay <= days_pr_month[isLeapYear()][itsMonth]));
}

void qvDate::getCurrentDate(bool inUTC)
{
	const std::time_t theNow = std::time(nullptr);
	std::tm theParts{};
	if (!(inUTC ? gmtime_r(&theNow, &theParts) : localtime_r(&theNow, &theParts)))
		return;
	itsDay = static_cast<un16>(theParts.tm_mday);
	// The C library counts months from 0 and years from 1900.
	itsMonth = static_cast<un16>(theParts.tm_mon + 1);
	itsYear = static_cast<un16>(theParts.tm_year + 1900);
}

bool qvDate::isLeapYear(un32 inYear)
{
	return (inYear % 4 == 0 && inYear % 100 != 0) || inYear % 400 == 0;
}

un16 qvDate::daysInMonth(un32 inMonth, un32 inYear)
{
	if (inMonth < 1 || inMonth > 12)
		return 0;
	return days_pr_month[isLeapYear(inYear)][inMonth];
}

un32 qvDate::daysSince1900() const
{
	// A month outside 1 to 12 (only possible through the unchecked constructor) counts as January.
	const un32 theMonthIndex = (itsMonth >= 1 && itsMonth <= 12) ? itsMonth - 1u : 0u;
	// For 1 March 2000: 36524 days before the year, 60 before the month, and 1 - 1 for the day,
	// together 36584.
	return daysBeforeYear(itsYear) + cum_days_pr_month[isLeapYear()][theMonthIndex] + itsDay - 1u;
}

void qvDate::dateSince1900(un32 inDays)
{
	// Ignoring leap days can make this estimate too late but not too early, so the loop only steps
	// back. Day 25566 first gives 1970, which starts at 25567, and so ends in 1969.
	un32 theYear = inDays / 365 + 1900;
	while (theYear > 1900 && daysBeforeYear(theYear) > inDays)
		--theYear;
	un32 theRest = inDays - daysBeforeYear(theYear);
	un32 theMonth = 1;
	// Day numbers past 2100 count leap days the calendar does not have: the month walk then runs
	// into the next year.
	while (theRest >= daysInMonth(theMonth, theYear))
	{
		theRest -= daysInMonth(theMonth, theYear);
		if (++theMonth > 12)
		{
			theMonth = 1;
			++theYear;
		}
	}
	itsYear = static_cast<un16>(theYear);
	itsMonth = static_cast<un16>(theMonth);
	// The rest counts from 0, days of the month from 1.
	itsDay = static_cast<un16>(theRest + 1);
	qvAssert(itsDay > 0);
}

void qvDate::addDays(un32 inDays)
{
	dateSince1900(daysSince1900() + inDays);
}

void qvDate::clear()
{
	itsDay = 1;
	itsMonth = 1;
	itsYear = 1900;
}

bool qvDate::empty() const
{
	// The real date 1 January 1900, day number 0, cannot be told from the empty one.
	return itsDay == 1 && itsMonth == 1 && itsYear == 1900;
}

std::string qvDate::asString(dateFormat inFormat, bool inWithYear, bool inTwoDigitYear) const
{
	const unsigned theDay = itsDay;
	const unsigned theMonth = itsMonth;
	const unsigned theYear = inTwoDigitYear ? itsYear % 100u : itsYear;
	const char* const theYearForm = inTwoDigitYear ? "%02u" : "%u";
	char theYearText[16];
	// The year text is made once for the layouts that share it; with two digits, 2005 becomes
	// "05".
	std::snprintf(theYearText, sizeof theYearText, theYearForm, theYear);
	char theBuffer[64];
	switch (inFormat)
	{
	case format_ymd:
		if (inWithYear)
			std::snprintf(theBuffer, sizeof theBuffer, "%s-%02u-%02u", theYearText, theMonth, theDay);
		else
			std::snprintf(theBuffer, sizeof theBuffer, "%02u-%02u", theMonth, theDay);
		break;
	case format_dmy:
		if (inWithYear)
			std::snprintf(theBuffer, sizeof theBuffer, "%02u.%02u.%s", theDay, theMonth, theYearText);
		else
			std::snprintf(theBuffer, sizeof theBuffer, "%02u.%02u", theDay, theMonth);
		break;
	case format_mdy:
		if (inWithYear)
			std::snprintf(theBuffer, sizeof theBuffer, "%02u/%02u/%s", theMonth, theDay, theYearText);
		else
			std::snprintf(theBuffer, sizeof theBuffer, "%02u/%02u", theMonth, theDay);
		break;
	case format_compact:
		if (inWithYear)
			std::snprintf(theBuffer, sizeof theBuffer, "%s%02u%02u", theYearText, theMonth, theDay);
		else
			std::snprintf(theBuffer, sizeof theBuffer, "%02u%02u", theMonth, theDay);
		break;
	// This layout ignores both year flags: the full year is written in any case.
	case format_iso:
		std::snprintf(theBuffer, sizeof theBuffer, "%u-%02u-%02u", static_cast<unsigned>(itsYear), theMonth,
		              theDay);
		break;
	// Reached by format_auto and any unlisted value. A month above 12 gets an empty name instead
	// of reading past the table.
	default:
	{
		const char* const theName = theMonth <= 12 ? names_of_month[theMonth] : "";
		if (inWithYear)
			std::snprintf(theBuffer, sizeof theBuffer, "%s %u, %s", theName, theDay, theYearText);
		else
			std::snprintf(theBuffer, sizeof theBuffer, "%s %u", theName, theDay);
		break;
	}
	}
	return theBuffer;
}

bool qvDate::parse(const char* inText, qvDate& outDate, dateFormat inFormat)
{
	qvCalendarScanner theScanner(inText);
	theScanner.skipBlanks();
	un32 theDay = 0;
	un32 theMonth = 0;
	un32 theYear = 0;
	if (qvCalendarScanner::isDigit(theScanner.peek()))
	{
		un32 theA = 0;
		un32 theB = 0;
		un32 theC = 0;
		char theSeparator = 0;
		char theSecond = 0;
		// Blanks may stand before a number but not before a separator: "2024- 3-5" is read, "2024
		// -3-5" is not.
		if (!theScanner.readUnsigned(theA) || !theScanner.get(theSeparator))
			return false;
		if (theSeparator != '-' && theSeparator != '.' && theSeparator != '/')
			return false;
		if (!theScanner.readUnsigned(theB) || !theScanner.get(theSecond) || theSecond != theSeparator)
			return false;
		if (!theScanner.readUnsigned(theC) || !theScanner.onlyBlanksLeft())
			return false;
		switch (inFormat)
		{
		case format_auto:
			// A dash or a first number above 1969 puts the year first. Otherwise a dot means day
			// first and a slash month first: "5.3.24" is 5 March 2024, "5/3/24" is 3 May 2024.
			if (theSeparator == '-' || theA > 1969)
			{
				theYear = theA;
				theMonth = theB;
				theDay = theC;
			}
			else
			{
				theYear = theC;
				if (theSeparator == '.')
				{
					theDay = theA;
					theMonth = theB;
				}
				else
				{
					theMonth = theA;
					theDay = theB;
				}
			}
			break;
		case format_ymd:
			theYear = theA;
			theMonth = theB;
			theDay = theC;
			break;
		case format_dmy:
			theDay = theA;
			theMonth = theB;
			theYear = theC;
			break;
		case format_mdy:
			theMonth = theA;
			theDay = theB;
			theYear = theC;
			break;
		// Numeric texts are not read in the compact or ISO format; format_auto takes the dashed
		// form.
		default:
			return false;
		}
	}
	else
	{
		if (inFormat != format_auto)
			return false;
		const std::string theWord = theScanner.readWord();
		for (un32 i = 1; i <= 12 && theMonth == 0; ++i)
			if (qvStringUtils::stringCompare(theWord.c_str(), names_of_month[i], false) == 0)
				theMonth = i;
		if (theMonth == 0)
			return false;
		char theComma = 0;
		if (!theScanner.readUnsigned(theDay))
			return false;
		// The scanner's get does not skip blanks, so this lets "Mar 5 , 2024" through.
		theScanner.skipBlanks();
		if (!theScanner.get(theComma) || theComma != ',')
			return false;
		if (!theScanner.readUnsigned(theYear) || !theScanner.onlyBlanksLeft())
			return false;
	}
	// Completed before the day is checked, because the length of February depends on the full
	// year: 29.2.24 is valid as 2024.
	if (!completeYear(theYear))
		return false;
	if (theMonth < 1 || theMonth > 12 || theDay < 1 || theDay > daysInMonth(theMonth, theYear))
		return false;
	// Written after every check, so a failed parse leaves the caller's date alone. The range
	// checks also make the narrowing casts lossless.
	outDate.itsDay = static_cast<un16>(theDay);
	outDate.itsMonth = static_cast<un16>(theMonth);
	outDate.itsYear = static_cast<un16>(theYear);
	return true;
}
