#include "common/yqUploadCheck.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include "common/yqPackageManager.h"
#include "common/yqVerify.h"
#include "netobjects/qvCollectedBytes.h"
#include "threads/qvEvent.h"
#include "threads/qvThread.h"

namespace
{
// The hashing thread is woken for this many new bytes, or for the end.
constexpr size_t kBatch = 1024 * 1024;
// What a write past the page cache needs of its memory, offset and length.
constexpr size_t kDirectAlignment = 4096;
// How often a wait for a free block looks whether the daemon or the connection stops.
constexpr std::chrono::milliseconds kStopPoll{100};

bool stopRequested()
{
	const qvThread* const theThread = qvThread::getCurrentThread();
	if (theThread && theThread->needsToStop())
		return true;
	qvThread* const theMain = qvThread::getMainThread();
	return theMain && theMain->getAbortEvent()->isRaised();
}
}

void yqUploadCheck::freeMemory::operator()(un8* inMemory) const
{
	std::free(inMemory);
}

yqUploadCheck::yqUploadCheck() = default;

yqUploadCheck::~yqUploadCheck()
{
	stopThreads({&itsHasher, &itsStorer, &itsWriter});
	// An unnamed file that was never linked goes with its descriptor.
	if (itsFile >= 0)
		::close(itsFile);
}

bool yqUploadCheck::readHeader(const qvCollectedBytes& inRequest)
{
	const un8* const theRequest = inRequest.data();
	const size_t theEnd = std::min(inRequest.size(), kHeaderLimit);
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
		return false;
	const un8* const theSize = theRequest + thePosition;
	itsDeclared = (static_cast<un32>(theSize[0]) << 24) | (static_cast<un32>(theSize[1]) << 16) |
	              (static_cast<un32>(theSize[2]) << 8) | theSize[3];
	itsSignature = theTexts[2];
	itsHeaderEnd = thePosition + 4;
	return true;
}

void yqUploadCheck::parseHeader(qvCollectedBytes& ioRequest)
{
	if (!readHeader(ioRequest))
	{
		// Not complete yet; one longer than the limit never will be.
		if (ioRequest.size() >= kHeaderLimit)
			itsGivenUp = true;
		return;
	}
	const size_t theDeclared = itsDeclared;
	itsExpected = itsHeaderEnd + theDeclared;
	auto theCheck = std::make_unique<yqSignatureCheck>(itsSignature);
	const bool theHashing =
	    theDeclared <= yqPackageManager::kMaxPackageSize && theCheck->isUsable() && ioRequest.size() <= itsExpected;
	// Bytes that are not hashed still have their progress watched, on the same thread.
	if (!theHashing && !itsWatching)
	{
		itsGivenUp = true;
		return;
	}
	if (theHashing)
	{
		// From now on the block holds all declared bytes without moving.
		ioRequest.reserve(itsExpected);
		itsCheck = std::move(theCheck);
	}
	itsHashing = theHashing;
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
		itsHashing = false;
		itsGivenUp = true;
	}
}

void yqUploadCheck::hashLoop()
{
	std::unique_lock<std::mutex> theLock(itsMutex);
	for (;;)
	{
		waitWatching(theLock, [this] {
			return itsStopping ||
			       (itsHashing && (itsAvailable - itsHashed >= kBatch || (itsFinishing && itsAvailable > itsHashed)));
		});
		if (itsStopping)
			return;
		const size_t theFrom = itsHashed;
		const size_t theTo = itsAvailable;
		itsUpdating = true;
		theLock.unlock();
		itsCheck->update(itsBase + theFrom, theTo - theFrom);
		theLock.lock();
		itsUpdating = false;
		itsHashed = theTo;
		itsChanged.notify_all();
	}
}

void yqUploadCheck::endHashing()
{
	std::unique_lock<std::mutex> theLock(itsMutex);
	itsHashing = false;
	// A hash under way still reads the block.
	itsChanged.wait(theLock, [this] { return !itsUpdating; });
}

void yqUploadCheck::stopHashing()
{
	stopThreads({&itsHasher});
}

void yqUploadCheck::stopThreads(std::initializer_list<std::thread*> inThreads)
{
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		itsStopping = true;
	}
	itsChanged.notify_all();
	for (std::thread* const theThread : inThreads)
		if (theThread->joinable())
			theThread->join();
}

void yqUploadCheck::append(qvCollectedBytes& ioRequest, const un8* inData, size_t inLength)
{
	if (inLength == 0)
		return;
	if (!itsDirectory.empty() && !itsGivenUp)
	{
		appendStored(ioRequest, inData, inLength);
		return;
	}
	// More than declared: the block may move, so the hashing ends before it grows (the bytes are
	// still counted for the watch of the progress).
	if (itsHashing && ioRequest.size() + inLength > itsExpected)
		endHashing();
	ioRequest.append(inData, inLength);
	if (itsGivenUp)
		return;
	if (!itsHasher.joinable())
	{
		parseHeader(ioRequest);
		return;
	}
	bool theWake = false;
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		itsAvailable = ioRequest.size();
		theWake = itsHashing && itsAvailable - itsHashed >= kBatch;
	}
	if (theWake)
		itsChanged.notify_all();
}

bool yqUploadCheck::covers(const un8* inRequest, size_t inHeaderEnd, size_t inSize, const std::string& inSignature)
{
	if (!itsCheck)
		return false;
	std::lock_guard<std::mutex> theLock(itsMutex);
	return itsHashing && itsBase == inRequest && itsHeaderEnd == inHeaderEnd && itsAvailable == inSize &&
	       itsSignature == inSignature;
}

bool yqUploadCheck::verify()
{
	if (!itsCheck)
		return false;
	bool theHashed = false;
	{
		std::unique_lock<std::mutex> theLock(itsMutex);
		theHashed = itsHashing;
		itsFinishing = true;
		itsChanged.notify_all();
		if (theHashed)
			itsChanged.wait(theLock, [this] { return itsHashed == itsAvailable; });
	}
	stopHashing();
	const bool theVerdict = theHashed && itsCheck->verify();
	itsCheck.reset();
	return theVerdict;
}

// ---- storing

void yqUploadCheck::storeIn(const std::string& inDirectory, admission inAdmit)
{
	itsDirectory = inDirectory;
	itsAdmit = std::move(inAdmit);
}

void yqUploadCheck::appendStored(qvCollectedBytes& ioRequest, const un8* inData, size_t inLength)
{
	if (itsMode != mode::collecting)
	{
		takePackageBytes(inData, inLength);
		return;
	}
	ioRequest.append(inData, inLength);
	if (!itsHeaderRead)
	{
		itsHeaderRead = readHeader(ioRequest);
		// A signature that can verify nothing is refused with the header, before the admission.
		if (itsHeaderRead && !yqSignatureCheck(itsSignature).isUsable())
		{
			itsUnusableSignature = true;
			itsMode = mode::refused;
		}
	}
	if (!itsHeaderRead)
	{
		// Not complete yet; one longer than the limit never will be. Such an upload is refused, as
		// one that its admission refuses: the admission never saw it, so none of it is collected.
		if (ioRequest.size() >= kHeaderLimit)
		{
			itsHeaderTooLong = true;
			itsMode = mode::refused;
		}
		return;
	}
	if (itsMode == mode::collecting)
	{
		if (ioRequest.size() == itsHeaderEnd)
			return;
		// The first package bytes.
		if (itsDeclared > yqPackageManager::kMaxPackageSize)
			itsMode = mode::dropping;
		else if (itsAdmit && !itsAdmit(itsHeaderEnd + itsDeclared))
			itsMode = mode::refused;
		else if (startStoring())
			itsMode = mode::storing;
		else
		{
			// No file, memory or thread for storing: the request collects the bytes, hashed as they
			// come (up to the declared ones), and the watch is the hashing thread's.
			itsDirectory.clear();
			beginProgressWatch();
			parseHeader(ioRequest);
			return;
		}
	}
	takePackageBytes(ioRequest.data() + itsHeaderEnd, ioRequest.size() - itsHeaderEnd);
	ioRequest.truncate(itsHeaderEnd);
}

bool yqUploadCheck::startStoring()
{
	auto theCheck = std::make_unique<yqSignatureCheck>(itsSignature);
	int theFile = ::open(itsDirectory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC | O_DIRECT, 0600);
	itsDirect = theFile >= 0;
	if (theFile < 0 && errno == EINVAL)
		theFile = ::open(itsDirectory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
	if (theFile < 0)
		return false;
	// The blocks of the whole file at once, so that the writes only copy; only where the file system
	// has room for them all (else each write claims its own, and one that finds none fails).
	struct statvfs theSpace;
	if (::fstatvfs(theFile, &theSpace) == 0 &&
	    static_cast<un64>(theSpace.f_bavail) * static_cast<un64>(theSpace.f_frsize) >= itsDeclared)
		static_cast<void>(::fallocate(theFile, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(itsDeclared)));
	static_assert(kBlockSize % kDirectAlignment == 0, "blocks of whole pages");
	itsBlockMemory.reset(static_cast<un8*>(std::aligned_alloc(kDirectAlignment, kBlocks * kBlockSize)));
	try
	{
		if (!itsBlockMemory)
			throw std::bad_alloc();
		for (size_t i = 0; i < kBlocks; ++i)
			itsFreeBlocks.push_back(itsBlockMemory.get() + i * kBlockSize);
		itsCheck = std::move(theCheck);
		itsFile = theFile;
		beginProgressWatch();
		itsWriter = std::thread(&yqUploadCheck::storeLoop, this, true);
		itsStorer = std::thread(&yqUploadCheck::storeLoop, this, false);
	}
	catch (const std::exception&)
	{
		// No memory or no thread to be had: collected as without storing.
		if (itsWriter.joinable())
		{
			stopThreads({&itsWriter});
			itsStopping = false;
		}
		itsCheck.reset();
		itsFreeBlocks.clear();
		itsBlockMemory.reset();
		itsFile = -1;
		::close(theFile);
		return false;
	}
	itsCurrent = itsFreeBlocks.back();
	itsFreeBlocks.pop_back();
	itsFilled = 0;
	return true;
}

void yqUploadCheck::takePackageBytes(const un8* inData, size_t inLength)
{
	// Bytes above the declared size are counted only: the package code refuses such a request.
	const size_t theWanted = itsArrived < itsDeclared ? std::min(inLength, itsDeclared - itsArrived) : 0;
	itsArrived += inLength;
	if (itsMode != mode::storing)
		return;
	size_t theDone = 0;
	while (theDone < theWanted)
	{
		const size_t theCount = std::min(theWanted - theDone, kBlockSize - itsFilled);
		std::memcpy(itsCurrent + itsFilled, inData + theDone, theCount);
		itsFilled += theCount;
		theDone += theCount;
		if (itsFilled == kBlockSize)
		{
			passBlock();
			if (itsMode != mode::storing)
				return;
		}
	}
}

void yqUploadCheck::handOverCurrent()
{
	if (!itsCurrent)
		return;
	if (itsFilled > 0)
		itsFullBlocks.emplace_back(itsCurrent, itsFilled);
	else
		itsFreeBlocks.push_back(itsCurrent);
	itsCurrent = nullptr;
	itsFilled = 0;
	itsChanged.notify_all();
}

void yqUploadCheck::passBlock()
{
	std::unique_lock<std::mutex> theLock(itsMutex);
	handOverCurrent();
	itsWaitingForBlock = true;
	while (!itsChanged.wait_for(theLock, kStopPoll, [this] { return !itsFreeBlocks.empty(); }))
		if (stopRequested())
		{
			// The rest is not written: the storing fails, and no block is taken any more.
			itsWaitingForBlock = false;
			itsWriteFailed = true;
			itsMode = mode::dropping;
			return;
		}
	itsWaitingForBlock = false;
	itsCurrent = itsFreeBlocks.back();
	itsFreeBlocks.pop_back();
}

void yqUploadCheck::freeStoredBlocks()
{
	while (!itsFullBlocks.empty() && itsBlocksHashed > itsFirstFull && itsBlocksWritten > itsFirstFull)
	{
		itsFreeBlocks.push_back(itsFullBlocks.front().first);
		itsFullBlocks.pop_front();
		++itsFirstFull;
	}
}

void yqUploadCheck::storeLoop(bool inWriting)
{
	size_t& theDone = inWriting ? itsBlocksWritten : itsBlocksHashed;
	std::unique_lock<std::mutex> theLock(itsMutex);
	const auto theReady = [&] { return itsStopping || theDone < itsFirstFull + itsFullBlocks.size(); };
	for (;;)
	{
		// The hashing thread watches the progress while it waits.
		if (inWriting)
			itsChanged.wait(theLock, theReady);
		else
			waitWatching(theLock, theReady);
		if (itsStopping)
			return;
		const std::pair<un8*, size_t> theBlock = itsFullBlocks[theDone - itsFirstFull];
		const bool theWriting = inWriting && !itsWriteFailed;
		theLock.unlock();
		bool theWritten = true;
		if (!inWriting)
			itsCheck->update(theBlock.first, theBlock.second);
		else if (theWriting)
			theWritten = writeBlock(theBlock.first, theBlock.second);
		theLock.lock();
		if (!theWritten)
			itsWriteFailed = true;
		++theDone;
		freeStoredBlocks();
		itsChanged.notify_all();
	}
}

void yqUploadCheck::beginProgressWatch()
{
	if (itsProgressInterval == 0)
		return;
	std::lock_guard<std::mutex> theLock(itsMutex);
	itsWatching = true;
	itsIntervalStart = packageBytesArrived();
	itsIntervalEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(itsProgressInterval);
}

size_t yqUploadCheck::packageBytesArrived() const
{
	// Stored ones are counted as they arrive; collected ones are those after the header.
	return itsArrived + (itsAvailable > itsHeaderEnd ? itsAvailable - itsHeaderEnd : 0);
}

void yqUploadCheck::waitWatching(std::unique_lock<std::mutex>& ioLock, const std::function<bool()>& inReady)
{
	while (itsWatching)
	{
		if (itsChanged.wait_until(ioLock, itsIntervalEnd, inReady))
			return;
		checkProgress(ioLock);
	}
	itsChanged.wait(ioLock, inReady);
}

void yqUploadCheck::checkProgress(std::unique_lock<std::mutex>& inLock)
{
	const auto theNow = std::chrono::steady_clock::now();
	if (!itsWatching || theNow < itsIntervalEnd)
		return;
	const size_t theArrived = packageBytesArrived();
	const size_t theLeft = itsDeclared - std::min(itsDeclared, itsIntervalStart);
	if (itsWaitingForBlock || (theLeft > 0 && theArrived - itsIntervalStart >= std::min(kMinimumProgress, theLeft)))
	{
		itsIntervalStart = theArrived;
		itsIntervalEnd = theNow + std::chrono::milliseconds(itsProgressInterval);
		return;
	}
	itsWatching = false;
	itsStalled = true;
	itsInStallCall = true;
	inLock.unlock();
	itsOnStall();
	inLock.lock();
	itsInStallCall = false;
	itsChanged.notify_all();
}

void yqUploadCheck::watchProgress(un32 inIntervalMs, std::function<void()> inOnStall)
{
	itsProgressInterval = inIntervalMs;
	itsOnStall = std::move(inOnStall);
}

bool yqUploadCheck::endProgressWatch()
{
	std::unique_lock<std::mutex> theLock(itsMutex);
	itsWatching = false;
	itsChanged.wait(theLock, [this] { return !itsInStallCall; });
	return !itsStalled;
}

void yqUploadCheck::stopWritingDirect()
{
	const int theFlags = ::fcntl(itsFile, F_GETFL);
	if (theFlags >= 0)
		static_cast<void>(::fcntl(itsFile, F_SETFL, theFlags & ~O_DIRECT));
	itsDirect = false;
}

bool yqUploadCheck::writeBlock(const un8* inBytes, size_t inLength)
{
	// The last block, of another length, goes through the page cache.
	if (itsDirect && inLength % kDirectAlignment != 0)
		stopWritingDirect();
	for (size_t theDone = 0; theDone < inLength;)
	{
		const ssize_t theCount = ::write(itsFile, inBytes + theDone, inLength - theDone);
		if (theCount < 0 && errno == EINTR)
			continue;
		if (theCount < 0 && errno == EINVAL && itsDirect)
		{
			// Not past the cache after all (another alignment, or an offset a short write left).
			stopWritingDirect();
			continue;
		}
		if (theCount <= 0)
			return false;
		theDone += static_cast<size_t>(theCount);
	}
	return true;
}

bool yqUploadCheck::holdsBytesOf(size_t inHeaderEnd, size_t inSize, const std::string& inSignature) const
{
	return itsMode != mode::collecting && itsHeaderEnd == inHeaderEnd && inSize == inHeaderEnd &&
	       itsSignature == inSignature;
}

yqUploadCheck::outcome yqUploadCheck::finishStoring()
{
	outcome theOutcome;
	theOutcome.itsComplete = itsArrived == itsDeclared;
	// The two storing threads start together or not at all.
	if (!itsStorer.joinable())
		return theOutcome;
	{
		std::unique_lock<std::mutex> theLock(itsMutex);
		handOverCurrent();
		itsChanged.wait(theLock, [this] { return itsFreeBlocks.size() == kBlocks; });
		itsStopping = true;
		theOutcome.itsWritten = !itsWriteFailed;
	}
	itsChanged.notify_all();
	itsStorer.join();
	itsWriter.join();
	itsFreeBlocks.clear();
	itsBlockMemory.reset();
	theOutcome.itsVerified = itsCheck->verify() && theOutcome.itsComplete && theOutcome.itsWritten;
	itsCheck.reset();
	return theOutcome;
}

bool yqUploadCheck::linkTo(const std::string& inPath)
{
	if (itsFile < 0)
	{
		errno = EBADF;
		return false;
	}
	// Through /proc, which needs no privilege; without /proc mounted, by the descriptor itself.
	const std::string theOwnPath = "/proc/self/fd/" + std::to_string(itsFile);
	if (::linkat(AT_FDCWD, theOwnPath.c_str(), AT_FDCWD, inPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
		return true;
	if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0)
		return false;
	return ::linkat(itsFile, "", AT_FDCWD, inPath.c_str(), AT_EMPTY_PATH) == 0;
}
