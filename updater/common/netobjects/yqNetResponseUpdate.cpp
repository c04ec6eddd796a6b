/*
 * Carries update packages from the network to the package manager and, on the sending side, from a
 * file to the peer. A received upload passes packet by packet through the check in copyFromNet();
 * the last packet starts the response's thread, where doThreadedResponse() calls the manager and
 * turns its error results into exceptions. The uploads share one slot, sStoring, taken in admit()
 * and given back on a stall, after reception or on destruction. A sender calls doUpdate() or
 * doLocalUpdate() first, which fills the header that goes out ahead of any file bytes.
 */
#include "common/netobjects/yqNetResponseUpdate.h"

#include <sstream>

#include "common/yqBuildSettings.h"
#include "common/yqCommand.h"
#include "common/yqPackageManager.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "messages/qvStandardTexts.h"
#include "netobjects/qvNetObjectHandler.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr const char* kSizeNotAsExpected = "Error reading from file \"$f\", file size not as expected.";

yqPackageManager& packageManager()
{
	yqPackageManager* const theManager = yqPackageManager::getCurrent();
	if (!theManager)
		throw qvException(261, "The updater's server object is not running.");
	return *theManager;
}

// The manager reports failure through an error object; code 0 means success, and anything else
// leaves the calling response as an exception.
void throwIfFailed(const qvErrorMessage& inError)
{
	if (inError.itsErrorCode != 0)
		throw qvException(inError);
}

}

// ---- UploadToServer and Update

std::atomic<const yqUploadResponse*> yqUploadResponse::sStoring{nullptr};

yqUploadResponse::yqUploadResponse()
{
	// Both callbacks capture this, so the check must not call them once the response is being torn
	// down.
	itsUploadCheck.storeIn(yqBuildSettings::storingDirectory(yqPackageManager::getTempDirectory()),
	                       [this](size_t inHeld) { return admit(inHeld); });
	itsUploadCheck.watchProgress(yqBuildSettings::storingProgressInterval(yqUploadCheck::kProgressInterval),
	                             [this] { stalled(); });
}

yqUploadResponse::~yqUploadResponse()
{
	// The order matters: the watch ends before the members its callback uses go, the thread stops
	// while itsUploadCheck still exists, and the slot is freed last, when nothing here stores any
	// more.
	itsUploadCheck.endProgressWatch();
	stopThread();
	releaseStoring();
}

void yqUploadResponse::done()
{
	itsUploadCheck.endProgressWatch();
	qvThreadedNetResponse::done();
}

void yqUploadResponse::stalled()
{
	releaseStoring();
	// Not through the virtual setter: this runs on another thread than the connection's.
	itsNextState.store(state_write, std::memory_order_release);
	addToNOHRefreshQueue();
}

// The error is set here, when copyFromNet() or copyToNet() finds the stall, and not in stalled(),
// which runs on the check's thread.
un16 yqUploadResponse::refuseStalled()
{
	setErrorMessage(kBusyCode, kStalledText);
	return kBusyCode;
}

un32 yqUploadResponse::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	if (itsUploadCheck.isStalled())
	{
		// No bytes, an error and the last flag together end the answer with the refusal.
		outError = refuseStalled();
		outLast = true;
		return 0;
	}
	return qvThreadedNetResponse::copyToNet(outDestination, inRoom, outError, outLast);
}

bool yqUploadResponse::admit(size_t inHeld)
{
	// The connection's bound is tested before the slot is taken, so a 259 refusal leaves sStoring
	// untouched.
	qvNetObjectHandler* const theHandler = getNetObjectHandler();
	if (theHandler && !theHandler->mayHold(*this, inHeld))
	{
		setErrorMessage(259, qvStandardTexts::kOutOfMemory);
		return false;
	}
	const yqUploadResponse* theNone = nullptr;
	// The exchange succeeds only while the slot is null, so of two uploads arriving together
	// exactly one gets it.
	if (!sStoring.compare_exchange_strong(theNone, this))
	{
		setErrorMessage(kBusyCode, kBusyText);
		return false;
	}
	return true;
}

void yqUploadResponse::releaseStoring()
{
	const yqUploadResponse* theThis = this;
	// Clears the slot only if this upload holds it. Repeated calls therefore do nothing, and a
	// late one cannot free the slot of the upload that took over.
	sStoring.compare_exchange_strong(theThis, nullptr);
}

size_t yqUploadResponse::getCollectedSize() const
{
	// Bytes that went to the file are not in the base's count, so the check's figure is added.
	return qvThreadedNetResponse::getCollectedSize() + itsUploadCheck.storingCount();
}

un16 yqUploadResponse::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	// The bytes are collected here, through the check, before the last packet starts the
	// response's thread.
	if (itsUploadCheck.isStalled())
		return refuseStalled();
	itsUploadCheck.append(itsInData, inData, inLength);
	if (itsUploadCheck.isRefused())
	{
		// A refusal by admit() has already set its error; only the two header cases get theirs
		// here.
		if (itsUploadCheck.isHeaderTooLong())
			setErrorMessage(772, qvStandardTexts::kUnexpectedData);
		else if (itsUploadCheck.hasUnusableSignature())
		{
			qvNetReader theHeader(itsInData.data(), static_cast<un32>(itsInData.size()));
			getErrorMessage() = yqPackageManager::unusableSignature(theHeader);
		}
		return getErrorCode();
	}
	// A stall may win the race against the last packet. Ending the watch settles it: false means
	// the upload stalled, and the thread must not start.
	if (inLast && !itsUploadCheck.endProgressWatch())
		return refuseStalled();
	// Length 0, because append() has already taken the bytes; the base would otherwise collect
	// them a second time.
	return qvThreadedNetResponse::copyFromNet(inData, 0, inLast);
}

void yqUploadResponse::receive(yqPackageManager& ioManager, std::string& outSignature, qvErrorMessage& outError,
                               qvNetReader& inReader)
{
	ioManager.recieveUpload(inReader, outSignature, outError, &itsUploadCheck);
	// The stored file is named or gone; an installation that follows does not keep others waiting.
	releaseStoring();
}

un16 yqNResUploadToServer::doThreadedResponse(qvNetReader& inReader)
{
	if (qvInfoLog::wants(3))
		qvInfoLog::slog(3, qvMessage("Upload request from [$d].", 'd', getConnectionDescription()));
	std::string theSignature;
	qvErrorMessage theError;
	receive(packageManager(), theSignature, theError, inReader);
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
	receive(theManager, theSignature, theError, inReader);
	// Installation is reached only with a verified upload, and uses the signature that receive()
	// handed out.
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

// Output such as "8.10.3" is returned as it is, while "8.x" has the part "x", which is not digits,
// and becomes "9.2".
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
	// A run that timed out or was aborted is not completed, and its text is returned unchecked.
	// The exit code plays no part.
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

void yqNReqUpdate::prepareForWrite()
{
	if (itsFile.is_open())
	{
		// A previous send can leave the stream in a failed state, in which seekg() would do
		// nothing, so the flags are cleared first.
		itsFile.clear();
		itsFile.seekg(0);
	}
	qvNetReqStreamToNet::prepareForWrite();
}

void yqNReqUpdate::failStream(int)
{
	throw qvException(1540, kSizeNotAsExpected, 'f', itsFilePath);
}

void yqNReqUpdate::forgetPackage()
{
	itsWriter.clear();
	// The base lets go of the stream before it is closed. The later clear() is needed since
	// close() keeps the error flags.
	setInputStream(nullptr);
	if (itsFile.is_open())
		itsFile.close();
	itsFile.clear();
	itsFilePath.clear();
}

// The size comes last, directly before the package's bytes that the stream adds.
void yqNReqUpdate::writeHeader(qvUpdateType inUpdateType, const std::string& inFileName,
                               const std::string& inAdditionalArgs, const std::string& inSignature, un32 inSize)
{
	itsWriter.putUn8(inUpdateType);
	itsWriter.putString(inFileName);
	itsWriter.putString(inAdditionalArgs);
	itsWriter.putString(inSignature);
	itsWriter.putUn32(inSize);
}

void yqNReqUpdate::doUpdate(qvUpdateType inUpdateType, const std::string& inFilePath,
                            const std::string& inAdditionalArgs, const std::string& inSignature, un32 inSize)
{
	forgetPackage();
	itsFile.open(inFilePath, std::ios::in | std::ios::binary);
	if (!itsFile.is_open())
		throw qvException(1538, "Error opening file \"$f\".", 'f', inFilePath);
	itsFilePath = inFilePath;
	// The length, and a first read: a file that cannot be read at all fails here, before anything
	// is sent.
	itsFile.seekg(0, std::ios::end);
	const std::streamoff theLength = itsFile.tellg();
	itsFile.seekg(0);
	// Compared in the wide type: a file of 4294967301 bytes would pass for 5 if cut to 32 bits.
	// The peek is skipped for size 0, where end of file is expected.
	if (!itsFile || theLength != static_cast<std::streamoff>(inSize) ||
	    (inSize > 0 && itsFile.peek() == std::ifstream::traits_type::eof()))
	{
		forgetPackage();
		throw qvException(1540, kSizeNotAsExpected, 'f', inFilePath);
	}
	// "/tmp/a/pack.bin" is sent as "pack.bin"; a path without a slash is sent whole.
	const size_t theSlash = inFilePath.rfind('/');
	writeHeader(inUpdateType, theSlash == std::string::npos ? inFilePath : inFilePath.substr(theSlash + 1),
	            inAdditionalArgs, inSignature, inSize);
	setInputStream(&itsFile, inSize);
}

void yqNReqUpdate::doLocalUpdate(qvUpdateType inUpdateType, const std::string& inFilePath,
                                 const std::string& inAdditionalArgs, const std::string& inSignature, un32 inSize)
{
	// This also drops the stream of an earlier doUpdate(), so the header is the whole request.
	forgetPackage();
	writeHeader(inUpdateType, inFilePath, inAdditionalArgs, inSignature, inSize);
}
