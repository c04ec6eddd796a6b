// Today by the UTC calendar, the day the address windows' Last Seen texts are measured against;
// read from the clock at most once a day. Main thread only.
#pragma once

#include <cstdint>

#include "util/qvDate.h"

class xwUTCToday
{
public:
	const qvDate& get();

private:
	qvDate itsToday;
	// Seconds since 1970 at which itsToday ends; 0 before it is read.
	std::int64_t itsEnds = 0;
};
