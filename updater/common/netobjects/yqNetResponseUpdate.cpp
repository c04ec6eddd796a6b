#include "common/netobjects/yqNetResponseUpdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <system_error>
#include <thread>

#include "common/yqBuildSettings.h"
#include "common/yqCommand.h"
#include "common/yqPackageManager.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"

namespace
{
yqPackageManager& packageManager()
{
	yqPackageManager* const theManager = yqPackageManager::getCurrent();
	if (!theManager)
		throw qvException(261, "The updater's server object is not running.");
	return *theManager;
}

void throwIfFailed(const qvErrorMessage& inError)
{
	if (inError.itsErrorCode != 0)
		throw qvException(inError);
}

// From this size on a package file is read in two halves at once: most of the time goes into the
// first touch of the request's fresh memory, which two threads share out.
constexpr un32 kSplitReadFrom = 8u * 1024u * 1024u;

// Reads inCount bytes from inOffset on; false at an error or when the file ends before.
bool readAt(int inFile, un8* outTarget, size_t inCount, off_t inOffset)
{
	while (inCount > 0)
	{
		const ssize_t theRead = ::pread(inFile, outTarget, inCount, inOffset);
		if (theRead < 0 && errno == EINTR)
			continue;
		if (theRead <= 0)
			return false;
		outTarget += theRead;
		inCount -= static_cast<size_t>(theRead);
		inOffset += theRead;
	}
	return true;
}

// Reads the first inCount bytes of the file into outTarget.
bool readWhole(int inFile, un8* outTarget, un32 inCount)
{
	if (inCount < kSplitReadFrom)
		return readAt(inFile, outTarget, inCount, 0);
	const un32 theHalf = inCount / 2;
	bool theFirstRead = false;
	std::thread theReader;
	try
	{
		theReader = std::thread([&] { theFirstRead = readAt(inFile, outTarget, theHalf, 0); });
	}
	catch (const std::system_error&)
	{
		// No thread to be had: one after the other.
		return readAt(inFile, outTarget, inCount, 0);
	}
	const bool theSecondRead = readAt(inFile, outTarget + theHalf, inCount - theHalf, theHalf);
	theReader.join();
	return theFirstRead && theSecondRead;
}
}

// ---- UploadToServer and Update

yqUploadResponse::yqUploadResponse()
{
	itsUploadCheck.storeIn(yqPackageManager::getTempDirectory());
}

un16 yqUploadResponse::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	// The bytes are collected here, through the check, before the last packet starts the
	// response's thread.
	itsUploadCheck.append(itsInData, inData, inLength);
	return qvThreadedNetResponse::copyFromNet(inData, 0, inLast);
}

un16 yqNResUploadToServer::doThreadedResponse(qvNetReader& inReader)
{
	if (qvInfoLog::wants(3))
		qvInfoLog::slog(3, qvMessage("Upload request from [$d].", 'd', getConnectionDescription()));
	std::string theSignature;
	qvErrorMessage theError;
	packageManager().recieveUpload(inReader, theSignature, theError, &itsUploadCheck);
	throwIfFailed(theError);
	return 0;
}

un16 yqNResUpdate::doThreadedResponse(qvNetReader& inReader)
{
	if (qvInfoLog::wants(3))
		qvInfoLog::slog(3, qvMessage("Upload and update request from [$d].", 'd', getConnectionDescription()));
	yqPackageManager& theManager = packageManager();
	std::string theSignature;
	qvErrorMessage theError;
	theManager.recieveUpload(inReader, theSignature, theError, &itsUploadCheck);
	throwIfFailed(theError);
	theManager.executeUpdate(theSignature, theError);
	throwIfFailed(theError);
	return 0;
}

// ---- UpdateServer

un16 yqNResUpdateServer::doThreadedResponse(qvNetReader& inReader)
{
	const std::string theSignature = inReader.getConstStrPtr();
	if (qvInfoLog::wants(3))
		qvInfoLog::slog(3, qvMessage("Update request from [$d].", 'd', getConnectionDescription()));
	qvErrorMessage theError;
	packageManager().executeUpdate(theSignature, theError);
	throwIfFailed(theError);
	return 0;
}

// ---- UploadedPackageInfo

un16 yqNResUploadPackageInfo::doThreadedResponse(qvNetReader& inReader)
{
	const std::string theSignature = inReader.getConstStrPtr();
	qvUploadPackageInfo theInfo;
	packageManager().getUploadPackageInfo(theSignature, theInfo);
	itsWriter.clear();
	itsWriter.putUn8(static_cast<un8>(theInfo.updateStatus));
	return 0;
}

// ---- GetWebAppVersion

std::string yqNResGetWebAppVersion::getPathToQVWebService()
{
	return yqBuildSettings::systemPath("/usr/sbin/qvwsd");
}

std::string yqNResGetWebAppVersion::getWebServiceVersion(const std::string& inProgram, qvEvent* inAbortEvent)
{
	std::string theVersion;
	if (!qvStream::fileExist(inProgram))
		return theVersion;
	const std::string theNoInput;
	std::ostringstream theOutput;
	const yqCommand::result theRun =
	    yqCommand::run(inProgram, {"-v"}, &theNoInput, &theOutput, kTimeout, inAbortEvent);
	theVersion = theOutput.str();
	theVersion = qvStringUtils::strip(theVersion.substr(0, theVersion.find('\0')));
	if (theRun.itsCompleted && theVersion != "InternalVersion")
	{
		for (const std::string& thePart : qvStringUtils::split(theVersion, '.'))
			if (thePart.empty() || !qvStringUtils::isDigits(thePart.c_str()))
			{
				theVersion = "9.2";
				break;
			}
	}
	return theVersion;
}

un16 yqNResGetWebAppVersion::doThreadedResponse(qvNetReader& inReader)
{
	const std::string theDescription = getConnectionDescription();
	if (qvInfoLog::wants(4))
		qvInfoLog::slog(4, "%s: %s", getName().c_str(),
		                qvMessage("Request from [$d].", 'd', theDescription).buildMessage().c_str());
	qvAssert(inReader.good() && (inReader.count() == inReader.size()));
	const std::string theVersion = getWebServiceVersion(getPathToQVWebService(), getAbortEvent());
	itsWriter.clear();
	itsWriter.putString(theVersion);
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "%s: %s", getName().c_str(),
		                qvMessage("Request from [$d] done.", 'd', theDescription).buildMessage().c_str());
	return 0;
}

// ---- the sending side

std::string yqNReqUpdate::getTypeAsString() const
{
	return itsType == yqNResUploadToServer::yqNResUploadToServer_type ? "yqNOT_UploadToServer" : "qvNOT_Update";
}

std::string yqNReqUpdate::getName() const
{
	return itsType == yqNResUploadToServer::yqNResUploadToServer_type ? "UploadToServer" : "Update";
}

void yqNReqUpdate::writeHeader(qvUpdateType inUpdateType, const std::string& inFileName,
                               const std::string& inAdditionalArgs, const std::string& inSignature, un32 inSize)
{
	itsWriter.clear();
	itsWriter.putUn8(inUpdateType);
	itsWriter.putString(inFileName);
	itsWriter.putString(inAdditionalArgs);
	itsWriter.putString(inSignature);
	itsWriter.putUn32(inSize);
}

void yqNReqUpdate::doUpdate(qvUpdateType inUpdateType, const std::string& inFilePath,
                            const std::string& inAdditionalArgs, const std::string& inSignature, un32 inSize)
{
	const int theFile = ::open(inFilePath.c_str(), O_RDONLY | O_CLOEXEC);
	if (theFile < 0)
		throw qvException(1538, "Error opening file \"$f\".", 'f', inFilePath);
	struct stat theStat;
	if (::fstat(theFile, &theStat) != 0 || static_cast<un64>(theStat.st_size) != inSize)
	{
		::close(theFile);
		throw qvException(1540, "Error reading from file \"$f\", file size not as expected.", 'f', inFilePath);
	}
	const size_t theSlash = inFilePath.rfind('/');
	writeHeader(inUpdateType, theSlash == std::string::npos ? inFilePath : inFilePath.substr(theSlash + 1),
	            inAdditionalArgs, inSignature, inSize);
	// The bytes are read straight into the request's buffer, after the header.
	const un32 theOffset = itsWriter.count();
	itsWriter.advance(inSize);
	un8* const theTarget = const_cast<un8*>(itsWriter.getBuffer()) + theOffset;
	const bool theRead = readWhole(theFile, theTarget, inSize);
	::close(theFile);
	if (!theRead)
	{
		itsWriter.clear();
		throw qvException(1540, "Error reading from file \"$f\", file size not as expected.", 'f', inFilePath);
	}
}

void yqNReqUpdate::doLocalUpdate(qvUpdateType inUpdateType, const std::string& inFilePath,
                                 const std::string& inAdditionalArgs, const std::string& inSignature, un32 inSize)
{
	writeHeader(inUpdateType, inFilePath, inAdditionalArgs, inSignature, inSize);
}
