// Renames a folder. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqRenameFolder : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x209F;

	vuzNReqRenameFolder(un32 inFolderID, const std::string& inName);
	// Returns the class's own constant, so code with an object and code with only the class see
	// the same number.
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_RenameFolder"; }
	std::string getName() const override { return "RenameFolder"; }
};
