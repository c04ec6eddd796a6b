// Sets where the central server looks for updates: two texts. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqSetRepositoryUpdateInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20F2;

	vuzNReqSetRepositoryUpdateInfo(const std::string& inText1, const std::string& inText2)
	{
		itsWriter.putString(inText1);
		itsWriter.putString(inText2);
	}
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetRepositoryUpdateInfo"; }
	std::string getName() const override { return "SetRepositoryUpdateInfo"; }
};
