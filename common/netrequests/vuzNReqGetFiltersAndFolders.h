// The saved filters and the folders with their members, straight into the configuration cache
// (each replaced whole once the reply has been read).
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqGetFiltersAndFolders : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2095;

	vuzNReqGetFiltersAndFolders() = default;
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetFiltersAndFolders"; }
	std::string getName() const override { return "GetFiltersAndFolders"; }
};
