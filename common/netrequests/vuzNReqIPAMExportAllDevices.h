// Exports all devices into a file: the reply body is streamed into the file as it arrives.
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

private:
	std::unique_ptr<std::ofstream> itsFile;
};
