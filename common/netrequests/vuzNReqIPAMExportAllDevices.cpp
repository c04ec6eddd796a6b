#include "netrequests/vuzNReqIPAMExportAllDevices.h"

#include "messages/qvException.h"

namespace
{
constexpr un16 kExportOpenError = 1538;
}

vuzNReqIPAMExportAllDevices::vuzNReqIPAMExportAllDevices(const std::string& inPath)
{
	if (!inPath.empty())
		itsFile = std::make_unique<std::ofstream>(inPath, std::ios::binary | std::ios::trunc);
	if (!itsFile || !itsFile->is_open())
	{
		itsFile.reset();
		constexpr const char* kText = "Error opening file \"$f\".";
		setErrorMessage(kExportOpenError, kText, 'f', inPath);
		throw qvException(kExportOpenError, kText, 'f', inPath);
	}
	setOutputStream(itsFile.get());
}

vuzNReqIPAMExportAllDevices::~vuzNReqIPAMExportAllDevices()
{
	setOutputStream(nullptr);
	if (itsFile)
		itsFile->close();
}
