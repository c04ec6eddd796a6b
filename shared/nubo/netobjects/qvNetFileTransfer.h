// Files across a connection: ReadFile (type 6) brings a file of the peer into a stream, WriteFile
// (type 7) puts a stream into a file of the peer. The serving side reads and writes files only
// inside the transfer directory it was given: the peer's path names a file in that directory (an
// absolute path must lie inside it), and no path leads out of it, not through ".." and not through
// a symbolic link. Without a transfer directory every file request is refused.
#pragma once

#include <fstream>
#include <string>

#include "netobjects/qvNetStreamTransfer.h"

class qvNetReqReadFile : public qvNetReqNetToStream
{
public:
	un16 getType() const override { return qvNetObjectType::kReadFile; }
	std::string getTypeAsString() const override { return "qvNOT_ReadFile"; }
	std::string getName() const override { return "ReadFile"; }

	// Asks for the peer's file; its bytes go into theOStream. False when the request could not be
	// written.
	bool readFile(const std::string& inFileName, std::ostream* theOStream, bool inText);
	un32 readFirstPacketFromNet(const un8* inData, un32 inLength, bool inLast) override;

	un32 getFileSize() const { return itsFileSize; }
	bool isText() const { return itsText; }
	std::string getStreamName() const override { return itsFileName; }

private:
	std::string itsFileName;
	bool itsText = false;
	un32 itsFileSize = 0;
};

class qvNetResReadFile : public qvNetResStreamToNet
{
public:
	un16 getType() const override { return qvNetObjectType::kReadFile; }
	std::string getTypeAsString() const override { return "qvNOT_ReadFile"; }
	std::string getName() const override { return "ReadFile"; }
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	std::string getStreamName() const override { return itsFileName; }

	// The directory whose files the peer may read; empty refuses every request.
	static void setFileDirectory(const std::string& inDirectory);
	static std::string getFileDirectory();

private:
	un16 fail(un16 inCode, const char* inTemplate, const std::string& inFileName);

	std::string itsFileName;
	bool itsText = false;
	std::ifstream itsFile;
	un32 itsFileSize = 0;
};

class qvNetReqWriteFile : public qvNetReqStreamToNet
{
public:
	un16 getType() const override { return qvNetObjectType::kWriteFile; }
	std::string getTypeAsString() const override { return "qvNOT_WriteFile"; }
	std::string getName() const override { return "WriteFile"; }

	// Sends the stream's bytes into the peer's file; false for a null stream or when the request
	// could not be written.
	bool writeFile(const std::string& inFileName, std::istream* inStream, bool inText);
	std::string getStreamName() const override { return itsFileName; }

private:
	std::string itsFileName;
};

// The bytes go into a new file beside the target, which takes the target's name only when the
// whole body has been written; a body that fails or is cut off leaves the target as it was.
class qvNetResWriteFile : public qvNetResNetToStream
{
public:
	qvNetResWriteFile() = default;
	~qvNetResWriteFile() override;
	un16 getType() const override { return qvNetObjectType::kWriteFile; }
	std::string getTypeAsString() const override { return "qvNOT_WriteFile"; }
	std::string getName() const override { return "WriteFile"; }
	un32 readFirstPacketFromNet(const un8* inData, un32 inLength, bool inLast) override;
	std::string getStreamName() const override { return itsFileName; }

	// The directory into which the peer may write files; empty refuses every request.
	static void setFileDirectory(const std::string& inDirectory);
	static std::string getFileDirectory();

protected:
	void finishStream() override;

private:
	[[noreturn]] void failFile(int inError);

	std::string itsFileName;
	bool itsText = false;
	un32 itsUnused = 0;
	std::ofstream itsFile;
	// The target, and the file being written until it takes the target's name.
	std::string itsTargetPath;
	std::string itsPartPath;
};

namespace qvNetFileTransfer
{
// The path of the peer's file name inside the directory, or empty when the name leads out of it
// (or the directory is empty). With inMustExist the file itself must exist.
std::string confinePath(const std::string& inDirectory, const std::string& inFileName, bool inMustExist);
}
