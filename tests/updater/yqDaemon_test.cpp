// End to end: the test build of qvupdaterd runs as a child process in the foreground on a loopback
// port, with a private temporary directory and data directory, and a peer made of the library's
// client classes drives it as the central server would.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "common/netobjects/yqNetResponseUpdate.h"
#include "common/yqCommand.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "support/qvLoopback.h"
#include "support/qvTestThread.h"
#include "util/qvPreferences.h"
#include "util/qvStream.h"
#include "yqDaemonFixture.h"
#include "yqTestDaemonPath.h"
#include "yqTestDaemon.h"
#include "yqTestPeer.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

namespace
{
// Makes a text payload: the characters and a closing zero byte, so "AB" becomes the three bytes 41
// 42 00. An install request carries just the signature in this form.
std::vector<un8> cString(const std::string& inText)
{
	std::vector<un8> theBytes(inText.begin(), inText.end());
	theBytes.push_back(0);
	return theBytes;
}

class yqDaemonTest : public yqDaemonFixture
{
protected:

	// The assertion leaves only this helper: after a failed start the calling test runs on, and
	// the daemon's log is in the failure message.
	void startDaemon(const std::vector<std::string>& inWords = {"-ll", "5"})
	{
		ASSERT_TRUE(itsDaemon->start(inWords)) << itsDaemon->log();
	}
	// A peer that has logged on.
	std::unique_ptr<yqTestPeer> loggedOn(const std::string& inFingerPrint = "CENTRAL-1")
	{
		// A failed log-on is reported but the peer is returned all the same, so callers need no
		// null check. The default fingerprint is the same for every call, because a data directory
		// that has been bound to one fingerprint refuses others, also after a restart.
		auto thePeer = std::make_unique<yqTestPeer>(itsDaemon->port());
		std::string theMessage;
		EXPECT_EQ(thePeer->login(inFingerPrint, &theMessage), 0) << theMessage;
		return thePeer;
	}
	// Uploads the bytes under the name (UploadToServer); the code and the message.
	un16 upload(yqTestPeer& ioPeer, const std::string& inName, const std::string& inBytes,
	            const std::string& inSignature, std::string* outMessage = nullptr, const std::string& inArguments = "",
	            un16 inType = yqNResUploadToServer::yqNResUploadToServer_type)
	{
		// The declared size is taken from the bytes, so the two agree here. A test that needs them
		// to differ has to build its own payload. The type can be changed because Update (3) takes
		// the same payload as UploadToServer.
		return ioPeer.request(inType,
		                      yqUploadPayload(1, inName, inArguments, inSignature,
		                                      static_cast<un32>(inBytes.size()), inBytes),
		                      nullptr, outMessage);
	}
	un16 install(yqTestPeer& ioPeer, const std::string& inSignature, std::string* outMessage = nullptr)
	{
		return ioPeer.request(yqNResUpdateServer::yqNResUpdateServer_type, cString(inSignature), nullptr, outMessage);
	}
	// The fingerprint kept in the daemon's preference file ("" when there is none).
	std::string storedFingerPrint() const
	{
		// The file is read afresh at each call, so the result is what the daemon has written by
		// then. A file that can't be read and a missing entry both give "".
		qvPreferences thePreferences(false, false);
		thePreferences.setFileName(itsData + "/preferences.cfg");
		std::string theValue;
		if (thePreferences.read())
			thePreferences.itsProperties.getString("fingerPrint", theValue);
		return theValue;
	}
};
}

TEST_F(yqDaemonTest, ConnectAndLogOnBindTheApplianceToOneCentralServer)
{
	startDaemon();
	{
		yqTestPeer thePeer(itsDaemon->port());
		EXPECT_EQ(thePeer.connectionInfo().itsProtocolVersion, 0x0301);
		EXPECT_FALSE(thePeer.connectionInfo().itsUpdatable);
		EXPECT_TRUE(thePeer.connectionInfo().itsHasFingerPrint);

		// Before the log-on only connect and log-on are served.
		std::string theMessage;
		// The upload is sound in itself, with a matching signature, so 770 can only come from the
		// missing log-on. packageState tells the cases apart: -1 while not logged on, 0 for a
		// signature the daemon doesn't know.
		EXPECT_EQ(upload(thePeer, "a.tar", "x", yqTestSigner::sign("x"), &theMessage), 770) << theMessage;
		EXPECT_EQ(thePeer.packageState("AB"), -1);

		// An empty fingerprint is refused and stores nothing.
		EXPECT_EQ(thePeer.login("", &theMessage), 1031) << theMessage;
		EXPECT_EQ(storedFingerPrint(), "");

		EXPECT_EQ(thePeer.login("Central-Print-1", &theMessage), 0) << theMessage;
		EXPECT_EQ(storedFingerPrint(), "Central-Print-1");
		EXPECT_EQ(thePeer.packageState("AB"), 0);
	}
	{
		// The same fingerprint again, under another user name: accepted.
		yqTestPeer thePeer(itsDaemon->port());
		std::string theMessage;
		EXPECT_EQ(thePeer.login("Central-Print-1", &theMessage, "other", 20000, 60000), 0) << theMessage;
		EXPECT_EQ(thePeer.packageState("AB"), 0);
	}
	// The first differs from the stored fingerprint in case alone, so the comparison must be
	// exact. The empty one gets 1035 here and not the 1031 from above, because the daemon is bound
	// by now. Each attempt uses a new connection, so none can profit from an earlier log-on.
	for (const char* theOther : {"central-print-1", "Central-Print-2", ""})
	{
		yqTestPeer thePeer(itsDaemon->port());
		std::string theMessage;
		EXPECT_EQ(thePeer.login(theOther, &theMessage), 1035) << theOther << ": " << theMessage;
		EXPECT_EQ(theMessage, "Unable to log onto the server \"$s\" because it is being used by another Stellix "
		                      "Central.");
		// Still not logged on.
		EXPECT_EQ(thePeer.packageState("AB"), -1);
	}
	// The refused log-ons must not have replaced the stored fingerprint.
	EXPECT_EQ(storedFingerPrint(), "Central-Print-1");
}

TEST_F(yqDaemonTest, APeerThatAsksForNoEncryptionIsRefusedUnlessThePreferenceAllowsIt)
{
	// A handshake header with encrypt 0 and compress 0, then a frame that must never be read.
	const std::string kPlainHello = std::string("QVSL") + std::string("\x01\x00\x00\x00\x00\x00", 6);
	// The default has to come first, while the data directory holds no preference file. The hello
	// above is given its length of 6 because it contains zero bytes, at which a plain C string
	// would end.
	for (const bool theAllowed : {false, true})
	{
		SCOPED_TRACE(theAllowed ? "RequireEncryption off" : "by default");
		if (theAllowed)
		{
			// The daemon of the first pass must be gone before the file is written and the next
			// one started, which then reads the new setting.
			ASSERT_TRUE(itsDaemon->stop(10000) != -1);
			// This replaces the whole file, and with it the fingerprint stored in the first pass,
			// so the log-on below binds the daemon anew. The temporary stream closes at the end of
			// the statement, so the text is on disk before the mode is set and the daemon starts.
			std::ofstream(itsData + "/preferences.cfg") << "<RequireEncryption value=\"0\" />\n";
			// Whatever the umask: the daemon refuses a preference file that others may write.
			::chmod((itsData + "/preferences.cfg").c_str(), 0600);
		}
		// Level 3 is the default according to the help text, so the refusal looked for at the end
		// must be logged without asking for more detail.
		startDaemon({"-ll", "3"});
		qvtest::RawSocket theRaw = qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port());
		ASSERT_TRUE(theRaw.isValid());
		ASSERT_TRUE(theRaw.sendAll(kPlainHello));
		const std::string theReply = theRaw.recvExact(10, 10000);
		if (theAllowed)
		{
			// The old behaviour: a plain connection, the reply without a key.
			EXPECT_EQ(theReply, std::string("QVSL\x01\x00\x00\x00\x00\x00", 10));
		}
		else
		{
			// Silence alone could also mean a slow daemon. The closed connection shows that it
			// refused.
			EXPECT_EQ(theReply, "") << "the daemon answered a plain handshake";
			EXPECT_TRUE(theRaw.waitForClose(10000));
		}
		// An encrypting peer is served either way.
		auto thePeer = loggedOn();
		EXPECT_TRUE(thePeer->connectionInfo().itsHasFingerPrint);
		EXPECT_EQ(thePeer->packageState("AB"), 0);
	}
	// The refusal happened in the first pass, so its line must still be in the log after the
	// second start.
	EXPECT_NE(itsDaemon->log().find("refused: the client asked for no encryption."), std::string::npos)
	    << itsDaemon->log();
}

TEST_F(yqDaemonTest, RequestsOutsideTheTableAreNotSupported)
{
	startDaemon();
	auto thePeer = loggedOn();
	// Each code must get 771, which sets an unsupported request apart from one sent before the
	// log-on (770). The same connection is used for all of them, so a code that broke it would
	// make the next ones fail.
	for (const un16 theType : {0x8000, 0x8001, 0x800c, 0x8015, 0x801a, 0x801b, 0x8033, 0x8041, 6, 7})
	{
		std::string theMessage;
		EXPECT_EQ(thePeer->request(theType, {0}, nullptr, &theMessage), 771) << std::hex << theType << ": " << theMessage;
	}
	// The connection goes on serving.
	EXPECT_EQ(thePeer->packageState("AB"), 0);
}

TEST_F(yqDaemonTest, HelpVersionAndBanner)
{
	const int theHelp = itsDaemon->runToEnd({"-h"}, 20000);
	ASSERT_NE(theHelp, -1);
	const std::string theText = itsDaemon->log();
	// The usage text names the program by its file name, which is cut from the path here:
	// "/x/y/prog" gives "prog". Without a slash rfind returns npos, and npos + 1 is 0, so the
	// whole text is kept.
	const std::string theProgram = std::string(QV_TEST_UPDATER_DAEMON).substr(std::string(QV_TEST_UPDATER_DAEMON).rfind('/') + 1);
	const std::string kLines = "usage: " + theProgram + " [-ll <level>][-p <port>][-v][-h]\n"
	                           "where:  ll <level> Sets log level. Possible levels from 0 - 5 (default 3).\n"
	                           "                   Log level 0 logs only errors, level 5 logs everything.\n"
	                           "        p <port>   Set port number to listen to (default 4603)\n"
	                           "        v          Prints out version information.\n"
	                           "        h          Prints this help screen.\n"
	                           "\n"
	                           "example: " + theProgram + " -p 9876 -ll 5\n\n";
	EXPECT_NE(theText.find(kLines), std::string::npos) << theText;
	EXPECT_NE(theText.find("Corvane Updater, version "), std::string::npos);
	// If "usage: " were missing, find would return npos and this would hold by accident; the check
	// of the whole text above rules that out.
	EXPECT_LT(theText.find("Corvane Updater, version "), theText.find("usage: "));
	EXPECT_NE(theText.find("][3.1]"), std::string::npos) << theText;

	::unlink(itsEnvironment.inWork("log").c_str());
	// The log is deleted before this run and again before the next, so the version text found
	// can't be left over from the run before.
	ASSERT_NE(itsDaemon->runToEnd({"-v"}, 20000), -1);
	EXPECT_NE(itsDaemon->log().find("][3.1]"), std::string::npos) << itsDaemon->log();

	::unlink(itsEnvironment.inWork("log").c_str());
	startDaemon();
	EXPECT_NE(itsDaemon->log().find("Starting Corvane Updater, version "), std::string::npos) << itsDaemon->log();
	EXPECT_NE(itsDaemon->log().find("][3.1]"), std::string::npos);
}

// A data directory given relative to the folder the daemon starts in is taken as an absolute one
// at start, and the daemon keeps its files there.
TEST_F(yqDaemonTest, ARelativeDataDirectoryIsMadeAbsoluteAtStart)
{
	const std::string theHere = qvStream::currentDirectory();
	// Makes a relative path to the data directory by climbing to the root first. With the current
	// directory "/a/b" and the data in "/t/data", the leading slash is dropped, and the two
	// slashes of "/a/b" put "../" in front twice: "../../t/data". In "/" itself one "../" is
	// added, which does no harm, as the parent of the root is the root.
	std::string theRelative = itsData.substr(1);
	for (size_t thePosition = 0; (thePosition = theHere.find('/', thePosition)) != std::string::npos; ++thePosition)
		theRelative = "../" + theRelative;
	// Makes sure the path leads to the directory, so that a later failure is the daemon's and not
	// that of the path built here.
	ASSERT_EQ(::access((theHere + "/" + theRelative).c_str(), F_OK), 0) << theRelative;
	// Replaces the fixture's daemon, which has not been started. The directory is the same one
	// under another spelling, so storedFingerPrint still finds the file through itsData.
	itsDaemon = std::make_unique<yqTestDaemon>(QV_TEST_UPDATER_DAEMON, theRelative, itsEnvironment.inWork("log"));
	startDaemon();
	// The absolute path is the current directory and the given path simply joined; the "../" parts
	// stay in it.
	EXPECT_NE(itsDaemon->log().find("Data path: \"" + theHere + "/" + theRelative + "\""), std::string::npos)
	    << itsDaemon->log();
	auto thePeer = loggedOn();
	EXPECT_EQ(storedFingerPrint(), "CENTRAL-1");
}

TEST_F(yqDaemonTest, NotRunningAsRootListensOnNothing)
{
	const int theStatus = itsDaemon->runToEnd({"-u", "nobody", "-ll", "5"}, 20000);
	ASSERT_NE(theStatus, -1) << itsDaemon->log();
	// The daemon must end by itself with an error status, not by a signal. The log and the port
	// are then checked separately: no line about listening, and no connection accepted.
	EXPECT_TRUE(WIFEXITED(theStatus));
	EXPECT_NE(WEXITSTATUS(theStatus), 0);
	EXPECT_NE(itsDaemon->log().find("Corvane Updater must be run as root."), std::string::npos) << itsDaemon->log();
	EXPECT_EQ(itsDaemon->log().find("Listening started"), std::string::npos);
	EXPECT_FALSE(yqTestDaemon::accepts(itsDaemon->port()));
}

TEST_F(yqDaemonTest, UploadsAreVerifiedAndBounded)
{
	startDaemon();
	auto thePeer = loggedOn();
	std::string theMessage;

	const std::string theBytes = "a package";
	const std::string theSignature = yqTestSigner::sign(theBytes);
	ASSERT_EQ(upload(*thePeer, "good.tar", theBytes, theSignature, &theMessage), 0) << theMessage;
	// The states as these tests see them: 0 for unknown or dropped, 2 for uploaded and verified, 3
	// while the installer runs, 4 for installed.
	EXPECT_EQ(thePeer->packageState(theSignature), 2);
	EXPECT_EQ(yqReadFile(itsEnvironment.inTemp("good.tar")), theBytes);
	// A package that is already verified is not taken a second time, even with the same bytes and
	// signature.
	EXPECT_EQ(upload(*thePeer, "good.tar", theBytes, theSignature, &theMessage), 1545) << theMessage;

	// Wrong signatures: one of other bytes fails its check over the stored file; one that can
	// verify nothing (one byte short, not hexadecimal) is refused with the header, by the file's
	// name, also for a package already on the appliance (no bytes).
	struct BadCase
	{
		const char* itsName;
		std::string itsBytes;
		std::string itsSignature;
		un16 itsCode;
		// The name the error message must show. It is the full path in the temporary directory
		// when the stored file fails its check, and the bare file name when the header is refused,
		// so "sub/bad.tar" appears as "bad.tar".
		std::string itsFile;
	};
	// Two hexadecimal digits make one byte, so substr(2) gives a signature one byte short. The "G"
	// case keeps the full length but ends in a character that is no hexadecimal digit.
	const BadCase kBad[] = {
	    {"bad.tar", theBytes, yqTestSigner::sign("other"), 1541, itsEnvironment.inTemp("bad.tar")},
	    {"bad.tar", theBytes, theSignature.substr(2), 772, "bad.tar"},
	    {"bad.tar", theBytes, "ZZ", 772, "bad.tar"},
	    {"sub/bad.tar", theBytes, theSignature.substr(0, theSignature.size() - 1) + "G", 772, "bad.tar"},
	    {"bad.tar", "", "ZZ", 772, "bad.tar"},
	};
	for (const BadCase& theBad : kBad)
	{
		SCOPED_TRACE(theBad.itsSignature);
		EXPECT_EQ(upload(*thePeer, theBad.itsName, theBad.itsBytes, theBad.itsSignature, &theMessage), theBad.itsCode);
		EXPECT_EQ(theMessage, "Error updating file \"" + theBad.itsFile + "\". Verification failed.");
		// Holds for the first case too, where the bytes did reach the disk: the file must be
		// removed after its check fails.
		EXPECT_FALSE(yqExists(itsEnvironment.inTemp("bad.tar")));
		EXPECT_EQ(thePeer->packageState(theBad.itsSignature), 0);
	}

	// A declared size that does not match the bytes.
	const std::string theShort(999, 'x');
	const std::string theShortSignature = yqTestSigner::sign(theShort);
	// The signature fits the 999 bytes sent, so only the declared 1000 can be the reason for the
	// refusal. The payload is built here because upload() declares the true size.
	EXPECT_EQ(thePeer->request(0x8012, yqUploadPayload(1, "short.tar", "", theShortSignature, 1000, theShort), nullptr,
	                           &theMessage),
	          772);
	EXPECT_EQ(theMessage,
	          "Got unexpected data while handling the request. The server and the client might be incompatible.");
	EXPECT_EQ(thePeer->packageState(theShortSignature), 0);

	// Exactly the limit, and one byte more.
	const yqLargestPackages& theLargest = yqLargestPackage();
	// 78643200 is 75 * 1024 * 1024. The size is checked first, so that the uploads below really
	// lie on both sides of the limit.
	ASSERT_EQ(theLargest.itsLargest.size(), 78643200u);
	EXPECT_EQ(upload(*thePeer, "largest.tar", theLargest.itsLargest, theLargest.itsLargestSignature, &theMessage), 0)
	    << theMessage;
	EXPECT_EQ(thePeer->packageState(theLargest.itsLargestSignature), 2);
	const std::string& theTooLargeSignature = theLargest.itsTooLargeSignature;
	EXPECT_EQ(upload(*thePeer, "toolarge.tar", theLargest.itsTooLarge, theTooLargeSignature, &theMessage), 772);
	EXPECT_EQ(theMessage, "Error updating file \"toolarge.tar\". File is too large.");
	EXPECT_EQ(thePeer->packageState(theTooLargeSignature), 0);
	EXPECT_FALSE(yqExists(itsEnvironment.inTemp("toolarge.tar")));
}

// A package file cut short while it is sent: the sender fails with 1540 and the daemon gets that
// error instead of a last packet. It keeps nothing of the package, and the same request sends the
// file whole once it is whole again.
TEST_F(yqDaemonTest, APackageCutShortWhileItIsSentIsNeverTaken)
{
	startDaemon();
	auto thePeer = loggedOn();
	// The low byte of i * 7919 repeats every 256 bytes, while i >> 9 changes every 512, so
	// neighbouring blocks differ and swapping them would show when the stored file is compared.
	std::string theBytes(3u * 1024u * 1024u, '\0');
	for (size_t i = 0; i < theBytes.size(); ++i)
		theBytes[i] = static_cast<char>((i * 7919) ^ (i >> 9));
	const std::string theSignature = yqTestSigner::sign(theBytes);
	const std::string thePackage = itsEnvironment.inWork("cut.tgz");
	// Writes to the same path each time and truncates first, so a shorter text really shortens the
	// file.
	auto theWrite = [&](const std::string& inBytes) {
		std::ofstream theFile(thePackage, std::ios::binary | std::ios::trunc);
		theFile.write(inBytes.data(), static_cast<std::streamsize>(inBytes.size()));
		ASSERT_TRUE(theFile.good());
	};
	theWrite(theBytes);
	yqNReqUpdate theRequest(yqNResUploadToServer::yqNResUploadToServer_type);
	// The request is given the full size of 3145728 bytes before the file is cut to 1234567. It
	// names the file by path, which lets the same object be sent again after the file is restored.
	theRequest.doUpdate(1, thePackage, "", theSignature, static_cast<un32>(theBytes.size()));
	// Cut after the size was taken: about 40 packets go before the bytes run out.
	theWrite(theBytes.substr(0, 1234567));
	std::string theMessage;
	EXPECT_EQ(thePeer->send(theRequest, &theMessage), 1540);
	EXPECT_EQ(theMessage, "Error reading from file \"" + thePackage + "\", file size not as expected.");
	// Asked over the same connection, so this also shows that a transfer broken off by the sender
	// leaves the connection usable.
	EXPECT_EQ(thePeer->packageState(theSignature), 0);
	EXPECT_FALSE(yqExists(itsEnvironment.inTemp("cut.tgz")));
	// The daemon logged the error before it answered the state request after it.
	EXPECT_NE(itsDaemon->log().find("UploadToServer: Error (value 1540) from the requester: " + theMessage),
	          std::string::npos)
	    << itsDaemon->log();

	theWrite(theBytes);
	ASSERT_EQ(thePeer->send(theRequest, &theMessage), 0) << theMessage;
	EXPECT_EQ(thePeer->packageState(theSignature), 2);
	// Compared inside EXPECT_TRUE so that a failure doesn't print megabytes of binary data.
	EXPECT_TRUE(yqReadFile(itsEnvironment.inTemp("cut.tgz")) == theBytes);
}

TEST_F(yqDaemonTest, PackagesAreInstalledWithoutAShell)
{
	startDaemon();
	auto thePeer = loggedOn();
	std::string theMessage;
	// The second name has its ending in capitals, so the kind of archive must be recognised
	// whatever the case.
	for (const char* theName : {"plain.tar", "zipped.TGZ"})
	{
		SCOPED_TRACE(theName);
		// Both endings are four characters long: "plain.tar" gives "plain", "zipped.TGZ" gives
		// "zipped".
		const std::string theBase = std::string(theName).substr(0, std::string(theName).size() - 4);
		const std::string theRecord = itsEnvironment.inWork(theBase + ".words");
		const std::string theBytes =
		    yqReadFile(itsEnvironment.makePackage(theName, theBase, itsEnvironment.recordingScript(theRecord)));
		const std::string theSignature = yqTestSigner::sign(theBytes);
		ASSERT_EQ(upload(*thePeer, theName, theBytes, theSignature, &theMessage, "$(id)  'a b'\t;ls"), 0)
		    << theMessage;
		EXPECT_EQ(install(*thePeer, theSignature, &theMessage), 0) << theMessage;
		// The arguments are split at blanks and tabs only, and a run of them counts as one. "$(id)
		// 'a b'\t;ls" gives the four words $(id) 'a b' and ;ls, with the quotes kept as ordinary
		// characters. A shell would have run id and ls and joined the quoted words.
		EXPECT_EQ(yqReadFile(theRecord), "$(id)\n'a\nb'\n;ls\n");
		EXPECT_EQ(thePeer->packageState(theSignature), 4);
		// Neither the uploaded archive nor anything unpacked from it may stay behind after the
		// installation.
		EXPECT_TRUE(yqListDirectory(itsEnvironment.temp()).empty());
		// Once installed, installed it stays.
		EXPECT_EQ(install(*thePeer, theSignature, &theMessage), 288);
		EXPECT_EQ(theMessage, std::string("Unable to execute installer. Upload of \"") + theName +
		                          "\" was not completed or already installed.");
		EXPECT_EQ(thePeer->packageState(theSignature), 4);
	}

	// A script that exits with 3.
	const std::string theFailing =
	    yqReadFile(itsEnvironment.makePackage("fails.tar", "fails", "#!/bin/sh\nexit 3\n"));
	const std::string theFailingSignature = yqTestSigner::sign(theFailing);
	ASSERT_EQ(upload(*thePeer, "fails.tar", theFailing, theFailingSignature, &theMessage), 0);
	EXPECT_EQ(install(*thePeer, theFailingSignature, &theMessage), 262);
	EXPECT_NE(theMessage.find("Got error (3) while running '"), std::string::npos) << theMessage;
	// After a failed installation the package is forgotten and doesn't fall back to verified (2).
	EXPECT_EQ(thePeer->packageState(theFailingSignature), 0);

	// Not an archive by its name.
	const std::string theZip = "zip bytes";
	// The upload succeeds because it checks the signature and not the kind of file; the name is
	// judged when the package is to be installed.
	const std::string theZipSignature = yqTestSigner::sign(theZip);
	ASSERT_EQ(upload(*thePeer, "pkg.zip", theZip, theZipSignature, &theMessage), 0);
	EXPECT_EQ(install(*thePeer, theZipSignature, &theMessage), 772);
	EXPECT_EQ(theMessage, "Error updating. Unknown file \"pkg.zip\".");
	EXPECT_EQ(thePeer->packageState(theZipSignature), 0);

	// Unknown and blank signatures.
	EXPECT_EQ(install(*thePeer, "  ", &theMessage), 772);
	EXPECT_EQ(theMessage, "Error updating. An update for the given signature does not exist.");

	// Update (3): upload and install in one request.
	const std::string theRecord = itsEnvironment.inWork("update.words");
	const std::string theUpdate =
	    yqReadFile(itsEnvironment.makePackage("update.tgz", "update", itsEnvironment.recordingScript(theRecord)));
	const std::string theUpdateSignature = yqTestSigner::sign(theUpdate);
	// No install request follows, so the recorded word and state 4 must both come from this one
	// request.
	EXPECT_EQ(upload(*thePeer, "update.tgz", theUpdate, theUpdateSignature, &theMessage, "now", 3), 0) << theMessage;
	EXPECT_EQ(yqReadFile(theRecord), "now\n");
	EXPECT_EQ(thePeer->packageState(theUpdateSignature), 4);
}

TEST_F(yqDaemonTest, PackageMapOutlivesARestart)
{
	// Broken and foreign records in the file found at start are dropped; the file is deleted.
	const std::string theMapFile = itsEnvironment.inTemp("qvUpdateInfo.xml");
	// The file has to be in place before the start, as the daemon reads it then. The second record
	// is broken by its status "2x", which is not a number.
	qvTempDirectory::write(theMapFile,
	                       "<updates><update><updateType>1</updateType><originalFileName>old.tar</originalFileName>"
	                       "<signature>OLD</signature><fileSize>1</fileSize><updateStatus>4</updateStatus></update>"
	                       "<update><updateType>1</updateType><originalFileName>bad.tar</originalFileName>"
	                       "<signature>BAD</signature><fileSize>1</fileSize><updateStatus>2x</updateStatus></update>"
	                       "</updates>");
	::chmod(theMapFile.c_str(), 0600);
	startDaemon();
	EXPECT_FALSE(yqExists(theMapFile));
	std::string theVerified;
	std::string theInstalled;
	std::string theFailed;
	{
		// The block closes the connection before the daemon is stopped, so that it is idle by
		// then. The uploads leave three outcomes to look for after the restart: verified,
		// installed and failed.
		auto thePeer = loggedOn();
		// The record says "OLD", so signatures are looked up regardless of case, unlike
		// fingerprints.
		EXPECT_EQ(thePeer->packageState("old"), 4);
		EXPECT_EQ(thePeer->packageState("BAD"), 0);
		std::string theMessage;
		theVerified = yqTestSigner::sign("verified");
		ASSERT_EQ(upload(*thePeer, "verified.tar", "verified", theVerified, &theMessage), 0) << theMessage;
		const std::string theArchive =
		    yqReadFile(itsEnvironment.makePackage("installed.tar", "installed", "#!/bin/sh\nexit 0\n"));
		theInstalled = yqTestSigner::sign(theArchive);
		ASSERT_EQ(upload(*thePeer, "installed.tar", theArchive, theInstalled, &theMessage), 0);
		ASSERT_EQ(install(*thePeer, theInstalled, &theMessage), 0) << theMessage;
		// The signature is for "x" but "y" is sent, so the check of the stored file fails.
		theFailed = yqTestSigner::sign("x");
		EXPECT_EQ(upload(*thePeer, "failed.tar", "y", theFailed, &theMessage), 1541);
	}
	// SIGTERM while idle: the map is written.
	const int theStatus = itsDaemon->stop();
	ASSERT_NE(theStatus, -1);
	// An exit of its own, not death by the signal, is what gives the daemon the chance to write
	// the map.
	EXPECT_TRUE(WIFEXITED(theStatus)) << theStatus;
	const std::string theText = yqReadFile(theMapFile);
	EXPECT_NE(theText.find("<signature>" + theVerified + "</signature>"), std::string::npos) << theText;
	// Either the old record or the installed package would satisfy this; the states asked for
	// after the restart tell them apart.
	EXPECT_NE(theText.find("<updateStatus>4</updateStatus>"), std::string::npos);
	struct stat theStat;
	ASSERT_EQ(::stat(theMapFile.c_str(), &theStat), 0);
	// The mask leaves the permission bits and drops the file type that st_mode also holds.
	EXPECT_EQ(theStat.st_mode & 0777, 0600u);
	EXPECT_EQ(theStat.st_uid, 0u);

	startDaemon();
	EXPECT_FALSE(yqExists(theMapFile));
	auto thePeer = loggedOn();
	EXPECT_EQ(thePeer->packageState(theVerified), 2);
	EXPECT_EQ(thePeer->packageState(theInstalled), 4);
	EXPECT_EQ(thePeer->packageState(theFailed), 0);
	// This record has been through the file twice: read at the first start, written at the stop
	// and read again.
	EXPECT_EQ(thePeer->packageState("OLD"), 4);
	// The verified package can still be installed... as a .tar it needs an archive: it is refused
	// by tar, but found.
	std::string theMessage;
	// The code matters here: 772 would mean that the signature is unknown, while 262 means that
	// the installation was tried and failed.
	EXPECT_EQ(install(*thePeer, theVerified, &theMessage), 262) << theMessage;
}

TEST_F(yqDaemonTest, StoppingTheDaemonDuringAScriptFailsTheInstallation)
{
	startDaemon();
	const std::string theStarted = itsEnvironment.inWork("started");
	// The script leaves a mark once it runs and then sleeps for 30 seconds. That is longer than
	// the 20 seconds allowed for the stop, so a daemon that waited for the script to finish would
	// fail the time check.
	const std::string theArchive = yqReadFile(itsEnvironment.makePackage(
	    "slow.tar", "slow", "#!/bin/sh\ntouch '" + theStarted + "'\nexec sleep 30\n"));
	const std::string theSignature = yqTestSigner::sign(theArchive);
	{
		auto thePeer = loggedOn();
		std::string theMessage;
		ASSERT_EQ(upload(*thePeer, "slow.tar", theArchive, theSignature, &theMessage), 0) << theMessage;
		yqTestRequest theInstall(yqNResUpdateServer::yqNResUpdateServer_type, cString(theSignature));
		// Sent without waiting for the answer, as install() would do, so that the test can act
		// while the script runs.
		theInstall.execute(thePeer->handler());
		// Waits at most 500 * 20 ms, about 10 seconds, for the script to start.
		for (int i = 0; i < 500 && !yqExists(theStarted); ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		ASSERT_TRUE(yqExists(theStarted));
		// The state request is answered on the same connection while the installation is still
		// going on.
		EXPECT_EQ(thePeer->packageState(theSignature), 3);
		const auto theStop = std::chrono::steady_clock::now();
		const int theStatus = itsDaemon->stop(20000);
		EXPECT_NE(theStatus, -1);
		EXPECT_LT(std::chrono::steady_clock::now() - theStop, std::chrono::seconds(20));
		// The outcome is not checked. The wait gives the request time to end before it and its
		// peer are destroyed.
		theInstall.waitFor(10000);
	}
	EXPECT_NE(itsDaemon->log().find("while running '"), std::string::npos) << itsDaemon->log();
	startDaemon();
	auto thePeer = loggedOn();
	// An installation that was interrupted is not kept as verified, nor as still running.
	EXPECT_EQ(thePeer->packageState(theSignature), 0);
}

TEST_F(yqDaemonTest, WebServiceVersion)
{
	startDaemon();
	auto thePeer = loggedOn();
	auto theVersion = [&] {
		std::vector<un8> theReply;
		std::string theMessage;
		EXPECT_EQ(thePeer->request(yqNResGetWebAppVersion::yqNResGetWebAppVersion_type, {}, &theReply, &theMessage), 0)
		    << theMessage;
		// The reply is read as a C string and so relies on its closing zero. An empty version
		// still has that one byte, which keeps it apart from a reply with nothing in it.
		return theReply.empty() ? std::string("<no reply>") : std::string(reinterpret_cast<const char*>(theReply.data()));
	};
	EXPECT_EQ(theVersion(), "");
	const std::string theProgram = itsEnvironment.root() + "/usr/sbin/qvwsd";
	struct Case
	{
		const char* itsBody;
		const char* itsVersion;
	};
	// "9-3" must be reported as "9.2" and not passed on as printed. The last program prints its
	// version and then stays alive for 11 seconds, so the version must come from the output so far
	// and not depend on the program ending well.
	for (const Case& theCase : {Case{"echo 10.3.5", "10.3.5"}, Case{"echo InternalVersion", "InternalVersion"},
	                            Case{"echo 9-3", "9.2"}, Case{"true", ""}, Case{"echo 4.5; exec sleep 11", "4.5"}})
	{
		// The program is replaced while the daemon runs, so each request must run it anew; a
		// remembered version would fail from the second case on.
		yqUpdaterEnvironment::writeExecutable(theProgram, std::string("#!/bin/sh\n") + theCase.itsBody + "\n");
		EXPECT_EQ(theVersion(), theCase.itsVersion) << theCase.itsBody;
	}
}

TEST_F(yqDaemonTest, StoppingTheDaemonEndsAScriptWithWhatItStartedAndScriptsSeeTheSystemPath)
{
	// The daemon's own PATH leads to a tar of someone else's.
	const std::string theFakes = itsEnvironment.inWork("fakes");
	const std::string theMarker = itsEnvironment.inWork("fake-ran");
	// This tar leaves a mark and fails, so if the daemon picked it up, the marker would exist and
	// the package would not unpack.
	yqUpdaterEnvironment::writeExecutable(theFakes + "/tar", "#!/bin/sh\ntouch '" + theMarker + "'\nexit 1\n");
	const std::string theOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
	::setenv("PATH", (theFakes + ":" + theOldPath).c_str(), 1);
	// The child takes its environment over when it is started, so PATH is changed just around this
	// call. It is called directly and checked after PATH is restored, so that a failed start can't
	// leave the changed PATH to later tests.
	const bool theStarted = itsDaemon->start({"-ll", "5"});
	::setenv("PATH", theOldPath.c_str(), 1);
	ASSERT_TRUE(theStarted) << itsDaemon->log();

	const std::string thePids = itsEnvironment.inWork("pids");
	const std::string theSeenPath = itsEnvironment.inWork("path");
	// The script notes the PATH it sees, starts a sleep in the background, writes the process ids
	// of the sleep and of itself, and waits. There are then two processes to end, and the sleep
	// would go on for 300 seconds if only the script were stopped.
	const std::string theArchive = yqReadFile(itsEnvironment.makePackage(
	    "lasting.tar", "lasting",
	    "#!/bin/sh\nprintf %s \"$PATH\" > '" + theSeenPath + "'\nsleep 300 &\necho $! >> '" + thePids +
	        "'\necho $$ >> '" + thePids + "'\nwait\n"));
	const std::string theSignature = yqTestSigner::sign(theArchive);
	{
		auto thePeer = loggedOn();
		std::string theMessage;
		ASSERT_EQ(upload(*thePeer, "lasting.tar", theArchive, theSignature, &theMessage), 0) << theMessage;
		yqTestRequest theInstall(yqNResUpdateServer::yqNResUpdateServer_type, cString(theSignature));
		theInstall.execute(thePeer->handler());
		// Counts line ends, so a process id counts once its line is complete. Both must be there
		// before the stop, or the check at the end would miss a process.
		const auto theLines = [&] {
			const std::string theText = yqReadFile(thePids);
			return std::count(theText.begin(), theText.end(), '\n');
		};
		for (int i = 0; i < 500 && theLines() < 2; ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		ASSERT_EQ(theLines(), 2);
		EXPECT_EQ(thePeer->packageState(theSignature), 3);
		EXPECT_NE(itsDaemon->stop(20000), -1);
		theInstall.waitFor(10000);
	}
	// Both processes must be gone within 5 seconds, far sooner than the sleep would end by itself.
	EXPECT_TRUE(yqProcessesEnd(thePids, 5000)) << yqReadFile(thePids);
	EXPECT_EQ(yqReadFile(theSeenPath), yqCommand::kSearchPath);
	// The script ran, so the archive was unpacked, and without the marker it was not the tar from
	// the daemon's own PATH that did it.
	EXPECT_FALSE(yqExists(theMarker));
}
