// A time of day: hour, minute, second and millisecond, with its text forms.
#pragma once

#include <string>

#include "qvTypes.h"

class qvTime
{
public:
	enum initArg : int
	{
		init_empty = 0,
		init_current = 1
	};

	// The empty time, 00:00:00.000.
	qvTime() = default;
	qvTime(un16 inHour, un16 inMinute, un16 inSecond, un16 inMillisecond = 0);
	// Milliseconds since midnight; the hour is not reduced modulo 24.
	explicit qvTime(un32 inMsecSinceMidnight);
	// The current time of day (UTC or local) for init_current, else the empty time.
	qvTime(initArg inInit, bool inUTC);

	un16 getHour() const { return itsHour; }
	un16 getMinute() const { return itsMinute; }
	un16 getSecond() const { return itsSecond; }
	un16 getMillisecond() const { return itsMillisecond; }

	void timeSinceMidnight(un32 inMsec);
	un32 mSecSinceMidnight() const;
	// The current hour, minute and second of the system clock, millisecond 0.
	void getCurrentTime(bool inUTC);

	void clear();
	bool empty() const;

	// 24-hour: 09:05[:07]; 12-hour: 9:05[:07] AM.
	std::string asString(const std::string& inSeparator = ":", bool inWithSeconds = true,
	                     bool inTwentyFourHour = true) const;

	// Reads hour:minute[:second[:millisecond]] [AM|PM]; outTime is written only on success.
	// The fields are not range-checked.
	static bool parse(const char* inText, qvTime& outTime);

	bool operator==(const qvTime& inOther) const
	{
		return itsHour == inOther.itsHour && itsMinute == inOther.itsMinute && itsSecond == inOther.itsSecond &&
		       itsMillisecond == inOther.itsMillisecond;
	}
	bool operator!=(const qvTime& inOther) const { return !(*this == inOther); }

private:
	un16 itsHour = 0;
	un16 itsMinute = 0;
	un16 itsSecond = 0;
	un16 itsMillisecond = 0;
};
