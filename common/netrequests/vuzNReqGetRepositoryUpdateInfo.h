// Where the central server looks for updates: the current version text, and the names of the
// components for which the repository holds a newer version (appended to the caller's list).
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqGetRepositoryUpdateInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20F1;

	vuzNReqGetRepositoryUpdateInfo(std::string& outText, std::vector<std::string>& outNames)
	    : itsText(outText), itsNames(outNames)
	{
	}
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetRepositoryUpdateInfo"; }
	std::string getName() const override { return "GetRepositoryUpdateInfo"; }

private:
	std::string& itsText;
	std::vector<std::string>& itsNames;
};
