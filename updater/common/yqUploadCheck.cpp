#include "common/yqUploadCheck.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "common/yqPackageManager.h"
#include "common/yqVerify.h"
#include "netobjects/qvCollectedBytes.h"

namespace
{
// A header longer than this (three texts and a few bytes) is left to the package code.
constexpr size_t kHeaderLimit = 64 * 1024;
// The hashing thread is woken for this many new bytes, or for the end.
constexpr size_t kBatch = 1024 * 1024;
}

yqUploadCheck::yqUploadCheck() = default;

yqUploadCheck::~yqUploadCheck()
{
	stopHashing();
}

void yqUploadCheck::parseHeader(qvCollectedBytes& ioRequest)
{
	const un8* const theRequest = ioRequest.data();
	const size_t theEnd = std::min(ioRequest.size(), kHeaderLimit);
	size_t thePosition = 1;
	const char* theTexts[3] = {};
	for (const char*& theText : theTexts)
	{
		if (thePosition >= theEnd)
			break;
		const void* const theZero = std::memchr(theRequest + thePosition, 0, theEnd - thePosition);
		if (!theZero)
			break;
		theText = reinterpret_cast<const char*>(theRequest + thePosition);
		thePosition = static_cast<size_t>(static_cast<const un8*>(theZero) - theRequest) + 1;
	}
	if (!theTexts[2] || thePosition + 4 > theEnd)
	{
		// Not complete yet; one longer than the limit never will be.
		if (ioRequest.size() >= kHeaderLimit)
			itsGivenUp = true;
		return;
	}
	const un8* const theSize = theRequest + thePosition;
	const un32 theDeclared = (static_cast<un32>(theSize[0]) << 24) | (static_cast<un32>(theSize[1]) << 16) |
	                         (static_cast<un32>(theSize[2]) << 8) | theSize[3];
	itsSignature = theTexts[2];
	itsHeaderEnd = thePosition + 4;
	itsExpected = itsHeaderEnd + theDeclared;
	auto theCheck = std::make_unique<yqSignatureCheck>(itsSignature);
	if (theDeclared > yqPackageManager::kMaxPackageSize || !theCheck->isUsable() || ioRequest.size() > itsExpected)
	{
		itsGivenUp = true;
		return;
	}
	// From now on the block holds all declared bytes without moving.
	ioRequest.reserve(itsExpected);
	itsCheck = std::move(theCheck);
	itsBase = ioRequest.data();
	itsHashed = itsHeaderEnd;
	itsAvailable = ioRequest.size();
	try
	{
		itsHasher = std::thread(&yqUploadCheck::hashLoop, this);
	}
	catch (const std::system_error&)
	{
		// No thread to be had: the package code checks the bytes itself.
		itsCheck.reset();
		itsGivenUp = true;
	}
}

void yqUploadCheck::hashLoop()
{
	std::unique_lock<std::mutex> theLock(itsMutex);
	for (;;)
	{
		itsChanged.wait(theLock, [this] {
			return itsStopping || itsAvailable - itsHashed >= kBatch || (itsFinishing && itsAvailable > itsHashed);
		});
		if (itsStopping)
			return;
		const size_t theFrom = itsHashed;
		const size_t theTo = itsAvailable;
		theLock.unlock();
		itsCheck->update(itsBase + theFrom, theTo - theFrom);
		theLock.lock();
		itsHashed = theTo;
		itsChanged.notify_all();
	}
}

void yqUploadCheck::stopHashing()
{
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		itsStopping = true;
	}
	itsChanged.notify_all();
	if (itsHasher.joinable())
		itsHasher.join();
}

void yqUploadCheck::append(qvCollectedBytes& ioRequest, const un8* inData, size_t inLength)
{
	if (inLength == 0)
		return;
	if (itsCheck && ioRequest.size() + inLength > itsExpected)
	{
		// More than declared: the block may move, so the hashing ends before it grows.
		stopHashing();
		itsCheck.reset();
		itsGivenUp = true;
	}
	ioRequest.append(inData, inLength);
	if (itsGivenUp)
		return;
	if (!itsCheck)
	{
		parseHeader(ioRequest);
		return;
	}
	bool theWake = false;
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		itsAvailable = ioRequest.size();
		theWake = itsAvailable - itsHashed >= kBatch;
	}
	if (theWake)
		itsChanged.notify_all();
}

bool yqUploadCheck::covers(const un8* inRequest, size_t inHeaderEnd, size_t inSize, const std::string& inSignature)
{
	if (!itsCheck)
		return false;
	std::lock_guard<std::mutex> theLock(itsMutex);
	return itsBase == inRequest && itsHeaderEnd == inHeaderEnd && itsAvailable == inSize && itsSignature == inSignature;
}

bool yqUploadCheck::verify()
{
	if (!itsCheck)
		return false;
	{
		std::unique_lock<std::mutex> theLock(itsMutex);
		itsFinishing = true;
		itsChanged.notify_all();
		itsChanged.wait(theLock, [this] { return itsHashed == itsAvailable; });
	}
	stopHashing();
	const bool theVerdict = itsCheck->verify();
	itsCheck.reset();
	return theVerdict;
}
