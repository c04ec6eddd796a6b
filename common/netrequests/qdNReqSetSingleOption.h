// Sets one DHCP option (by its option number) on DHCP servers, scope instances and reservations,
// given as three parallel ID lists (the undefined ID where the option is not set on a reservation).
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvFieldUtil.h"
#include "netobjects/qvNetRequest.h"

class qdNReqSetSingleOption : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6061;

	qdNReqSetSingleOption(un32 inOption, un32 inServerID, un32 inScopeInstanceID, un32 inReservationID,
	                      const qvFieldValue& inValue, const std::string& inSaveComment);
	qdNReqSetSingleOption(un32 inOption, const std::vector<un32>& inServerIDs,
	                      const std::vector<un32>& inScopeInstanceIDs, const std::vector<un32>& inReservationIDs,
	                      const qvFieldValueList& inValues, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_SetSingleOption"; }
	std::string getName() const override { return "SetSingleOption"; }
};
