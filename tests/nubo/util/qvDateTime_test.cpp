/*
 * Checks a date and time kept as an unsigned 32-bit count of seconds since 1970, where 0 also
 * means empty. It covers conversion to and from calendar parts, output, parsing, calendar
 * arithmetic and stepping past a bound. Most tests are tables of inputs with the expected result
 * as ISO text. Texts that depend on the current time are parsed against a fixed moment, so results
 * do not change from day to day; one test uses the real clock and brackets it between two
 * readings.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include "support/qvAssertionCapture.h"
#include "util/qvDateTime.h"

namespace
{
// Takes the parts from year down to second, as they are read in the tables; the constructor wants
// day, month, year.
qvDateTime at(un16 inYear, un16 inMonth, un16 inDay, un16 inHour = 0, un16 inMinute = 0, un16 inSecond = 0)
{
	return qvDateTime(inDay, inMonth, inYear, inHour, inMinute, inSecond);
}

std::string text(const qvDateTime& inValue)
{
	return inValue.asString(qvDate::format_iso);
}

// A fixed "now" for every text that depends on it: Tuesday 2024-03-05 10:30:05 local time.
const qvDateTime kNow = at(2024, 3, 5, 10, 30, 5);
}

TEST(qvDateTime, CalendarConversions)
{
	EXPECT_EQ(qvDateTime::convertToDateTime(1, 1, 1970, 0, 0, 0), 0u);
	// One second before the epoch gives 0, the empty value, and does not wrap to a huge count.
	EXPECT_EQ(qvDateTime::convertToDateTime(31, 12, 1969, 23, 59, 59), 0u);
	// One full day of 86400 seconds plus one.
	EXPECT_EQ(qvDateTime::convertToDateTime(2, 1, 1970, 0, 0, 1), 86401u);
	EXPECT_EQ(qvDateTime::convertToDateTime(5, 3, 2024, 10, 30, 5), 1709634605u);
	// Beyond the range of a signed 32-bit count, but the unsigned one still holds it.
	EXPECT_EQ(qvDateTime::convertToDateTime(31, 12, 2100, 23, 59, 59), 4133980799u);

	const qvDateTime theValue(1709634605u);
	EXPECT_EQ(theValue.getDate(), qvDate(5, 3, 2024));
	EXPECT_EQ(theValue.getTime(), qvTime(10, 30, 5));
	// The fourth part of the time, 999, is dropped, as the value holds whole seconds only.
	EXPECT_EQ(qvDateTime(qvDate(5, 3, 2024), qvTime(10, 30, 5, 999)), theValue);
	EXPECT_EQ(at(2024, 3, 5, 10, 30, 5), theValue);

	qvDateTime theHours;
	// From 1601 to 1970 there are 369 years with 89 leap days, 134774 days in all; times 24 that
	// is 3234576 hours, so this has to be second 0.
	theHours.setTimeAsHoursSince1601(3234576u);
	EXPECT_EQ(theHours.getTimeAsSecSince1970(), 0u);
	theHours.setTimeAsHoursSince1601(3234576u + 24u);
	EXPECT_EQ(text(theHours), "1970-01-02T00:00:00");
	EXPECT_EQ(theHours.getTimeAsHoursSince1601(), 3234600u);
	// 7199 seconds are one second short of two hours. The conversion rounds down, so just one hour
	// is added.
	EXPECT_EQ(qvDateTime(7199u).getTimeAsHoursSince1601(), 3234577u);

	EXPECT_TRUE(kEmptyDateTime.empty());
	EXPECT_TRUE(qvDateTime().empty());
	EXPECT_TRUE(qvDateTime(qvDateTime::init_empty, true).empty());
	EXPECT_LT(qvDateTime(5u), qvDateTime(6u));
}

TEST(qvDateTime, ImpossibleTimeOfDayIsReportedAndComputed)
{
	qvAssertionCapture theCapture;
	// Hour 24 trips the check but is still computed as 24 * 3600 = 86400, the start of the next
	// day.
	EXPECT_EQ(qvDateTime::convertToDateTime(1, 1, 1970, 24, 0, 0), 86400u);
	EXPECT_TRUE(theCapture.saw("inHour < 24 && inMinute < 60 && inSecond < 60"));
}

TEST(qvDateTime, Texts)
{
	const qvDateTime theValue = at(2024, 3, 5, 10, 30, 5);
	// The three flags ask for the year, its two-digit form and the seconds. The ISO form ignores
	// them: it prints a four-digit year and the seconds although these flags ask for neither.
	EXPECT_EQ(theValue.asString(qvDate::format_iso, false, true, false), "2024-03-05T10:30:05");
	EXPECT_EQ(theValue.asString(qvDate::format_dmy, true, false, false), "05.03.2024 10:30");
	EXPECT_EQ(theValue.asString(qvDate::format_dmy, true, true, true), "05.03.24 10:30:05");
	EXPECT_EQ(theValue.asString(qvDate::format_auto, true, false, true), "Mar 5, 2024 10:30:05");
	// With the first flag off, the year and its separator disappear.
	EXPECT_EQ(theValue.asString(qvDate::format_mdy, false, false, false), "03/05 10:30");
	EXPECT_EQ(at(2024, 3, 5, 22, 0, 0).asString(qvDate::format_compact, true, false, true), "20240305 22:00:00");
}

TEST(qvDateTime, ParsesAbsoluteTexts)
{
	struct Case
	{
		const char* itsText;
		const char* itsExpected; // nullptr: the text fails
	};
	// A zone suffix and a fraction are accepted but change nothing: 10:30:05.123+02:00 stays
	// 10:30:05. Hour 25 carries over to 01:30:05 on the next day, while 30 February fails. AM and
	// PM turn the hour into its 24-hour form, so 10:30 PM is 22:30 and 12:15 AM is 00:15. Blanks
	// around the text and extra blanks between date and time are skipped. A day before 1970 cannot
	// be held and fails.
	const Case kCases[] = {
	    {"2024-03-05T10:30:05Z", "2024-03-05T10:30:05"},
	    {"2024-03-05T10:30:05.123+02:00", "2024-03-05T10:30:05"},
	    {"2024-03-05T10:30:05", "2024-03-05T10:30:05"},
	    {"2024-03-05T25:30:05", "2024-03-06T01:30:05"},
	    {"2024-03-05Tab:30:05", nullptr},
	    {"2024-02-30T10:30:05", nullptr},
	    {"2024-03-05", "2024-03-05T00:00:00"},
	    {"  05.03.2024  ", "2024-03-05T00:00:00"},
	    // A time alone falls on today's (the injected) date.
	    {"10:30", "2024-03-05T10:30:00"},
	    {"23:59:59", "2024-03-05T23:59:59"},
	    {"2024-03-05 10:30 PM", "2024-03-05T22:30:00"},
	    {"2024-03-05 10:30  pm", "2024-03-05T22:30:00"},
	    {"05.03.2024 22:30", "2024-03-05T22:30:00"},
	    {"05.03.2024   22:30:01", "2024-03-05T22:30:01"},
	    {"03/05/2024 12:15 AM", "2024-03-05T00:15:00"},
	    {"Mar 5, 2024 10:30", "2024-03-05T10:30:00"},
	    {"Mar 5, 2024 10:30:01 AM", "2024-03-05T10:30:01"},
	    // A month-name date needs a time behind it, a time with AM or PM a date in front of it.
	    {"Mar 5, 2024", nullptr},
	    {"10:30 PM", nullptr},
	    {"PM", nullptr},
	    {"2024-03-05 PM", nullptr},
	    {"2024-03-05 10:30 XM", nullptr},
	    {"2024-03-05 1030", nullptr},
	    {"1969-12-31 10:00", nullptr},
	    {"yesterday", nullptr},
	    {"", nullptr},
	    {"   ", nullptr},
	};
	for (const auto& theCase : kCases)
	{
		// A start value that no case expects, so a failed parse that still wrote to its output
		// would be noticed.
		qvDateTime theValue(77u);
		const bool theResult = qvDateTime::parse(theCase.itsText, theValue, kNow);
		if (theCase.itsExpected)
		{
			EXPECT_TRUE(theResult) << '"' << theCase.itsText << '"';
			EXPECT_EQ(text(theValue), theCase.itsExpected) << theCase.itsText;
		}
		else
		{
			EXPECT_FALSE(theResult) << '"' << theCase.itsText << '"';
			EXPECT_EQ(theValue.getTimeAsSecSince1970(), 77u) << theCase.itsText;
		}
	}
}

TEST(qvDateTime, ParsesRelativeTexts)
{
	struct Case
	{
		const char* itsText;
		const char* itsExpected; // nullptr: the text fails
	};
	// A text is a sign, a count and one unit letter, applied to the fixed moment: +90s takes
	// 10:30:05 to 10:31:35. Case separates minutes (m) from months (M). The number after the sign
	// may have a sign of its own, so +-1d goes one day back. A missing unit, a letter that is no
	// unit, a letter before the number, or a count too large for the number type makes the text
	// fail.
	const Case kCases[] = {
	    {"+2d", "2024-03-07T10:30:05"},
	    {"-1w", "2024-02-27T10:30:05"},
	    {"+3M", "2024-06-05T10:30:05"},
	    {"-3M", "2023-12-05T10:30:05"},
	    {"+1y", "2025-03-05T10:30:05"},
	    {"+90s", "2024-03-05T10:31:35"},
	    {"+5m", "2024-03-05T10:35:05"},
	    {"-5h", "2024-03-05T05:30:05"},
	    {"+ 2d", "2024-03-07T10:30:05"},
	    {"  +2d  ", "2024-03-07T10:30:05"},
	    {"+2days", "2024-03-07T10:30:05"}, // what follows the unit letter is ignored
	    {"+-1d", "2024-03-04T10:30:05"},
	    {"+0d", "2024-03-05T10:30:05"},
	    {"+1x", nullptr},
	    {"+1D", nullptr}, // unit letters are case-sensitive
	    {"+5", nullptr},
	    {"-5", nullptr},
	    {"+d2", nullptr},
	    {"+99999999999d", nullptr},
	    {"+12", nullptr},
	};
	for (const auto& theCase : kCases)
	{
		qvDateTime theValue(77u);
		const bool theResult = qvDateTime::parse(theCase.itsText, theValue, kNow);
		if (theCase.itsExpected)
		{
			// The text is part of the message because the whole table runs through one loop, and
			// the line number alone would not tell the case.
			EXPECT_TRUE(theResult) << '"' << theCase.itsText << '"';
			EXPECT_EQ(text(theValue), theCase.itsExpected) << theCase.itsText;
		}
		else
		{
			EXPECT_FALSE(theResult) << '"' << theCase.itsText << '"';
			EXPECT_EQ(theValue.getTimeAsSecSince1970(), 77u) << theCase.itsText;
		}
	}
}

TEST(qvDateTime, TextsAgainstTheRealClock)
{
	// The forms without an injected "now" count from the local clock read around the call.
	const auto theLocalNow = [] {
		const std::time_t theClock = std::time(nullptr);
		std::tm theParts{};
		localtime_r(&theClock, &theParts);
		// The C library counts months from 0 and years from 1900, hence the + 1 and + 1900.
		return qvDateTime(static_cast<un16>(theParts.tm_mday), static_cast<un16>(theParts.tm_mon + 1),
		                  static_cast<un16>(theParts.tm_year + 1900), static_cast<un16>(theParts.tm_hour),
		                  static_cast<un16>(theParts.tm_min), static_cast<un16>(theParts.tm_sec));
	};
	// Read before and again after the calls. The clock may tick in between, so results are checked
	// against this range and not against one exact value.
	const qvDateTime theBefore = theLocalNow();
	qvDateTime theParsed;
	ASSERT_TRUE(qvDateTime::parse("+2d", theParsed));
	const qvDateTime theCurrent(qvDateTime::init_current, false);
	const qvDateTime theAfter = theLocalNow();
	// Two days are 172800 seconds in this count, which is built from local calendar parts and has
	// no gaps at daylight saving changes.
	EXPECT_GE(theParsed.getTimeAsSecSince1970(), theBefore.getTimeAsSecSince1970() + 2 * 86400);
	EXPECT_LE(theParsed.getTimeAsSecSince1970(), theAfter.getTimeAsSecSince1970() + 2 * 86400);
	EXPECT_GE(theCurrent, theBefore);
	EXPECT_LE(theCurrent, theAfter);
	// One second after the epoch lies behind any real clock; the largest count, in the year 2106,
	// lies ahead.
	EXPECT_TRUE(qvDateTime(1u).passed());
	EXPECT_FALSE(qvDateTime(0xFFFFFFFFu).passed());
}

TEST(qvDateTime, FromString)
{
	// An empty text is a valid way to write the empty value, so it does not throw.
	EXPECT_TRUE(qvDateTime::from_string("").empty());
	EXPECT_EQ(text(qvDateTime::from_string("2024-03-05 10:30")), "2024-03-05T10:30:00");
	try
	{
		qvDateTime::from_string("2024-02-30");
		// Reached only when from_string returns normally, which would otherwise let the test pass
		// unnoticed.
		FAIL() << "no exception";
	}
	catch (const std::invalid_argument& inError)
	{
		EXPECT_STREQ(inError.what(), "Trying to convert string to qvDateTime: 2024-02-30");
	}
	// The constructor takes the same texts but never reports a bad one: it yields the empty value
	// where from_string throws.
	EXPECT_TRUE(qvDateTime(std::string("not a date")).empty());
	EXPECT_EQ(text(qvDateTime(std::string("2024-03-05T10:30:05"))), "2024-03-05T10:30:05");
}

TEST(qvDateTime, CalendarArithmetic)
{
	struct Case
	{
		qvDateTime itsStart;
		int32 itsCount;
		qvTimeUnit itsUnit;
		const char* itsExpected;
	};
	// Months and years keep the day of the month. If the target month has no such day, the result
	// is the first of the month after it: 31 January 2024 plus one month would be 31 February and
	// becomes 1 March, and 29 February plus one year becomes 1 March 2025. The time of day is
	// kept. Counts may cross year ends in both directions, as with -13 months from January 2024 to
	// December 2022. An unknown unit leaves the value alone.
	const Case kCases[] = {
	    {at(2024, 1, 31, 10, 0), 1, timeUnit_months, "2024-03-01T10:00:00"},
	    {at(2024, 1, 15, 10, 30), -1, timeUnit_months, "2023-12-15T10:30:00"},
	    {at(2024, 1, 31), -13, timeUnit_months, "2022-12-31T00:00:00"},
	    {at(2024, 3, 31), -1, timeUnit_months, "2024-03-01T00:00:00"},
	    {at(2024, 12, 31, 8, 0), 2, timeUnit_months, "2025-03-01T08:00:00"},
	    {at(2024, 12, 31), 1, timeUnit_months, "2025-01-31T00:00:00"},
	    {at(2024, 11, 30), 13, timeUnit_months, "2025-12-30T00:00:00"},
	    {at(2024, 1, 1), -12, timeUnit_months, "2023-01-01T00:00:00"},
	    {at(2024, 1, 1), 24, timeUnit_months, "2026-01-01T00:00:00"},
	    {at(2023, 12, 31), -10, timeUnit_months, "2023-03-01T00:00:00"},
	    {at(2024, 2, 29, 12, 0), 1, timeUnit_years, "2025-03-01T12:00:00"},
	    {at(2024, 2, 29, 12, 0), 4, timeUnit_years, "2028-02-29T12:00:00"},
	    {at(2024, 2, 29), -100, timeUnit_years, "1970-01-01T00:00:00"}, // before 1970: the empty value
	    {at(2024, 1, 1), 3, timeUnit_weeks, "2024-01-22T00:00:00"},
	    {at(2024, 1, 1), -1, timeUnit_days, "2023-12-31T00:00:00"},
	    {at(2024, 1, 1), 36, timeUnit_hours, "2024-01-02T12:00:00"},
	    {at(2024, 1, 1), -1, timeUnit_seconds, "2023-12-31T23:59:59"},
	    {at(2024, 1, 1), 90, timeUnit_minutes, "2024-01-01T01:30:00"},
	    {at(2024, 1, 1), 1, static_cast<qvTimeUnit>(7), "2024-01-01T00:00:00"},
	};
	for (const auto& theCase : kCases)
	{
		qvDateTime theValue = theCase.itsStart;
		theValue.addTime(theCase.itsCount, theCase.itsUnit);
		EXPECT_EQ(text(theValue), theCase.itsExpected)
		    << text(theCase.itsStart) << " + " << theCase.itsCount << " unit " << theCase.itsUnit;
	}
	// Seconds wrap modulo 2^32.
	qvDateTime theWrap(10u);
	// 10 - 11 is -1, which as an unsigned count is the largest value, not 0 as for calendar steps
	// that fall before 1970.
	theWrap.addTime(-11, timeUnit_seconds);
	EXPECT_EQ(theWrap.getTimeAsSecSince1970(), 0xFFFFFFFFu);
}

TEST(qvDateTime, UnknownUnitIsReported)
{
	qvAssertionCapture theCapture;
	qvDateTime theValue = at(2024, 1, 1);
	// The value has to survive an unknown unit unchanged; the recorded expression is the plain
	// "false" of that branch.
	theValue.addTime(1, static_cast<qvTimeUnit>(9));
	EXPECT_EQ(text(theValue), "2024-01-01T00:00:00");
	EXPECT_TRUE(theCapture.saw("false"));
	theCapture.reset();
	// 2024 - 60 is 1964, below the supported years, so the range check on the computed year
	// reports it.
	theValue.addTime(-60, timeUnit_years);
	EXPECT_TRUE(theCapture.saw("theYear >= 1970 && theYear <= 2100"));
}

TEST(qvDateTime, MoveBeyond)
{
	struct Case
	{
		qvDateTime itsStart;
		qvDateTime itsOther;
		int32 itsCount;
		qvTimeUnit itsUnit;
		const char* itsExpected;
	};
	// The two kinds of step treat the bound differently. Weeks and months may land on it: from 1
	// January by weeks, the 22nd is reached and kept. Fixed steps must pass it: 01:00 by one hour
	// with the bound at 01:00 gives 02:00. For them only the remainder of the start matters: a
	// start at 06:00 by days, with the bound on 10 January at 12:00, gives 06:00 on the 11th,
	// whereas a start at 18:00 still fits on the 10th.
	const Case kCases[] = {
	    // Weeks and months step from the value until it is no longer before the bound.
	    {at(2024, 1, 1), at(2024, 1, 20), 1, timeUnit_weeks, "2024-01-22T00:00:00"},
	    {at(2024, 1, 1), at(2024, 1, 22), 1, timeUnit_weeks, "2024-01-22T00:00:00"},
	    {at(2024, 1, 1), at(2024, 2, 20), 2, timeUnit_weeks, "2024-02-26T00:00:00"},
	    {at(2024, 1, 31, 9, 0), at(2024, 4, 15), 1, timeUnit_months, "2024-05-01T09:00:00"},
	    {at(2024, 1, 15), at(2024, 4, 15), 1, timeUnit_months, "2024-04-15T00:00:00"},
	    {at(2024, 1, 15), at(2024, 4, 16), 3, timeUnit_months, "2024-07-15T00:00:00"},
	    // Already at or after the bound: nothing happens.
	    {at(2024, 5, 1), at(2024, 4, 15), 1, timeUnit_months, "2024-05-01T00:00:00"},
	    {at(2024, 5, 1), at(2024, 5, 1), 1, timeUnit_weeks, "2024-05-01T00:00:00"},
	    // Fixed steps: the first point after the bound with the old remainder modulo the step.
	    {at(2024, 1, 1, 6, 0), at(2024, 1, 10, 12, 0), 1, timeUnit_days, "2024-01-11T06:00:00"},
	    {at(2024, 1, 1, 18, 0), at(2024, 1, 10, 12, 0), 1, timeUnit_days, "2024-01-10T18:00:00"},
	    {at(2024, 1, 1, 0, 15), at(2024, 1, 1, 10, 0), 2, timeUnit_hours, "2024-01-01T10:15:00"},
	    {at(2024, 1, 1, 0, 0, 7), at(2024, 1, 1, 0, 5, 0), 30, timeUnit_seconds, "2024-01-01T00:05:07"},
	    {at(2024, 1, 1, 0, 0), at(2024, 1, 1, 1, 0), 15, timeUnit_minutes, "2024-01-01T01:15:00"},
	    {at(2024, 1, 1, 1, 0), at(2024, 1, 1, 1, 0), 1, timeUnit_hours, "2024-01-01T02:00:00"},
	    // The fixed steps move even a value that lies after the bound.
	    {at(2024, 2, 1, 6, 0), at(2024, 1, 10, 12, 0), 1, timeUnit_days, "2024-01-11T06:00:00"},
	    // No step, or a negative one: nothing moves.
	    {at(2024, 1, 1), at(2024, 2, 1), 0, timeUnit_days, "2024-01-01T00:00:00"},
	    {at(2024, 1, 1), at(2024, 2, 1), -1, timeUnit_weeks, "2024-01-01T00:00:00"},
	};
	for (const auto& theCase : kCases)
	{
		// A copy, because the cases are const and the start is needed again for the message.
		qvDateTime theValue = theCase.itsStart;
		theValue.moveBeyond(theCase.itsOther, theCase.itsCount, theCase.itsUnit);
		EXPECT_EQ(text(theValue), theCase.itsExpected) << text(theCase.itsStart) << " beyond " << text(theCase.itsOther)
		                                               << " by " << theCase.itsCount << " unit " << theCase.itsUnit;
	}
	// Near the end of the 32-bit range the stepping stops instead of wrapping around.
	qvDateTime theLate(0xFFFFFFFFu - 1000u);
	// Only 1000 seconds of range are left and a week has 604800. A wrapped step would land near
	// 1970, again before the bound, and the stepping would start over from there, so the value
	// stays as it was.
	theLate.moveBeyond(qvDateTime(0xFFFFFFFFu), 1, timeUnit_weeks);
	EXPECT_EQ(theLate.getTimeAsSecSince1970(), 0xFFFFFFFFu - 1000u);
}
