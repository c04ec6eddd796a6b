// The DHCP groups of an object, each row with its reservations and the user's option access,
// handed one by one to the caller's delegate.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class qdNReqGetGroupList : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6048;

	class responseDelegate
	{
	public:
		virtual ~responseDelegate() = default;
		// The reply's first field, before any row.
		virtual void beginGroups(bool inValue) = 0;
		// One group row; the reservations live only for the call.
		virtual void addGroup(un32 inID, const std::string& inName, un32 inValue, bool inFlag1, bool inCanReadOptions,
		                      bool inCanWriteOptions, bool inFlag2,
		                      const std::vector<vuzReservationInfo>& inReservations) = 0;
	};

	qdNReqGetGroupList(objectType inObjectType, un32 inID, responseDelegate* inDelegate);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetGroupList"; }
	std::string getName() const override { return "GetGroupList"; }

private:
	responseDelegate* itsDelegate;
};
