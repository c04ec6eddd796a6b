// Queries the DHCP lease history: rows whose chosen field matches the search text within the time
// span, at most the row limit, delivered to the result delegate.
#pragma once

#include <string>

#include "netrequests/vuzNReqQuery.h"
#include "util/qvDateTime.h"

// The field of a lease-history row that the search text is matched against (the server's code).
enum vuzDHCPLeaseHistoryQueryField : un32
{
};

class vuzNReqDHCPLeaseQuery : public vuzNReqQuery
{
public:
	static constexpr un16 kType = 0x20BC;

	vuzNReqDHCPLeaseQuery(xwSQLQueryResultDelegate* inDelegate, vuzDHCPLeaseHistoryQueryField inField, bool inFlag1,
	                      bool inFlag2, const std::string& inSearchText, const qvDateTime& inFrom,
	                      const qvDateTime& inTo, un32 inRowLimit);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_DHCPLeaseQuery"; }
	std::string getName() const override { return "DHCPLeaseQuery"; }
};
