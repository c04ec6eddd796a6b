// Exports all devices into a file: the reply body is streamed into the file as it arrives. A write
// that fails, or a file that does not close cleanly, fails the request with 1538 naming the file.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "netobjects/qvNetStreamTransfer.h"

class vuzNReqIPAMExportAllDevices : public qvNetReqNetToStream
{
public:
	static constexpr un16 kType = 0x20D0;

	// Opens (truncating) the file; throws qvException 1538 when it cannot, and nothing is then sent.
	explicit vuzNReqIPAMExportAllDevices(const std::string& inPath);
	~vuzNReqIPAMExportAllDevices() override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_ExportAllDevices"; }
	std::string getName() const override { return "IPAMExportAllDevices"; }
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;

protected:
	void finishStream() override;

private:
	[[noreturn]] void throwWriteError() const;

	std::unique_ptr<std::ofstream> itsFile;
	std::string itsPath;
};
