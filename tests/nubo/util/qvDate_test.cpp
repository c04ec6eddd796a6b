/*
 * Checks a date type against tables of texts and values: reading and writing the layouts, day
 * numbers, arithmetic, construction and impossible dates. Most results are compared as the ISO
 * text from ymd(), so a change to that layout fails many tests at once, while WritesTheLayouts
 * pins the layout itself. Day numbers are compared with std::chrono, an independent source, over
 * the whole range from 1900 to 2100. The tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "support/qvAssertionCapture.h"
#include "util/qvDate.h"

namespace
{
// Works as a common yardstick because format_iso keeps the four-digit year whatever the year flags
// say, as the format_iso row in WritesTheLayouts shows.
std::string ymd(const qvDate& inDate)
{
	return inDate.asString(qvDate::format_iso);
}
}

TEST(qvDate, ParsesTheLayoutsWithTheYearWindow)
{
	struct Case
	{
		const char* itsText;
		qvDate::dateFormat itsFormat;
		const char* itsExpected; // nullptr: the text fails
	};
	using F = qvDate;
	// With format_auto and no long year in front, the separator picks the order: '.' puts the day
	// first, so 5.3.24 is 5 March 2024, and '/' puts the month first, so 3/5/99 is 5 March 1999.
	// The two-digit window does not apply to 150, which stays the year 150 and falls below 1970.
	const Case kCases[] = {
	    {"2024-03-05", F::format_auto, "2024-03-05"},
	    {"2024-03-05", F::format_ymd, "2024-03-05"},
	    {"05.03.2024", F::format_auto, "2024-03-05"},
	    {"05.03.2024", F::format_dmy, "2024-03-05"},
	    {"03/05/2024", F::format_auto, "2024-03-05"},
	    {"03/05/2024", F::format_mdy, "2024-03-05"},
	    // Any of the three separators in the fixed layouts.
	    {"2024/03/05", F::format_ymd, "2024-03-05"},
	    {"05-03-2024", F::format_dmy, "2024-03-05"},
	    {"03.05.2024", F::format_mdy, "2024-03-05"},
	    // Two-digit years: 0 to 69 are 20xx, 70 to 99 are 19xx.
	    {"24-3-5", F::format_auto, "2024-03-05"},
	    {"99-12-31", F::format_auto, "1999-12-31"},
	    {"69-01-01", F::format_auto, "2069-01-01"},
	    {"70-01-01", F::format_auto, "1970-01-01"},
	    {"00-01-01", F::format_auto, "2000-01-01"},
	    {"5.3.24", F::format_auto, "2024-03-05"},
	    {"3/5/99", F::format_auto, "1999-03-05"},
	    // A year above 1969 first decides the order whatever the separator.
	    {"2024.03.05", F::format_auto, "2024-03-05"},
	    {"2024/03/05", F::format_auto, "2024-03-05"},
	    // With '-' the year always comes first, so the day would be 2024.
	    {"05-03-2024", F::format_auto, nullptr},
	    // Month names: three letters, any case, the comma may have blanks around it.
	    {"Mar 5, 2024", F::format_auto, "2024-03-05"},
	    {"mar 5 , 2024", F::format_auto, "2024-03-05"},
	    {"DEC 31,1999", F::format_auto, "1999-12-31"},
	    {"Mar 5, 24", F::format_auto, "2024-03-05"},
	    {"  2024-03-05  ", F::format_auto, "2024-03-05"},
	    {"2024- 03- 05", F::format_auto, "2024-03-05"},
	    {"March 5, 2024", F::format_auto, nullptr},
	    {"Mar 5 2024", F::format_auto, nullptr},
	    {"Mar 5, 2024", F::format_ymd, nullptr},
	    {"Mar5, 2024", F::format_auto, nullptr},
	    {"Mar 32, 2024", F::format_auto, nullptr},
	    // Year range 1970 to 2100.
	    {"1969-01-01", F::format_auto, nullptr},
	    {"2101-01-01", F::format_auto, nullptr},
	    {"150-01-01", F::format_auto, nullptr},
	    {"2100-12-31", F::format_auto, "2100-12-31"},
	    {"1970-01-01", F::format_auto, "1970-01-01"},
	    // Month and day ranges, leap years.
	    {"2024-02-30", F::format_auto, nullptr},
	    {"2023-02-29", F::format_auto, nullptr},
	    {"2024-13-01", F::format_auto, nullptr},
	    {"2024-00-10", F::format_auto, nullptr},
	    {"2024-01-00", F::format_auto, nullptr},
	    {"2024-02-29", F::format_auto, "2024-02-29"},
	    {"2000-02-29", F::format_auto, "2000-02-29"},
	    {"2100-02-29", F::format_auto, nullptr},
	    // Trailing text, mixed separators, a blank before a separator, other characters.
	    {"2024-03-05x", F::format_auto, nullptr},
	    {"2024-03/05", F::format_auto, nullptr},
	    {"2024 -03-05", F::format_auto, nullptr},
	    {"2024-03", F::format_auto, nullptr},
	    {"2024:03:05", F::format_auto, nullptr},
	    {"-2024-03-05", F::format_auto, nullptr},
	    {"99999999999-01-01", F::format_auto, nullptr},
	    {"", F::format_auto, nullptr},
	    // Layouts 4 and 5 (and any other number) are not read.
	    {"20240305", F::format_compact, nullptr},
	    {"2024-03-05", F::format_compact, nullptr},
	    {"2024-03-05", F::format_iso, nullptr},
	    {"2024-03-05", static_cast<qvDate::dateFormat>(9), nullptr},
	};
	for (const auto& theCase : kCases)
	{
		// Preset to a date that no row expects, so a parse that fails but still writes part of its
		// result is noticed below.
		qvDate theDate(17, 6, 2011);
		const bool theResult = qvDate::parse(theCase.itsText, theDate, theCase.itsFormat);
		if (theCase.itsExpected)
		{
			EXPECT_TRUE(theResult) << '"' << theCase.itsText << "\" format " << theCase.itsFormat;
			EXPECT_EQ(ymd(theDate), theCase.itsExpected) << theCase.itsText;
		}
		else
		{
			EXPECT_FALSE(theResult) << '"' << theCase.itsText << "\" format " << theCase.itsFormat;
			EXPECT_EQ(ymd(theDate), "2011-06-17") << "output written on failure: " << theCase.itsText;
		}
	}
	// A null text must be refused like an empty one instead of being read.
	qvDate theDate(17, 6, 2011);
	EXPECT_FALSE(qvDate::parse(nullptr, theDate, qvDate::format_auto));
}

TEST(qvDate, WritesTheLayouts)
{
	struct Case
	{
		qvDate::dateFormat itsFormat;
		const char* itsFull;
		const char* itsTwoDigits;
		const char* itsWithoutYear;
	};
	// The columns are the text with the full year, with a two-digit year and without a year.
	// format_iso ignores both flags, and a number outside the enum, such as 42, is written in the
	// month-name layout of format_auto.
	const Case kCases[] = {
	    {qvDate::format_ymd, "2024-03-05", "24-03-05", "03-05"},
	    {qvDate::format_dmy, "05.03.2024", "05.03.24", "05.03"},
	    {qvDate::format_mdy, "03/05/2024", "03/05/24", "03/05"},
	    {qvDate::format_compact, "20240305", "240305", "0305"},
	    {qvDate::format_iso, "2024-03-05", "2024-03-05", "2024-03-05"},
	    {qvDate::format_auto, "Mar 5, 2024", "Mar 5, 24", "Mar 5"},
	    {static_cast<qvDate::dateFormat>(42), "Mar 5, 2024", "Mar 5, 24", "Mar 5"},
	};
	const qvDate theDate(5, 3, 2024);
	for (const auto& theCase : kCases)
	{
		// The first flag keeps the year and the second shortens it to two digits.
		EXPECT_EQ(theDate.asString(theCase.itsFormat, true, false), theCase.itsFull) << theCase.itsFormat;
		EXPECT_EQ(theDate.asString(theCase.itsFormat, true, true), theCase.itsTwoDigits) << theCase.itsFormat;
		EXPECT_EQ(theDate.asString(theCase.itsFormat, false, false), theCase.itsWithoutYear) << theCase.itsFormat;
	}
	// A two-digit year keeps its leading zero; written texts read back in their own layout.
	EXPECT_EQ(qvDate(9, 11, 2005).asString(qvDate::format_dmy, true, true), "09.11.05");
	// Stops at 3 because parse() refuses layouts 4 and 5. Day 9 and month 11 are valid in either
	// place, so a reader that disagreed with the writer about the order would return 11 September
	// and fail the comparison.
	for (int theFormat = 0; theFormat <= 3; ++theFormat)
		for (bool theTwoDigits : {false, true})
		{
			const auto theLayout = static_cast<qvDate::dateFormat>(theFormat);
			qvDate theRead;
			ASSERT_TRUE(qvDate::parse(qvDate(9, 11, 2005).asString(theLayout, true, theTwoDigits).c_str(), theRead,
			                          theLayout))
			    << theFormat;
			EXPECT_EQ(theRead, qvDate(9, 11, 2005)) << theFormat;
		}
}

TEST(qvDate, DayNumbersFollowTheCalendarFrom1900To2100)
{
	// Day 0 is 1 January 1900. 1 March is 31 + 28 = 59 because 1900 is no leap year, and 1 January
	// 1970 is 70 * 365 plus the 17 leap days from 1904 to 1968, which gives 25567.
	EXPECT_EQ(qvDate(1, 1, 1900).daysSince1900(), 0u);
	EXPECT_EQ(qvDate(1, 3, 1900).daysSince1900(), 59u);
	EXPECT_EQ(qvDate(1, 1, 1970).daysSince1900(), 25567u);
	EXPECT_EQ(qvDate(1, 1, 2000).daysSince1900(), 36524u);
	EXPECT_EQ(qvDate(31, 12, 2100).daysSince1900(), 73413u);

	using namespace std::chrono;
	// sys_days counts from 1970, so this origin is negative; adding days to it still gives the
	// right calendar date.
	const sys_days theOrigin = year(1900) / January / 1;
	// Walks every day up to 31 December 2100. The checks are ASSERTs so that one wrong month
	// length stops at the first bad day instead of printing thousands of failures.
	for (un32 theDay = 0; theDay <= 73413; ++theDay)
	{
		const year_month_day theExpected(theOrigin + days(theDay));
		const qvDate theDate(theDay);
		ASSERT_EQ(theDate.getYear(), static_cast<int>(theExpected.year())) << theDay;
		ASSERT_EQ(theDate.getMonth(), static_cast<unsigned>(theExpected.month())) << theDay;
		ASSERT_EQ(theDate.getDay(), static_cast<unsigned>(theExpected.day())) << theDay;
		// Closes the circle: the day number must survive the conversion to day, month and year and
		// back.
		ASSERT_EQ(theDate.daysSince1900(), theDay);
	}
}

TEST(qvDate, DayArithmetic)
{
	struct Case
	{
		qvDate itsStart;
		un32 itsDays;
		const char* itsExpected;
	};
	// addDays() takes an unsigned count, and going back relies on wrap-around: adding 0xFFFFFFFF
	// modulo 2^32 is the same as subtracting 1. In the last row 365 days back from 1 January 2025
	// reach only 2 January 2024, because 2024 has 366 days.
	const Case kCases[] = {
	    {qvDate(28, 2, 2024), 1, "2024-02-29"},
	    {qvDate(28, 2, 2023), 1, "2023-03-01"},
	    {qvDate(31, 12, 2024), 1, "2025-01-01"},
	    {qvDate(1, 1, 2024), 366, "2025-01-01"},
	    {qvDate(1, 3, 2024), 0xFFFFFFFFu, "2024-02-29"}, // the unsigned form of -1
	    {qvDate(1, 1, 2025), static_cast<un32>(-365), "2024-01-02"},
	};
	for (const auto& theCase : kCases)
	{
		// Works on a copy since addDays() changes the date in place and the failure message still
		// needs the start.
		qvDate theDate = theCase.itsStart;
		theDate.addDays(theCase.itsDays);
		EXPECT_EQ(ymd(theDate), theCase.itsExpected) << ymd(theCase.itsStart) << " + " << theCase.itsDays;
	}

	// Century years are leap years only when 400 divides them: 2000 is one, 1900 and 2100 are not.
	EXPECT_TRUE(qvDate::isLeapYear(2000));
	EXPECT_TRUE(qvDate::isLeapYear(2024));
	EXPECT_FALSE(qvDate::isLeapYear(1900));
	EXPECT_FALSE(qvDate::isLeapYear(2100));
	EXPECT_FALSE(qvDate::isLeapYear(2023));
	EXPECT_EQ(qvDate::daysInMonth(2, 2024), 29);
	EXPECT_EQ(qvDate::daysInMonth(2, 2100), 28);
	EXPECT_EQ(qvDate::daysInMonth(4, 2023), 30);
	// A month outside 1 to 12 has 0 days, so no day number can be valid in it.
	EXPECT_EQ(qvDate::daysInMonth(13, 2023), 0);
}

TEST(qvDate, EmptyDateAndConstruction)
{
	qvDate theDate;
	EXPECT_TRUE(theDate.empty());
	// An empty date still writes as a real-looking day, so callers must ask empty() and not judge
	// by the text.
	EXPECT_EQ(ymd(theDate), "1900-01-01");
	theDate = qvDate(5, 3, 2024);
	EXPECT_FALSE(theDate.empty());
	theDate.clear();
	EXPECT_TRUE(theDate.empty());

	EXPECT_TRUE(qvDate(qvDate::init_empty, true).empty());
	// An unknown init value yields an empty date, not today's.
	EXPECT_TRUE(qvDate(static_cast<qvDate::initArg>(7), false).empty());
	// Today's UTC date agrees with the clock read just before or just after (a midnight may lie between).
	const auto theUTCDate = [](std::time_t inWhen) {
		std::tm theParts{};
		gmtime_r(&inWhen, &theParts);
		return qvDate(static_cast<un16>(theParts.tm_mday), static_cast<un16>(theParts.tm_mon + 1),
		              static_cast<un16>(theParts.tm_year + 1900));
	};
	const qvDate theBefore = theUTCDate(std::time(nullptr));
	const qvDate theToday(qvDate::init_current, true);
	const qvDate theAfter = theUTCDate(std::time(nullptr));
	EXPECT_TRUE(theToday == theBefore || theToday == theAfter) << ymd(theToday);

	EXPECT_EQ(ymd(qvDate(std::string("05.03.2024"), qvDate::format_auto)), "2024-03-05");
	// Under format_ymd the first number is the year, so 05.03.2024 would need a day 2024. The
	// constructor has no result to return, and a failed parse leaves the date empty.
	EXPECT_TRUE(qvDate(std::string("05.03.2024"), qvDate::format_ymd).empty());
}

TEST(qvDate, ImpossibleValuesAreKeptAndReported)
{
	// Has to exist before the bad dates are built, since it records the assertions they raise. The
	// texts looked for are the asserted conditions themselves, so rewording a condition in qvDate
	// means changing it here too.
	qvAssertionCapture theCapture;
	const qvDate theBadMonth(10, 13, 2024);
	// The month is neither clamped nor cleared: the assertion reports it and the value stays as
	// given.
	EXPECT_EQ(theBadMonth.getMonth(), 13);
	EXPECT_TRUE(theCapture.saw("(itsMonth >= 1) && (itsMonth <= 12)"));
	const qvDate theBadDay(30, 2, 2024);
	EXPECT_EQ(theBadDay.getDay(), 30);
	EXPECT_TRUE(theCapture.saw("(itsDay >= 1) && (itsDay <= days_pr_month[isLeapYear()][itsMonth])"));
	const qvDate theUnparsed(std::string("2024-02-30"), qvDate::format_auto);
	EXPECT_TRUE(theUnparsed.empty());
	EXPECT_TRUE(theCapture.saw("false"));
	// Writing such a date must not read outside the month tables.
	EXPECT_EQ(qvDate(10, 13, 2024).asString(qvDate::format_auto), " 10, 2024");
	// A numeric layout needs no month name, so month 0 simply becomes 00. In the name layout
	// above, month 13 has no name and the text starts with the blank that would follow it.
	EXPECT_EQ(qvDate(1, 0, 2024).asString(qvDate::format_ymd), "2024-00-01");
}
