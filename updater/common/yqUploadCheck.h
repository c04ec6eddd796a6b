// The signature check of an upload's package bytes, made while the request's packets arrive. The
// connection's thread appends each packet to the request through the check; once the header is in,
// the block is made large enough for the declared bytes (so that it never moves again) and a thread
// of the check's own hashes the package bytes behind the arriving ones. The package code takes the
// verdict when the check has hashed exactly the bytes that it writes to the stored file.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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
	// unusable signature or more bytes than declared end the check: the package code then checks
	// the bytes itself.
	void append(qvCollectedBytes& ioRequest, const un8* inData, size_t inLength);

	// True when the check hashes exactly the bytes from inHeaderEnd to inSize of this request (where
	// it lies now that it is complete), with this signature.
	bool covers(const un8* inRequest, size_t inHeaderEnd, size_t inSize, const std::string& inSignature);
	// Waits for the hash to catch up; the signature's verdict over the bytes hashed (false when the
	// check ended early). The check cannot be used afterwards.
	bool verify();

private:
	void parseHeader(qvCollectedBytes& ioRequest);
	void hashLoop();
	void stopHashing();

	bool itsGivenUp = false;
	size_t itsHeaderEnd = 0;
	size_t itsExpected = 0;
	std::string itsSignature;
	std::unique_ptr<yqSignatureCheck> itsCheck;

	// Shared with the hashing thread, under itsMutex: the bytes of the block at itsBase up to
	// itsAvailable are complete, those up to itsHashed are hashed.
	std::mutex itsMutex;
	std::condition_variable itsChanged;
	const un8* itsBase = nullptr;
	size_t itsAvailable = 0;
	size_t itsHashed = 0;
	bool itsFinishing = false;
	bool itsStopping = false;
	std::thread itsHasher;
};
