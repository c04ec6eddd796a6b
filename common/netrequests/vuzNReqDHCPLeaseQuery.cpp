/*
 * Writes the search criteria to the body in a fixed order, while the delegate goes to the
 * vuzNReqQuery base.
 */
#include "netrequests/vuzNReqDHCPLeaseQuery.h"

vuzNReqDHCPLeaseQuery::vuzNReqDHCPLeaseQuery(xwSQLQueryResultDelegate* inDelegate,
                                             vuzDHCPLeaseHistoryQueryField inField, bool inFlag1, bool inFlag2,
                                             const std::string& inSearchText, const qvDateTime& inFrom,
                                             const qvDateTime& inTo, un32 inRowLimit)
    : vuzNReqQuery(inDelegate)
{
	itsWriter.putUn32(static_cast<un32>(inField));
	// Each flag takes one byte, 1 or 0, between the field code and the text.
	itsWriter.putUn8(inFlag1 ? 1 : 0);
	itsWriter.putUn8(inFlag2 ? 1 : 0);
	itsWriter.putString(inSearchText);
	itsWriter.putDateTime(inFrom);
	itsWriter.putDateTime(inTo);
	itsWriter.putUn32(inRowLimit);
}
