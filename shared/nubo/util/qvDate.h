// A calendar date: day numbers since 1 January 1900, day arithmetic and the five date texts.
#pragma once

#include <string>

#include "qvTypes.h"

class qvDate
{
public:
	// The text layout: 1 y-m-d, 2 d.m.y, 3 m/d/y, 4 ymd, 5 ISO y-m-d; any other value the month name.
	// For parsing, 0 recognises the layout from the text.
	enum dateFormat : int
	{
		format_auto = 0,
		format_ymd = 1,
		format_dmy = 2,
		format_mdy = 3,
		format_compact = 4,
		format_iso = 5
	};
	enum initArg : int
	{
		init_empty = 0,
		init_current = 1
	};

	// The empty date, 1900-01-01.
	qvDate() = default;
	// Stores the values as given; impossible values are reported by the debug checks only.
	qvDate(un16 inDay, un16 inMonth, un16 inYear);
	// Today's date for init_current (UTC or local), else the empty date.
	qvDate(initArg inInit, bool inUTC);
	explicit qvDate(un32 inDaysSince1900);
	// Parses the text; the date stays empty when it does not parse.
	qvDate(const std::string& inText, dateFormat inFormat);

	un16 getDay() const { return itsDay; }
	un16 getMonth() const { return itsMonth; }
	un16 getYear() const { return itsYear; }

	// Today's date from the system clock; unchanged when the clock cannot be converted.
	void getCurrentDate(bool inUTC);

	un32 daysSince1900() const;
	void dateSince1900(un32 inDays);
	// Moves by the number of days, modulo 2^32 (the unsigned form of a negative count moves back).
	void addDays(un32 inDays);

	bool isLeapYear() const { return isLeapYear(itsYear); }
	static bool isLeapYear(un32 inYear);
	// Length of the month in that year; 0 for a month outside 1 to 12.
	static un16 daysInMonth(un32 inMonth, un32 inYear);

	void clear();
	bool empty() const;

	std::string asString(dateFormat inFormat, bool inWithYear = true, bool inTwoDigitYear = false) const;

	// Reads a date text; outDate is written only when the text is a valid date.
	static bool parse(const char* inText, qvDate& outDate, dateFormat inFormat);

	bool operator==(const qvDate& inOther) const
	{
		return itsDay == inOther.itsDay && itsMonth == inOther.itsMonth && itsYear == inOther.itsYear;
	}
	bool operator!=(const qvDate& inOther) const { return !(*this == inOther); }

	static const un16 days_pr_month[2][13];
	static const un16 cum_days_pr_month[2][13];
	static const char* const names_of_month[13];

private:
	void checkValues() const;

	un16 itsDay = 1;
	un16 itsMonth = 1;
	un16 itsYear = 1900;
};
