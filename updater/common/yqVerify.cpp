/*
 * Hashes package bytes in the same pass that reads, copies or writes them, then checks the hash
 * against an RSA signature. The file function hands its descriptor to the descriptor function;
 * that one and the write function each build a yqSignatureCheck, feed it in order and take its
 * verdict once. All checks borrow one verifier, decoded from the build's key and kept for the life
 * of the process. An unusable key, a malformed signature and a read or write error all end as
 * false.
 */
#include "common/yqVerify.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include "common/yqBuildSettings.h"
#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

namespace
{
typedef CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA256>::Verifier packageVerifier;

constexpr size_t kChunkSize = 1 << 20;

// Strict hexadecimal: an even number of digits and nothing else.
bool decodeHex(const std::string& inText, std::string& outBytes)
{
	// With the odd length refused here, each pass of the loop has a full pair. Empty text passes
	// and gives no bytes; the constructor's length test turns it away later.
	if (inText.size() % 2 != 0)
		return false;
	outBytes.clear();
	outBytes.reserve(inText.size() / 2);
	for (size_t i = 0; i < inText.size(); i += 2)
	{
		un8 theHigh;
		un8 theLow;
		if (!qvStringUtils::hexToNum(static_cast<un8>(inText[i]), theHigh) ||
		    !qvStringUtils::hexToNum(static_cast<un8>(inText[i + 1]), theLow))
			return false;
		// The first digit is the high half: "3f" gives (3 << 4) | 15 = 63.
		outBytes.push_back(static_cast<char>((theHigh << 4) | theLow));
	}
	return true;
}

// Turns the key text into DER bytes and those into a verifier. Bad digits and Crypto++ decoding
// errors both arrive in the one handler, which logs the reason and returns null.
std::unique_ptr<packageVerifier> decodeKey()
{
	try
	{
		std::string theDer;
		if (!decodeHex(yqBuildSettings::updatePublicKey(), theDer))
			throw std::invalid_argument("the key text is not hexadecimal");
		CryptoPP::ByteQueue theQueue;
		theQueue.Put(reinterpret_cast<const CryptoPP::byte*>(theDer.data()), theDer.size());
		theQueue.MessageEnd();
		CryptoPP::RSA::PublicKey theKey;
		theKey.BERDecode(theQueue);
		return std::make_unique<packageVerifier>(theKey);
	}
	catch (const std::exception& inException)
	{
		qvInfoLog::slog(0, "The update verification key cannot be used: %s", inException.what());
		return nullptr;
	}
}

// The verifier of the build's key, decoded once on first use; null when the key is unusable.
const packageVerifier* buildVerifier()
{
	// A local static is initialized once even when several threads arrive together. A null result
	// is kept too, so a bad key is logged once and not decoded again.
	static const std::unique_ptr<packageVerifier> sVerifier = decodeKey();
	return sVerifier.get();
}

bool writeAll(int inDescriptor, const char* inBytes, size_t inCount)
{
	while (inCount > 0)
	{
		const ssize_t theWritten = ::write(inDescriptor, inBytes, inCount);
		if (theWritten < 0)
		{
			// Interrupted before a byte was written: the same range is tried again.
			if (errno == EINTR)
				continue;
			return false;
		}
		// A write may take less than asked: after 600 of 1000 bytes, the next call writes the
		// remaining 400 from offset 600.
		inBytes += theWritten;
		inCount -= static_cast<size_t>(theWritten);
	}
	return true;
}
}

// Defined here so that the header needs no Crypto++ types. The verifier is borrowed from
// buildVerifier, the accumulator is owned.
struct yqSignatureCheck::state
{
	const packageVerifier* itsVerifier;
	std::unique_ptr<CryptoPP::PK_MessageAccumulator> itsAccumulator;
};

yqSignatureCheck::yqSignatureCheck(const std::string& inSignature)
{
	try
	{
		const packageVerifier* theVerifier = buildVerifier();
		std::string theSignature;
		if (!theVerifier || !decodeHex(inSignature, theSignature) ||
		    theSignature.size() != theVerifier->SignatureLength())
			return;
		auto theState = std::make_unique<state>();
		theState->itsVerifier = theVerifier;
		theState->itsAccumulator.reset(theVerifier->NewVerificationAccumulator());
		theVerifier->InputSignature(*theState->itsAccumulator,
		                            reinterpret_cast<const CryptoPP::byte*>(theSignature.data()), theSignature.size());
		// Set last, after the signature has been accepted by the accumulator, so isUsable is true
		// only for a complete state.
		itsState = std::move(theState);
	}
	catch (const CryptoPP::Exception&)
	{
		itsState.reset();
	}
}

// Defaulted here because the unique_ptr can delete a state only where that type is complete.
yqSignatureCheck::~yqSignatureCheck() = default;

void yqSignatureCheck::update(const void* inBytes, size_t inCount)
{
	if (itsState)
		itsState->itsAccumulator->Update(static_cast<const CryptoPP::byte*>(inBytes), inCount);
}

bool yqSignatureCheck::verify()
{
	if (!itsState)
		return false;
	bool theResult = false;
	try
	{
		// Verify takes ownership of the accumulator and deletes it, hence the release.
		theResult = itsState->itsVerifier->Verify(itsState->itsAccumulator.release());
	}
	catch (const CryptoPP::Exception&)
	{
		theResult = false;
	}
	// Dropping the state makes a second call return false instead of using the spent accumulator.
	itsState.reset();
	return theResult;
}

bool qvVerifyDescriptor256(int inDescriptor, const std::string& inSignature, int inCopyDescriptor,
                           std::uint64_t inLength, bool* outWritten)
{
	yqSignatureCheck theCheck(inSignature);
	if (!theCheck.isUsable())
		return false;
	std::vector<char> theBuffer(kChunkSize);
	std::uint64_t theLeft = inLength;
	for (;;)
	{
		if (theLeft == 0)
			break;
		// A length of 2500000 is read as 1048576, 1048576 and 402848 bytes when each read is
		// filled, so the position never passes the signed part.
		const size_t theRoom = static_cast<size_t>(std::min<std::uint64_t>(theBuffer.size(), theLeft));
		const ssize_t theRead = ::read(inDescriptor, theBuffer.data(), theRoom);
		if (theRead < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		if (theRead == 0)
		{
			// The end of the file before the length: not the bytes that were signed.
			if (inLength != kVerifyToTheEnd)
				return false;
			break;
		}
		// The "to the end" value is not counted down: it stays huge, and only the end of the file
		// stops the loop.
		if (inLength != kVerifyToTheEnd)
			theLeft -= static_cast<std::uint64_t>(theRead);
		theCheck.update(theBuffer.data(), static_cast<size_t>(theRead));
		// The copy is written before there is a verdict, so a false result can leave a partial or
		// even a full copy behind.
		if (inCopyDescriptor >= 0 && !writeAll(inCopyDescriptor, theBuffer.data(), static_cast<size_t>(theRead)))
		{
			if (outWritten)
				*outWritten = false;
			return false;
		}
	}
	return theCheck.verify();
}

bool qvVerifyFile256(const std::string& inPath, const std::string& inSignature)
{
	// Not blocking on open, so that a FIFO in the place of the file cannot hold the check.
	const int theDescriptor = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
	if (theDescriptor < 0)
		return false;
	struct stat theStat;
	bool theResult = false;
	// The type is taken from the open descriptor, not the path, so it belongs to the very file
	// that is then read.
	if (::fstat(theDescriptor, &theStat) == 0 && S_ISREG(theStat.st_mode))
	{
		::posix_fadvise(theDescriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
		theResult = qvVerifyDescriptor256(theDescriptor, inSignature);
	}
	::close(theDescriptor);
	return theResult;
}

bool qvWriteAndVerify256(int inDescriptor, const void* inBytes, size_t inCount, const std::string& inSignature,
                         bool& outWritten)
{
	yqSignatureCheck theCheck(inSignature);
	std::thread theHasher;
	// True means that no hashing is left to do, which also holds for an unusable check. The bytes
	// are still written then, and outWritten reports on them.
	bool theHashed = !theCheck.isUsable();
	if (!theHashed)
	{
		try
		{
			theHasher = std::thread([&theCheck, inBytes, inCount] { theCheck.update(inBytes, inCount); });
			theHashed = true;
		}
		catch (const std::system_error&)
		{
			// No thread to be had: the hash follows the write.
		}
	}
	outWritten = writeAll(inDescriptor, static_cast<const char*>(inBytes), inCount);
	// The join must come before verify, which would otherwise run beside update, and before the
	// thread object is destroyed while joinable, which would end the process.
	if (theHasher.joinable())
		theHasher.join();
	if (!theHashed)
		theCheck.update(inBytes, inCount);
	return outWritten && theCheck.verify();
}
