/*
 * Turns two optional texts into a date range.
 */
#include "controllers/xwQueryDates.h"

#include "controllers/xwEntryException.h"

namespace xwQueryDates
{
namespace
{
void parseOne(const std::string& inText, qvDateTime& outDate, int32 inField)
{
	// Cleared first, so an empty text leaves no date.
	outDate.clear();
	if (!inText.empty() && !qvDateTime::parse(inText, outDate))
		throw xwEntryException(2049, "\"$s\" is not a legal date", 's', inText, inField);
}
}

void parseRange(const std::string& inFrom, const std::string& inTo, qvDateTime& outFrom, qvDateTime& outTo)
{
	qvDateTime theFrom;
	qvDateTime theTo;
	parseOne(inFrom, theFrom, 2);
	parseOne(inTo, theTo, 3);
	// 86399 seconds is 23:59:59; a colon marks a given time.
	if (!inTo.empty() && inTo.find(':') == std::string::npos)
		theTo.addTime(86399, timeUnit_seconds);
	// Assigned last, so a throw leaves the caller's dates unchanged.
	outFrom = theFrom;
	outTo = theTo;
}
}
