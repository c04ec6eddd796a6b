/*
 * Checks a clock-time type by sending text, field values and millisecond counts through it and
 * comparing the results with literal strings. The local formatter prints all four fields through
 * the getters, so the parsing and millisecond tests do not rely on the type's own text output,
 * which has a table of its own. Failed parses are checked as closely as good ones, because the
 * target value must come through them unchanged.
 */
#include <gtest/gtest.h>

#include "util/qvTime.h"

namespace
{
std::string full(const qvTime& inTime)
{
	// The widths in the format are minimums, so an hour above 99 would still print whole.
	char theBuffer[32];
	std::snprintf(theBuffer, sizeof theBuffer, "%02u:%02u:%02u.%03u", inTime.getHour(), inTime.getMinute(),
	              inTime.getSecond(), inTime.getMillisecond());
	return theBuffer;
}
}

TEST(qvTime, Parses)
{
	struct Case
	{
		const char* itsText;
		const char* itsExpected; // nullptr: the text fails
	};
	const Case kCases[] = {
	    {"10:30", "10:30:00.000"},
	    {"10:30:15", "10:30:15.000"},
	    {"10:30:15:250", "10:30:15.250"},
	    {"  10:30  ", "10:30:00.000"},
	    {"12:15 AM", "00:15:00.000"},
	    {"12:15 PM", "12:15:00.000"},
	    {"1:15 pm", "13:15:00.000"},
	    {"11:59:59 pM", "23:59:59.000"},
	    {"1:15 am", "01:15:00.000"},
	    {"13:15 PM", "13:15:00.000"},
	    {"10:30   ", "10:30:00.000"},
	    // No field is range-checked.
	    {"25:99", "25:99:00.000"},
	    {"10:30 XM", nullptr},
	    {"1030", nullptr},
	    {"10:30AM", nullptr},
	    {"10:30 AM x", nullptr},
	    {"10:", nullptr},
	    {"10:30:", nullptr},
	    {":30", nullptr},
	    {"10.30", nullptr},
	    {"10:30x", nullptr},
	    {"70000:00", nullptr}, // does not fit the hour field
	    {"", nullptr},
	};
	for (const auto& theCase : kCases)
	{
		// The sevens serve both outcomes: a failed parse must leave them alone, and a good one
		// must overwrite even the fields the text omits, so "10:30" ends in 00.000 and not 07.007.
		qvTime theTime(7, 7, 7, 7);
		const bool theResult = qvTime::parse(theCase.itsText, theTime);
		if (theCase.itsExpected)
		{
			EXPECT_TRUE(theResult) << '"' << theCase.itsText << '"';
			EXPECT_EQ(full(theTime), theCase.itsExpected) << theCase.itsText;
		}
		else
		{
			EXPECT_FALSE(theResult) << '"' << theCase.itsText << '"';
			EXPECT_EQ(full(theTime), "07:07:07.007") << theCase.itsText;
		}
	}
}

TEST(qvTime, WritesBothClocks)
{
	struct Case
	{
		qvTime itsTime;
		const char* itsSeparator;
		bool itsSeconds;
		bool its24;
		const char* itsExpected;
	};
	// On the 12-hour clock hour 0 is written as 12 AM and the hour has no leading zero, while the
	// 24-hour clock pads it: 9:05 AM against 09:05.
	const Case kCases[] = {
	    {qvTime(0, 5, 7), ":", true, true, "00:05:07"},
	    {qvTime(0, 5, 7), ":", false, false, "12:05 AM"},
	    {qvTime(9, 5, 7), ":", false, true, "09:05"},
	    {qvTime(9, 5, 7), ":", false, false, "9:05 AM"},
	    {qvTime(12, 0, 0), ":", true, false, "12:00:00 PM"},
	    {qvTime(0, 30, 0), ":", false, false, "12:30 AM"},
	    {qvTime(23, 59, 1), ".", true, false, "11.59.01 PM"},
	    {qvTime(13, 1, 2), "", true, true, "130102"},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(theCase.itsTime.asString(theCase.itsSeparator, theCase.itsSeconds, theCase.its24),
		          theCase.itsExpected);
}

TEST(qvTime, MillisecondsSinceMidnight)
{
	const qvTime theTime(90061001u); // 25 h, 1 min, 1 s, 1 ms: the hour is not reduced
	EXPECT_EQ(full(theTime), "25:01:01.001");
	EXPECT_EQ(theTime.mSecSinceMidnight(), 90061001u);
	// One less than the 86400000 milliseconds of a day.
	EXPECT_EQ(qvTime(23, 59, 59, 999).mSecSinceMidnight(), 86399999u);
	qvTime theOther;
	EXPECT_TRUE(theOther.empty());
	theOther.timeSinceMidnight(45296789u);
	// 43200000 for 12 h, 2040000 for 34 min, 56000 for 56 s and 789 add up to 45296789.
	EXPECT_EQ(full(theOther), "12:34:56.789");
	theOther.clear();
	EXPECT_TRUE(theOther.empty());
	EXPECT_TRUE(qvTime(qvTime::init_empty, false).empty());
	const qvTime theNow(qvTime::init_current, true);
	EXPECT_LT(theNow.getHour(), 24);
	// With true as the second argument the current time carries no milliseconds.
	EXPECT_EQ(theNow.getMillisecond(), 0);
}
