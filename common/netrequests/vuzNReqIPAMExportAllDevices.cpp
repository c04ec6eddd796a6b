/*
 * Opens the target file in the constructor and gives the base class a raw pointer to it, through
 * which the reply body is written piece by piece. finishStream then closes the file and turns a
 * late write error into an exception. This object owns the stream, so the base's pointer has to be
 * cleared before the stream is destroyed.
 */
#include "netrequests/vuzNReqIPAMExportAllDevices.h"

#include "messages/qvException.h"

namespace
{
constexpr un16 kExportOpenError = 1538;
}

vuzNReqIPAMExportAllDevices::vuzNReqIPAMExportAllDevices(const std::string& inPath) : itsPath(inPath)
{
	// An empty path skips the open and then fails like a file that cannot be opened.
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
	// The base class destructor runs after itsFile is gone, so the base must not keep the pointer.
	setOutputStream(nullptr);
	if (itsFile)
		itsFile->close();
}

void vuzNReqIPAMExportAllDevices::throwWriteError() const
{
	throw qvException(kExportOpenError, "Error writing to file \"$f\".", 'f', itsPath);
}

un16 vuzNReqIPAMExportAllDevices::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	try
	{
		return qvNetReqNetToStream::copyFromNet(inData, inLength, inLast);
	}
	catch (const qvException&)
	{
		// The stream's own error names no file: the user's file did not take the bytes.
		if (itsFile && !itsFile->good())
			throwWriteError();
		// The file stream is still good, so the error has another cause and passes on unchanged.
		throw;
	}
}

void vuzNReqIPAMExportAllDevices::finishStream()
{
	if (!itsFile)
		return;
	// Buffered bytes may fail only at this flush, and the close can fail after it, so both
	// outcomes are checked below.
	itsFile->flush();
	const bool theWritten = itsFile->good();
	itsFile->close();
	setOutputStream(nullptr);
	if (!theWritten || itsFile->fail())
		throwWriteError();
}
