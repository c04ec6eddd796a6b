// Changes groups; the reply's serials go to the groups in order.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqModifyGroups : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20A7;

	// Explicit, so a vector of groups does not silently convert into a request.
	explicit vuzNReqModifyGroups(std::vector<vuzGroupInfo>& ioGroups);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ModifyGroups"; }
	std::string getName() const override { return "ModifyGroups"; }

private:
	// Refers to the caller's vector, which must outlive the request and keep its order until
	// doResponse has matched serials by index.
	std::vector<vuzGroupInfo>& itsGroups;
};
