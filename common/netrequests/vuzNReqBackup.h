// Asks the central server for a backup. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqBackup : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20B0;

	vuzNReqBackup(const std::string& inText, bool inFlag);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_Backup"; }
	std::string getName() const override { return "Backup"; }
};
