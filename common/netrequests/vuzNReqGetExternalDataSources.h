// The external data sources, appended to the caller's list.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetExternalDataSources : public qvNetRequest
{
public:
	// Static, so it can be read without an instance.
	static constexpr un16 kType = 0x2072;

	// Explicit, so a vector is not converted to a request; the constructor itself writes no body
	// fields.
	explicit vuzNReqGetExternalDataSources(std::vector<vuzExternalDataSource>& outSources) : itsSources(outSources) {}
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetExternalDataSources"; }
	std::string getName() const override { return "GetExternalDataSources"; }

private:
	// The caller's vector, which must outlive the request.
	std::vector<vuzExternalDataSource>& itsSources;
};
