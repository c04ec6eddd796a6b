/*
 * Turns the description path into an upload payload in prepareForWrite(). Both files are read
 * completely before the writer is touched, so a read error thrown on the way leaves the writer as
 * it was.
 */
#include "netrequests/vuzNReqUpdate.h"

#include <fstream>

#include "messages/qvException.h"
#include "util/qvStream.h"

namespace
{
[[noreturn]] void throwReadError(const std::string& inPath)
{
	throw qvException(1540, "Error reading from file \"$f\".", 'f', inPath);
}

std::string wholeFile(const std::string& inPath)
{
	std::string theContents;
	if (!qvStream::readFile(inPath, theContents, true))
		throwReadError(inPath);
	return theContents;
}
}

vuzNReqUpdate::~vuzNReqUpdate() = default;

void vuzNReqUpdate::prepareForWrite()
{
	std::string thePackagePath;
	{
		std::ifstream theDescription(itsDescriptionPath, std::ios::in | std::ios::binary);
		if (!theDescription.is_open())
			throwReadError(itsDescriptionPath);
		// Extraction stops at whitespace: a description starting "pkg.bin 12" gives "pkg.bin".
		theDescription >> thePackagePath;
	}
	const std::string theDescription = wholeFile(itsDescriptionPath);
	const std::string thePackage = wholeFile(thePackagePath);
	// Without this, preparing the request twice would append a second payload to the first.
	itsWriter.clear();
	itsWriter.putString(itsDescriptionPath);
	itsWriter.putData(theDescription);
	itsWriter.putString(thePackagePath);
	itsWriter.putData(thePackage);
	qvNetRequest::prepareForWrite();
}
