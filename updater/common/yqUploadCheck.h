// The signature check of an upload's package bytes, made while the request's packets arrive. The
// connection's thread appends each packet to the request through the check; once the header is in,
// the block is made large enough for the declared bytes (so that it never moves again) and a thread
// of the check's own hashes the package bytes behind the arriving ones. The package code takes the
// verdict when the check has hashed exactly the bytes that it writes to the stored file.
//
// With storeIn, the check stores the package bytes itself as they arrive, so that the request never
// holds them: from the first package byte on they pass through a few blocks of fixed size to two
// threads of the check, one that hashes them and one that writes them, each block side by side and
// in order (a block is free again once both are done with it), into an unnamed file of the temporary directory
// (O_TMPFILE), past the page cache where the file system allows (O_DIRECT: a package is read once
// more, when it is installed, and 75 MiB of new cache pages cost more than the disk's write); the
// request keeps the header only. The file gets a name (linkTo) only after the package
// code has seen that all declared bytes arrived, were written and verified; otherwise it vanishes with
// the check. A declared size above the limit makes the check count the bytes and drop them, and so
// does an upload that its admission refuses, whose header is too long to be admitted or whose
// signature can verify nothing (refused with its header). When the file or the thread cannot be
// had, the check collects the bytes in the request and hashes them as they arrive, as without
// storeIn. The blocks of the file are reserved ahead only when its file system has room for all
// declared bytes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "qvTypes.h"

class qvCollectedBytes;
class yqSignatureCheck;

class yqUploadCheck
{
public:
	yqUploadCheck();
	yqUploadCheck(const yqUploadCheck&) = delete;
	yqUploadCheck& operator=(const yqUploadCheck&) = delete;
	~yqUploadCheck();

	// Appends a packet's bytes to the request collected in ioRequest. A header (update type, three
	// C strings, the size) that is not complete within its first bytes, a size above the limit, an
	// unusable signature or more bytes than declared end the hashing: the package code then checks
	// the bytes itself.
	void append(qvCollectedBytes& ioRequest, const un8* inData, size_t inLength);

	// True when the check hashes exactly the bytes from inHeaderEnd to inSize of this request (where
	// it lies now that it is complete), with this signature.
	bool covers(const un8* inRequest, size_t inHeaderEnd, size_t inSize, const std::string& inSignature);
	// Waits for the hash to catch up; the signature's verdict over the bytes hashed (false when the
	// check ended early). The check cannot be used afterwards.
	bool verify();

	// A header longer than this (three texts and a few bytes): without storing it is left to the
	// package code, a storing upload is refused.
	static constexpr size_t kHeaderLimit = 64 * 1024;

	// ---- Storing
	// The bytes that one stored file holds at most in memory on their way: kBlocks of kBlockSize.
	static constexpr size_t kBlockSize = 1024 * 1024;
	static constexpr size_t kBlocks = 4;

	// Decides, once the header is in and before the first package byte is taken, whether the
	// upload may store its bytes; inHeld is the header and the declared bytes, which the storing
	// holds on the request's account.
	using admission = std::function<bool(size_t inHeld)>;
	// Stores the package bytes in an unnamed file of this directory; called before the first append.
	// An upload that inAdmit refuses takes none of its bytes: they are counted and dropped. So is
	// one whose header is not complete within kHeaderLimit bytes, and one whose header's signature
	// can verify nothing, as soon as the header is in (the admission sees neither).
	void storeIn(const std::string& inDirectory, admission inAdmit = admission());
	bool isRefused() const { return itsMode == mode::refused; }
	// Refused for a header longer than kHeaderLimit.
	bool isHeaderTooLong() const { return itsHeaderTooLong; }
	// Refused for a signature that can verify nothing (not hexadecimal, or not of the key's length).
	bool hasUnusableSignature() const { return itsUnusableSignature; }
	// While the bytes are stored: the header and the declared bytes (see admission); else 0.
	size_t storingCount() const { return itsMode == mode::storing ? itsHeaderEnd + itsDeclared : 0; }
	// True when the package bytes went to the check and not into the request, which then holds the
	// header only: inHeaderEnd bytes in all (inSize), with this signature.
	bool holdsBytesOf(size_t inHeaderEnd, size_t inSize, const std::string& inSignature) const;
	// The package bytes that arrived after the header (also those above the declared size).
	size_t arrivedCount() const { return itsArrived; }

	struct outcome
	{
		bool itsComplete = false;  // exactly the declared bytes arrived
		bool itsWritten = false;   // and all of them were written to the file
		bool itsVerified = false;  // and their signature is valid
	};
	// Waits until the stored bytes are hashed and written; the outcome. Afterwards only linkTo and
	// the destructor may be called.
	outcome finishStoring();
	// Gives the stored file this name (never replacing anything there); false with errno set.
	bool linkTo(const std::string& inPath);

	// ---- Progress of an admitted upload
	// An upload that its admission let in holds what the daemon lets store at a time; it must take
	// at least kMinimumProgress more bytes (or the rest of its declared bytes, when fewer) in each
	// interval.
	static constexpr size_t kMinimumProgress = 64 * 1024;
	static constexpr un32 kProgressInterval = 30000;
	// Watches the progress from the admission on (stored, or collected where storing cannot be
	// had; also once more bytes than declared arrive, which are no progress once the declared ones
	// are in), every inIntervalMs; called before the first append. An upload that makes less is
	// stalled from then on: inOnStall is called once, on a thread of the check. Time that the
	// arriving bytes wait for a free block is not theirs.
	void watchProgress(un32 inIntervalMs, std::function<void()> inOnStall);
	bool isStalled() const { return itsStalled.load(); }
	// Ends the watch (when the last bytes are in, or the upload ends otherwise) and waits for a
	// call of inOnStall under way; false when the upload had stalled.
	bool endProgressWatch();

private:
	enum class mode
	{
		collecting,
		storing,
		dropping,
		refused
	};

	// Reads the header (update type, three C strings, the size) from the request's first bytes into
	// itsSignature, itsHeaderEnd and itsDeclared; false while it is not complete within them.
	bool readHeader(const qvCollectedBytes& inRequest);
	void parseHeader(qvCollectedBytes& ioRequest);
	// The thread of collected bytes: hashes them while itsHashing, and watches their progress.
	void hashLoop();
	// More bytes than declared are collected: the hashing ends (its verdict is false), and the
	// thread goes on watching the progress.
	void endHashing();
	void stopHashing();
	// Asks every thread of the check to stop and joins the given ones that run.
	void stopThreads(std::initializer_list<std::thread*> inThreads);
	// In storing mode: reads the header once it is in, then starts storing (or dropping) with the
	// first package byte.
	void appendStored(qvCollectedBytes& ioRequest, const un8* inData, size_t inLength);
	bool startStoring();
	void takePackageBytes(const un8* inData, size_t inLength);
	// Under itsMutex: gives the current block to the thread when it holds bytes, back to the free
	// ones otherwise, and wakes the thread.
	void handOverCurrent();
	// Hands the filled part of the current block to the threads and waits for a free one; a stop
	// of the daemon or of the calling thread ends the wait and the storing (nothing more is written).
	void passBlock();
	// The hashing and (inWriting) the writing thread of storing: each takes the full blocks in order.
	void storeLoop(bool inWriting);
	// Under itsMutex: frees the blocks at the front that both threads are done with.
	void freeStoredBlocks();
	// Starts the watch of the progress (when one was asked for) before the hashing thread starts.
	void beginProgressWatch();
	// Under itsMutex: the package bytes that arrived, stored or collected.
	size_t packageBytesArrived() const;
	// On the hashing thread, under itsMutex (held by ioLock): waits until inReady, and while the
	// progress is watched, checks it at the end of each interval.
	void waitWatching(std::unique_lock<std::mutex>& ioLock, const std::function<bool()>& inReady);
	// At the end of an interval: another interval when the upload made its progress, else the stall.
	void checkProgress(std::unique_lock<std::mutex>& inLock);
	// Writes a block at the file's end on the writing thread; false when the write failed.
	bool writeBlock(const un8* inBytes, size_t inLength);
	// Goes on without O_DIRECT (for a block of another length, or a file system that refuses it).
	void stopWritingDirect();

	struct freeMemory
	{
		void operator()(un8* inMemory) const;
	};

	bool itsGivenUp = false;
	size_t itsHeaderEnd = 0;
	size_t itsExpected = 0;
	std::string itsSignature;
	std::unique_ptr<yqSignatureCheck> itsCheck;

	// Shared with the hashing thread, under itsMutex: the bytes of the block at itsBase up to
	// itsAvailable are complete, those up to itsHashed are hashed (while itsHashing; itsUpdating
	// while the thread reads the block).
	std::mutex itsMutex;
	std::condition_variable itsChanged;
	const un8* itsBase = nullptr;
	size_t itsAvailable = 0;
	size_t itsHashed = 0;
	bool itsHashing = false;
	bool itsUpdating = false;
	bool itsFinishing = false;
	bool itsStopping = false;
	std::thread itsHasher;

	// Storing: set up by the connection's thread, then the blocks move between it and the storing
	// thread under itsMutex.
	mode itsMode = mode::collecting;
	std::string itsDirectory;
	admission itsAdmit;
	bool itsHeaderRead = false;
	bool itsHeaderTooLong = false;
	bool itsUnusableSignature = false;
	size_t itsDeclared = 0;
	// Counted on the connection's thread, read by the progress watch.
	std::atomic<size_t> itsArrived{0};
	int itsFile = -1;
	std::unique_ptr<un8, freeMemory> itsBlockMemory;
	bool itsDirect = false;
	un8* itsCurrent = nullptr;
	size_t itsFilled = 0;
	std::vector<un8*> itsFreeBlocks;
	// The full blocks in the order of the bytes; the first is block number itsFirstFull of the file.
	std::deque<std::pair<un8*, size_t>> itsFullBlocks;
	size_t itsFirstFull = 0;
	// The blocks hashed and written so far.
	size_t itsBlocksHashed = 0;
	size_t itsBlocksWritten = 0;
	bool itsWriteFailed = false;
	// The progress watch, under itsMutex (itsStalled is read without it too): the interval (0: not
	// watched), the bytes arrived when the current one began and its end.
	un32 itsProgressInterval = 0;
	std::function<void()> itsOnStall;
	bool itsWatching = false;
	size_t itsIntervalStart = 0;
	std::chrono::steady_clock::time_point itsIntervalEnd;
	bool itsWaitingForBlock = false;
	bool itsInStallCall = false;
	std::atomic<bool> itsStalled{false};
	std::thread itsStorer;
	std::thread itsWriter;
};
