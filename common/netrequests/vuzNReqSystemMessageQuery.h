// Queries the central server's message log: rows of the log level, the text filter, the time span
// and at most the row limit, delivered to the result delegate.
#pragma once

#include <string>

#include "debug/qvInfoLog.h"
#include "netrequests/vuzNReqQuery.h"
#include "util/qvDateTime.h"

class vuzNReqSystemMessageQuery : public vuzNReqQuery
{
public:
	static constexpr un16 kType = 0x20BD;

	vuzNReqSystemMessageQuery(xwSQLQueryResultDelegate* inDelegate, qvInfoLogLevel inLevel,
	                          const std::string& inTextFilter, const qvDateTime& inFrom, const qvDateTime& inTo,
	                          un32 inRowLimit);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SystemMessageQuery"; }
	std::string getName() const override { return "SystemMessageQuery"; }
};
