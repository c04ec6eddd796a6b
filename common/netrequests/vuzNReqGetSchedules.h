// Reads the schedules of objects of a type, appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

// Sends object IDs with their common type, written to the payload in the constructor, and takes
// the schedules back in doResponse. The two steps share only the reference to the caller's vector.
class vuzNReqGetSchedules : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20DE;

	vuzNReqGetSchedules(const std::vector<un32>& inObjectIDs, objectType inObjectType,
	                    std::vector<yixSchedule>& outSchedules);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetSchedules"; }
	std::string getName() const override { return "GetSchedules"; }

private:
	// Bound at construction, so the vector must outlive the request.
	std::vector<yixSchedule>& itsSchedules;
};
