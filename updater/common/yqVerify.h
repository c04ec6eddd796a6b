// The signature check of update packages: RSASSA-PKCS1-v1_5 with SHA-256 over the whole package
// file, against the public key the daemon was built with. The signature is hexadecimal text, two
// digits per byte, exactly as long as the key's signatures (256 bytes for a 2048-bit key).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// True when the signature of the file is valid; false when the signature text is not hexadecimal
// or has the wrong length, the file is not a regular file that can be read, or anything fails.
bool qvVerifyFile256(const std::string& inPath, const std::string& inSignature);

// Verifies the bytes read from an open descriptor, from its position to its end, or, with a length,
// exactly that many bytes (none after them are read; fewer make the check fail). With a copy
// descriptor every chunk is also written there, so that a copy is made and checked in one pass
// through the hash; a failed write makes the check fail, and sets outWritten (when given) to false.
constexpr std::uint64_t kVerifyToTheEnd = ~std::uint64_t{0};
bool qvVerifyDescriptor256(int inDescriptor, const std::string& inSignature, int inCopyDescriptor = -1,
                           std::uint64_t inLength = kVerifyToTheEnd, bool* outWritten = nullptr);

// Writes the bytes to the descriptor and checks their signature in the same pass, the hash running
// on a thread of its own beside the write: the verdict is over exactly the bytes written. outWritten
// tells whether all of them were written; the verdict is false when they were not.
bool qvWriteAndVerify256(int inDescriptor, const void* inBytes, size_t inCount, const std::string& inSignature,
                         bool& outWritten);

// The incremental form: bytes are fed as they come, the verdict is taken at the end.
class yqSignatureCheck
{
public:
	explicit yqSignatureCheck(const std::string& inSignature);
	yqSignatureCheck(const yqSignatureCheck&) = delete;
	yqSignatureCheck& operator=(const yqSignatureCheck&) = delete;
	~yqSignatureCheck();

	// False when the key or the signature text could not be used; every verdict is then false.
	bool isUsable() const { return itsState != nullptr; }
	void update(const void* inBytes, size_t inCount);
	// The verdict over all bytes fed; the check cannot be used afterwards.
	bool verify();

private:
	struct state;
	std::unique_ptr<state> itsState;
};
