// Downloads a newer version into the caller's stream. The reply begins with the file's size;
// every byte after it goes into the stream as it arrives, and a progress object, when given,
// follows the bytes received. A stream that fails to take the bytes fails the request with 1541
// naming the file (the name given here, else the asked text).
#pragma once

#include <ostream>
#include <string>

#include "netobjects/qvNetFileTransfer.h"

class vuzNReqGetUpdatedVersion : public qvNetReqReadFile
{
public:
	static constexpr un16 kType = 0x86;

	vuzNReqGetUpdatedVersion(const std::string& inText, int inNumber, bool inFlag, std::ostream* outStream,
	                         const std::string& inFileName = std::string());
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetUpdatedVersion"; }
	std::string getName() const override { return "GetUpdatedVersion"; }
	std::string getStreamName() const override { return itsFileName; }

private:
	[[noreturn]] void failWriting() const;

	std::string itsFileName;
	un32 itsReceived = 0;
};
