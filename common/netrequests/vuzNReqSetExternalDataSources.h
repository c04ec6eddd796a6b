// Replaces the external data sources with the given list. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetExternalDataSources : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2073;

	explicit vuzNReqSetExternalDataSources(const std::vector<vuzExternalDataSource>& inSources);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetExternalDataSources"; }
	std::string getName() const override { return "SetExternalDataSources"; }
};
