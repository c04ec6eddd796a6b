// The values of one DHCP option (by its option number) on DHCP servers, scope instances and
// reservations, given as three parallel ID lists (the undefined ID where the option is not asked
// of a reservation). The values are appended to the caller's list.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvFieldUtil.h"
#include "netobjects/qvNetRequest.h"

class qdNReqGetSingleOption : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6060;

	qdNReqGetSingleOption(un32 inOption, un32 inServerID, un32 inScopeInstanceID, un32 inReservationID,
	                      qvFieldValueList& outValues);
	qdNReqGetSingleOption(un32 inOption, const std::vector<un32>& inServerIDs,
	                      const std::vector<un32>& inScopeInstanceIDs, const std::vector<un32>& inReservationIDs,
	                      qvFieldValueList& outValues);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetSingleOption"; }
	std::string getName() const override { return "GetSingleOption"; }

private:
	qvFieldValueList& itsValues;
};
