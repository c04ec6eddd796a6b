#include "common/yqUploadCheck.h"

#include <algorithm>
#include <cstring>

#include "common/yqPackageManager.h"
#include "common/yqVerify.h"

namespace
{
// A header longer than this (three texts and a few bytes) is left to the package code.
constexpr size_t kHeaderLimit = 64 * 1024;
}

yqUploadCheck::yqUploadCheck() = default;
yqUploadCheck::~yqUploadCheck() = default;

void yqUploadCheck::parseHeader(const un8* inRequest, size_t inSize)
{
	const size_t theEnd = std::min(inSize, kHeaderLimit);
	size_t thePosition = 1;
	const char* theTexts[3] = {};
	for (const char*& theText : theTexts)
	{
		if (thePosition >= theEnd)
			break;
		const void* const theZero = std::memchr(inRequest + thePosition, 0, theEnd - thePosition);
		if (!theZero)
		{
			thePosition = theEnd;
			break;
		}
		theText = reinterpret_cast<const char*>(inRequest + thePosition);
		thePosition = static_cast<size_t>(static_cast<const un8*>(theZero) - inRequest) + 1;
	}
	if (!theTexts[2] || thePosition + 4 > theEnd)
	{
		// Not complete yet; more than the limit never will be.
		if (inSize >= kHeaderLimit)
			itsGivenUp = true;
		return;
	}
	const un8* const theSize = inRequest + thePosition;
	const un32 theDeclared = (static_cast<un32>(theSize[0]) << 24) | (static_cast<un32>(theSize[1]) << 16) |
	                         (static_cast<un32>(theSize[2]) << 8) | theSize[3];
	itsSignature = theTexts[2];
	auto theCheck = std::make_unique<yqSignatureCheck>(itsSignature);
	if (theDeclared > yqPackageManager::kMaxPackageSize || !theCheck->isUsable())
	{
		itsGivenUp = true;
		return;
	}
	itsCheck = std::move(theCheck);
	itsHeaderEnd = thePosition + 4;
	itsSeen = itsHeaderEnd;
}

void yqUploadCheck::collected(const un8* inRequest, size_t inSize)
{
	if (itsGivenUp)
		return;
	itsRequest = inRequest;
	if (!itsCheck)
	{
		parseHeader(inRequest, inSize);
		if (!itsCheck)
			return;
	}
	if (inSize > itsSeen)
	{
		itsCheck->update(inRequest + itsSeen, inSize - itsSeen);
		itsSeen = inSize;
	}
}

bool yqUploadCheck::covers(const un8* inRequest, size_t inHeaderEnd, size_t inSize,
                           const std::string& inSignature) const
{
	return itsCheck && !itsGivenUp && itsRequest == inRequest && itsHeaderEnd == inHeaderEnd && itsSeen == inSize &&
	       itsSignature == inSignature;
}

bool yqUploadCheck::verify()
{
	if (!itsCheck)
		return false;
	const bool theVerdict = itsCheck->verify();
	itsCheck.reset();
	return theVerdict;
}
