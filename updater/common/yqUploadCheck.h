// The signature check of an upload's package bytes, made while the request's packets arrive: the
// connection's thread feeds it the request as it is collected, and the package code takes the
// verdict when the check has seen exactly the bytes that it writes to the stored file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "qvTypes.h"

class yqSignatureCheck;

class yqUploadCheck
{
public:
	yqUploadCheck();
	yqUploadCheck(const yqUploadCheck&) = delete;
	yqUploadCheck& operator=(const yqUploadCheck&) = delete;
	~yqUploadCheck();

	// The request collected so far (from its first byte); the bytes beyond those seen before are
	// taken. Once the header (update type, three C strings, the size) is complete, the check is
	// made for its signature and every byte behind the header is hashed. A header that is not
	// complete within its first bytes, declares more than the size limit or carries an unusable
	// signature ends the check: the package code then checks the bytes itself.
	void collected(const un8* inRequest, size_t inSize);

	// True when the check has hashed exactly the bytes from inHeaderEnd to inSize of this request
	// (where it lies now that it is complete), with this signature.
	bool covers(const un8* inRequest, size_t inHeaderEnd, size_t inSize, const std::string& inSignature) const;
	// The verdict over the bytes hashed; the check cannot be used afterwards.
	bool verify();

private:
	void parseHeader(const un8* inRequest, size_t inSize);

	bool itsGivenUp = false;
	size_t itsHeaderEnd = 0;
	size_t itsSeen = 0;
	const un8* itsRequest = nullptr;
	std::string itsSignature;
	std::unique_ptr<yqSignatureCheck> itsCheck;
};
