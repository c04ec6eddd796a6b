// Fetches a configuration file as text. The reply body is collected in the request's own stream as
// it arrives; when the request is done the text goes into the caller's string.
#pragma once

#include <sstream>
#include <string>

#include "netobjects/qvNetStreamTransfer.h"

class vuzNReqGetConfigFile : public qvNetReqNetToStream
{
public:
	static constexpr un16 kType = 0x20AE;

	explicit vuzNReqGetConfigFile(std::string* outText);
	void done() override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetConfigFile"; }
	std::string getName() const override { return "GetConfigFile"; }

private:
	std::string* itsText;
	std::ostringstream itsCollected;
};
