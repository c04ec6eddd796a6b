// Stores property values of DHCP servers: the definitions they belong to, the values to store and
// a second value map for the central server; the reply's result byte is kept.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "netrequests/qdNetRequest.h"

class qdNReqSetServerProperties : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6044;

	qdNReqSetServerProperties(const qvFieldDefList& inDefs, const qdFieldValueMap& inValues,
	                          const qdFieldValueMap& inSecondValues, const std::string& inSaveComment);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_SetServerProperties"; }
	std::string getName() const override { return "SetServerProperties"; }

	un8 getResult() const { return itsResult; }

private:
	un8 itsResult = 0;
};
