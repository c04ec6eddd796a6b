// Deletes a folder. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqDeleteFolder : public qvNetRequest
{
public:
	// Static and constexpr, so it can serve as a case label.
	static constexpr un16 kType = 0x209B;

	// Explicit, which keeps an un32 from converting implicitly to a request.
	explicit vuzNReqDeleteFolder(un32 inFolderID);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_DeleteFolder"; }
	std::string getName() const override { return "DeleteFolder"; }
};
