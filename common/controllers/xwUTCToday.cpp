/*
 * Caches a date and refreshes it once the clock reaches the next UTC midnight.
 */
#include "controllers/xwUTCToday.h"

#include <ctime>

const qvDate& xwUTCToday::get()
{
	const std::int64_t theNow = static_cast<std::int64_t>(std::time(nullptr));
	if (theNow >= itsEnds)
	{
		itsToday.getCurrentDate(true);
		// Rounds up to the next midnight: 90000 gives 172800.
		itsEnds = (theNow / 86400 + 1) * 86400;
	}
	return itsToday;
}
