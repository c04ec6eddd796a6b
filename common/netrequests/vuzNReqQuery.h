// The base of the tabular queries: the reply's column names go to the result delegate, then each
// row in turn (the delegate reads the row's fields), then finalize. When a row or the delegate
// fails, the delegate hears of it through exceptionOccurred and the request fails.
#pragma once

#include "controllers/xwSQLQueryResultDelegate.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqQuery : public qvNetRequest
{
public:
	explicit vuzNReqQuery(xwSQLQueryResultDelegate* inDelegate);
	un16 doResponse(qvNetReader& inReader) override;

protected:
	xwSQLQueryResultDelegate* itsDelegate;
};
