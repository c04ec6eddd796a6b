/*
 * Puts the five search criteria into the payload in a fixed order, while the result delegate goes
 * to the query base class.
 */
#include "netrequests/vuzNReqSystemMessageQuery.h"

vuzNReqSystemMessageQuery::vuzNReqSystemMessageQuery(xwSQLQueryResultDelegate* inDelegate, qvInfoLogLevel inLevel,
                                                     const std::string& inTextFilter, const qvDateTime& inFrom,
                                                     const qvDateTime& inTo, un32 inRowLimit)
    : vuzNReqQuery(inDelegate)
{
	// The level travels as 32 bits, whatever the enum's own size.
	itsWriter.putUn32(static_cast<un32>(inLevel));
	itsWriter.putString(inTextFilter);
	itsWriter.putDateTime(inFrom);
	itsWriter.putDateTime(inTo);
	itsWriter.putUn32(inRowLimit);
}
