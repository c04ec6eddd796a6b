// The package requests of the updater daemon: upload (UploadToServer), upload and install
// (Update), installation of an uploaded package (UpdateServer), a package's state
// (UploadedPackageInfo) and the version of the appliance's web service (GetWebAppVersion); and
// the sending side of an upload, yqNReqUpdate.
#pragma once

#include <atomic>
#include <fstream>
#include <string>

#include "common/yqPackageInfo.h"
#include "common/yqUploadCheck.h"
#include "messages/qvErrorMessage.h"
#include "netobjects/qvNetStreamTransfer.h"
#include "netobjects/qvThreadedNetResponse.h"

class yqPackageManager;

// The receiving side of an upload: the package's bytes are hashed for their signature check and
// written to a file without a name as the packets arrive, so that little is left to do when the
// whole request is in and the package never lies whole in memory.
// A storing upload counts its declared bytes against its connection's bound on what it holds (a
// refusal: 259), and one upload of the daemon stores at a time: while one does, another is refused
// before its first package byte is taken (kBusyCode). An upload whose header is longer than the
// check reads (yqUploadCheck::kHeaderLimit) is refused with 772 once that many bytes are in, and one
// whose signature can verify nothing with 772 as soon as its header is in, before it may store. The
// upload that stores (or collects its bytes, where no file for them can be made) must keep making
// progress (yqUploadCheck::kMinimumProgress in each kProgressInterval): one that does not lets
// another store at once and is refused with kBusyCode and kStalledText.
class yqUploadResponse : public qvThreadedNetResponse
{
public:
	static constexpr un16 kBusyCode = 260;
	static constexpr const char* kBusyText = "Another update package is being received. Please try again later.";
	static constexpr const char* kStalledText =
	    "The update package arrived too slowly and its reception was ended. Please try again later.";

	yqUploadResponse();
	// Stops the response's thread while the check it uses is still there.
	~yqUploadResponse() override;
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	// Hands out the refusal of an upload that stalled; otherwise as any response.
	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;
	// Ends the watch of the progress before the response goes.
	void done() override;
	// With the declared bytes of a storing upload.
	size_t getCollectedSize() const override;

protected:
	// Receives the upload (yqPackageManager::recieveUpload), then lets another upload store.
	void receive(yqPackageManager& ioManager, std::string& outSignature, qvErrorMessage& outError,
	             qvNetReader& inReader);

	yqUploadCheck itsUploadCheck;

private:
	// The check's admission: within the connection's bound, and the daemon's one storing upload.
	bool admit(size_t inHeld);
	void releaseStoring();
	// On the check's thread: the upload stalls; the next one may store at once, and the refusal
	// goes out on the connection's thread.
	void stalled();
	un16 refuseStalled();

	// The upload that stores now, if any.
	static std::atomic<const yqUploadResponse*> sStoring;
};

// UploadToServer (0x8012): receives and verifies a package. Reply: empty.
class yqNResUploadToServer : public yqUploadResponse
{
public:
	static constexpr un16 yqNResUploadToServer_type = 0x8012;
	static qvNetResponse* Make_yqNResUploadToServer(un16 inType) { return new yqNResUploadToServer; }

	un16 getType() const override { return yqNResUploadToServer_type; }
	std::string getTypeAsString() const override { return "yqNOT_UploadToServer"; }
	std::string getName() const override { return "UploadToServer"; }
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

// Update (3): receives and verifies a package, then installs it. Reply: empty.
class yqNResUpdate : public yqUploadResponse
{
public:
	static constexpr un16 yqNResUpdate_type = 3;
	static qvNetResponse* Make_yqNResUpdate(un16 inType) { return new yqNResUpdate; }

	un16 getType() const override { return yqNResUpdate_type; }
	std::string getTypeAsString() const override { return "qvNOT_Update"; }
	std::string getName() const override { return "Update"; }
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

// UpdateServer (0x8014): installs the uploaded package of a signature. Request: C string, the
// signature. Reply: empty.
class yqNResUpdateServer : public qvThreadedNetResponse
{
public:
	static constexpr un16 yqNResUpdateServer_type = 0x8014;
	static qvNetResponse* Make_yqNResUpdateServer(un16 inType) { return new yqNResUpdateServer; }

	un16 getType() const override { return yqNResUpdateServer_type; }
	std::string getTypeAsString() const override { return "yqNOT_UpdateServer"; }
	std::string getName() const override { return "UpdateServer"; }
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

// UploadedPackageInfo (0x8013): a package's state. Request: C string, the signature. Reply: u8,
// the state (0 for an unknown signature).
class yqNResUploadPackageInfo : public qvThreadedNetResponse
{
public:
	static constexpr un16 yqNResUploadPackageInfo_type = 0x8013;
	static qvNetResponse* Make_yqNResUploadPackageInfo(un16 inType) { return new yqNResUploadPackageInfo; }

	un16 getType() const override { return yqNResUploadPackageInfo_type; }
	std::string getTypeAsString() const override { return "yqNOT_UploadedPackageInfo"; }
	std::string getName() const override { return "UploadedPackageInfo"; }
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

// GetWebAppVersion (0x8042): the version of the web service daemon, from its "-v". Request:
// empty. Reply: C string, the version ("" when the program is not installed, "9.2" for output
// that is not a dotted number).
class yqNResGetWebAppVersion : public qvThreadedNetResponse
{
public:
	static constexpr un16 yqNResGetWebAppVersion_type = 0x8042;
	static constexpr un32 kTimeout = 10000;
	static qvNetResponse* Make_yqNResGetWebAppVersion(un16 inType) { return new yqNResGetWebAppVersion; }

	un16 getType() const override { return yqNResGetWebAppVersion_type; }
	std::string getTypeAsString() const override { return "yqNOT_GetWebAppVersion"; }
	std::string getName() const override { return "GetWebAppVersion"; }
	un16 doThreadedResponse(qvNetReader& inReader) override;

	// "/usr/sbin/qvwsd".
	static std::string getPathToQVWebService();
	// Runs the program with "-v" and makes the version text of its output.
	static std::string getWebServiceVersion(const std::string& inProgram, qvEvent* inAbortEvent);
};

// The sending side of an upload: the header (update type, file name, installer arguments,
// signature, size) and the package's bytes. Sent as Update (3) or as UploadToServer (0x8012). The
// bytes go from the open file straight into the packets as they are sent: the first packet leaves
// at once and the package never lies whole in memory.
class yqNReqUpdate : public qvNetReqStreamToNet
{
public:
	explicit yqNReqUpdate(un16 inType = yqNResUpdate::yqNResUpdate_type) : itsType(inType) {}

	un16 getType() const override { return itsType; }
	std::string getTypeAsString() const override;
	std::string getName() const override;
	std::string getStreamName() const override { return itsFilePath; }
	// A request sent again sends the file from its start again.
	void prepareForWrite() override;

	// Writes the header with the file's last path component and keeps the file open, so that its
	// bytes follow the header when the request is sent. Throws 1538 when the file cannot be opened
	// and 1540 when its length is not the given size or it cannot be read; the request then holds
	// nothing. A file that fails or ends before the given size while it is sent fails the request
	// with the same 1540, and the peer gets that error instead of a last packet.
	void doUpdate(qvUpdateType inUpdateType, const std::string& inFilePath, const std::string& inAdditionalArgs,
	              const std::string& inSignature, un32 inSize);
	// Writes the header with the path as given and no bytes: the package is already in the peer's
	// temporary directory.
	void doLocalUpdate(qvUpdateType inUpdateType, const std::string& inFilePath, const std::string& inAdditionalArgs,
	                   const std::string& inSignature, un32 inSize);

protected:
	[[noreturn]] void failStream(int inError) override;

private:
	void writeHeader(qvUpdateType inUpdateType, const std::string& inFileName, const std::string& inAdditionalArgs,
	                 const std::string& inSignature, un32 inSize);
	// Forgets the header and the file.
	void forgetPackage();

	un16 itsType;
	std::ifstream itsFile;
	std::string itsFilePath;
};
