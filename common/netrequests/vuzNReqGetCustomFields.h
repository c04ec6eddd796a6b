// The custom-field definitions of one object kind, with a set of texts and a flag that come with
// them; all three appended to or written into the caller's targets.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetCustomFields : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20DA;

	vuzNReqGetCustomFields(un32 inObjectType, std::vector<vuzCustomField>& outFields, std::set<std::string>& outTexts,
	                       bool& outFlag);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetCustomFields"; }
	std::string getName() const override { return "GetCustomFields"; }

private:
	std::vector<vuzCustomField>& itsFields;
	std::set<std::string>& itsTexts;
	bool& itsFlag;
};
