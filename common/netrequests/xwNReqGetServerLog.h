// Reads the next piece of a DNS server's log from the offset the caller holds: the new offset, a
// flag for a piece that ends at the end of a line, and the text. The server-log thread calls
// getLog again with the returned offset to follow the log.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class xwNReqGetServerLog : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4014;
	// The most bytes of log text asked for at a time.
	static constexpr un32 kMaxLogBytes = 1048576;

	// Empties the caller's text; sends the offset the caller's variable holds now.
	void getLog(un32 inServerID, std::string* theString, int32* outCurrOffset, bool* readToEndOfLine);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_GetServerLog"; }
	std::string getName() const override { return "GetServerLog"; }

private:
	std::string* itsText = nullptr;
	int32* itsOffset = nullptr;
	bool* itsEndOfLine = nullptr;
};
