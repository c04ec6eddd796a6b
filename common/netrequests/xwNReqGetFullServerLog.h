// Reads a DNS server's whole log into a fresh temporary file, whose path the caller receives. The
// reply body is streamed into the file as it arrives; closeLogFile (or the destructor) closes it.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "netobjects/qvNetStreamTransfer.h"

class xwNReqGetFullServerLog : public qvNetReqNetToStream
{
public:
	static constexpr un16 kType = 0x403A;
	static constexpr un16 kOpenError = 1538;

	// Throws qvException 1538 when the temporary file cannot be opened; nothing is then sent.
	xwNReqGetFullServerLog(un32 inServerID, std::string& outPath);
	~xwNReqGetFullServerLog() override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_GetFullServerLog"; }
	std::string getName() const override { return "GetFullServerLog"; }

	// Safe to call more than once.
	void closeLogFile();

private:
	std::unique_ptr<std::ofstream> itsFile;
};
