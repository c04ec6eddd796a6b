// A point in time as an unsigned 32-bit count of seconds since 1970-01-01 00:00:00, with calendar
// arithmetic and its texts. A value made from the local clock counts local wall-clock time as if it
// were UTC; 0 is the empty date-time.
#pragma once

#include <string>

#include "qvTypes.h"
#include "util/qvDate.h"
#include "util/qvTime.h"

enum qvTimeUnit : int
{
	timeUnit_seconds = 0,
	timeUnit_minutes = 1,
	timeUnit_hours = 2,
	timeUnit_days = 3,
	timeUnit_weeks = 4,
	timeUnit_months = 5,
	timeUnit_years = 6
};

class qvDateTime
{
public:
	enum initArg : int
	{
		init_empty = 0,
		init_current = 1
	};

	qvDateTime() = default;
	explicit qvDateTime(un32 inSecondsSince1970) : itsSeconds(inSecondsSince1970) {}
	qvDateTime(un16 inDay, un16 inMonth, un16 inYear, un16 inHour, un16 inMinute, un16 inSecond);
	qvDateTime(const qvDate& inDate, const qvTime& inTime);
	// The current date-time (UTC or local) for init_current, else the empty one.
	qvDateTime(initArg inInit, bool inUTC);
	// Parses the text; a text that does not parse leaves the empty date-time.
	explicit qvDateTime(const std::string& inText);

	void setTimeAsSecSince1970(un32 inSeconds) { itsSeconds = inSeconds; }
	un32 getTimeAsSecSince1970() const { return itsSeconds; }

	// Seconds since 1970 of the calendar values; 0 for a date before 1970. The values are not checked
	// (the debug check reports an impossible time of day) and the result wraps at 32 bits.
	static un32 convertToDateTime(un16 inDay, un16 inMonth, un16 inYear, un16 inHour, un16 inMinute,
	                              un16 inSecond);

	qvDate getDate() const;
	qvTime getTime() const;

	// The current date and time of day, both taken from one reading of the clock.
	void getCurrentDateTime(bool inUTC);
	// True when the value lies before the current local date-time.
	bool passed() const;

	void setTimeAsHoursSince1601(un32 inHours);
	un32 getTimeAsHoursSince1601() const;

	void clear() { itsSeconds = 0; }
	bool empty() const { return itsSeconds == 0; }

	// Adds n units; months and years follow the calendar (a day the target month lacks becomes the
	// first of the month after it).
	void addTime(int32 inCount, qvTimeUnit inUnit);
	// Steps the value past inOther. Weeks, months and years: adds n units until the value is no longer
	// before inOther (nothing when it already is not). Seconds to days: the first point after inOther
	// with the value's remainder modulo the step. A step of zero or less moves nothing.
	void moveBeyond(const qvDateTime& inOther, int32 inCount, qvTimeUnit inUnit);

	// Layout 5: 2024-03-05T10:30:05 whatever the flags; every other layout: the date text, a blank and
	// the 24-hour time, with seconds when asked.
	std::string asString(qvDate::dateFormat inFormat, bool inWithYear = true, bool inTwoDigitYear = false,
	                     bool inWithSeconds = false) const;

	// Reads an absolute date-time text, or a relative one (+2d, -1w) counted from the current local
	// date-time. outDateTime is written only on success.
	static bool parse(const std::string& inText, qvDateTime& outDateTime);
	// The same with the moment "now" given: relative texts count from it and a time of day alone
	// falls on its date.
	static bool parse(const std::string& inText, qvDateTime& outDateTime, const qvDateTime& inNow);
	// The empty text gives the empty date-time; a text that does not parse throws std::invalid_argument.
	static qvDateTime from_string(const std::string& inText);

	auto operator<=>(const qvDateTime& inOther) const = default;
	bool operator==(const qvDateTime& inOther) const = default;

private:
	un32 itsSeconds = 0;
};

// The unset date-time.
inline const qvDateTime kEmptyDateTime;
