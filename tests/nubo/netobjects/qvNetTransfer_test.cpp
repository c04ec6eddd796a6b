/*
 * Runs file, property-set and crash-dump transfers over a loopback connection and checks the
 * content, the packet counts, and the error codes with their texts. The fixture gives each test a
 * new HandlerPair and a temporary directory; run() sends a request through the client handler and
 * turns a thrown qvException into its code, with 0 for success. File and crash-dump requests need
 * logOn() first, property sets do not. The transfer directory is static state of the response
 * classes, so TearDown() has to reset it. Streams that fail on purpose show that a broken transfer
 * leaves the connection usable.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <streambuf>
#include <chrono>
#include <thread>
#include <vector>
#include <string>

#include "messages/qvException.h"
#include "netobjects/qvNetCrashDump.h"
#include "netobjects/qvNetFileTransfer.h"
#include "netobjects/qvNetPropertiesTransfer.h"
#include "netobjects/qvNetWriter.h"
#include "qvNetTestObjects.h"
#include "support/qvTempDirectory.h"
#include "support/qvTestThread.h"
#include "threads/qvProgress.h"
#include "util/qvProperties.h"
#include "util/qvStream.h"

using namespace qvnettest;

namespace
{
// Changes only the type code, so that the request reaches PropertiesInResponse; the sending is all
// done by the base class.
class PropertiesRequest : public qvNetReqPropertiesToNet
{
public:
	un16 getType() const override { return kPropertiesIn; }
};

class PropertiesReply : public qvNetReqNetToProperties
{
public:
	PropertiesReply(un32 inCount, un32 inSize)
	{
		// The order matters: PropertiesOutResponse reads the count first and then the size.
		itsWriter.putUn32(inCount);
		itsWriter.putUn32(inSize);
	}
	un16 getType() const override { return kPropertiesOut; }
};

class qvNetTransferTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Must come first, because HandlerPair's constructor asks for the main thread.
		qvTestInitThreads();
		// A new connection for each test also means that each one begins without a log-on.
		itsPair = std::make_unique<HandlerPair>();
		itsPair->start();
		qvNetResReadFile::setFileDirectory(itsDirectory.path());
		qvNetResWriteFile::setFileDirectory(itsDirectory.path());
	}
	void TearDown() override
	{
		// The handlers are stopped before the directory is reset, so no response still at work
		// sees it change.
		itsPair.reset();
		qvNetResReadFile::setFileDirectory("");
		qvNetResWriteFile::setFileDirectory("");
	}

	// Blocks until the request has ended. The text is written only on failure: after a success it
	// still holds what an earlier run left there, so compare it only together with an error code.
	un16 run(qvNetRequest& ioRequest, std::string* outText = nullptr)
	{
		try
		{
			itsPair->itsClient->runAndWait(&ioRequest);
			return 0;
		}
		catch (const qvException& theException)
		{
			if (outText)
				*outText = theException.what();
			return theException.code();
		}
	}
	void logOn()
	{
		TestRequest theLogon(kLogon, "central");
		// A failed ASSERT leaves only this helper; the calling test goes on and then fails at its
		// own checks.
		ASSERT_EQ(run(theLogon), 0);
	}

	qvTempDirectory itsDirectory;
	std::unique_ptr<HandlerPair> itsPair;
};
}

TEST_F(qvNetTransferTest, ReadFileStreamsTheFile)
{
	logOn();
	// The first reply packet holds the size and 29996 bytes: a file of 59996 bytes fills two whole
	// packets and ends with a third, empty one.
	const std::string theContent = pattern(59996);
	qvTempDirectory::write(itsDirectory / "big.bin", theContent);
	std::ostringstream theStream;
	qvNetReqReadFile theRead;
	ASSERT_TRUE(theRead.readFile("big.bin", &theStream, false));
	EXPECT_EQ(run(theRead), 0);
	EXPECT_EQ(theRead.getFileSize(), 59996u);
	EXPECT_EQ(theStream.str(), theContent);
	EXPECT_EQ(theRead.itsPacketsReceived, 3u);

	// An absolute path inside the directory is served as well.
	qvTempDirectory::write(itsDirectory / "small.txt", "text\n");
	std::ostringstream theSmall;
	qvNetReqReadFile theAbsolute;
	theAbsolute.readFile(itsDirectory / "small.txt", &theSmall, true);
	EXPECT_EQ(run(theAbsolute), 0);
	EXPECT_EQ(theSmall.str(), "text\n");
}

TEST_F(qvNetTransferTest, ReadFileRefusals)
{
	qvTempDirectory theOutside;
	qvTempDirectory::write(theOutside / "secret", "outside");
	// The link's name lies inside the directory and only its target lies outside, so checking the
	// name alone would let it through.
	ASSERT_EQ(::symlink((theOutside / "secret").c_str(), (itsDirectory / "link").c_str()), 0);
	std::string theText;
	{
		std::ostringstream theStream;
		qvNetReqReadFile theRead;
		// The file does not exist yet. A missing file gives 1538 after the log-on, so 770 shows
		// that the log-on is checked before the file is looked for.
		theRead.readFile("small.txt", &theStream, false);
		EXPECT_EQ(run(theRead), 770) << "before the log-on";
	}
	logOn();
	// The second name climbs out and down again, such as "../abc/secret" when the other directory
	// is called abc, which relies on both temporary directories having the same parent. All names
	// get the same code and a text with the name as asked, so the reply does not tell a missing
	// file from a forbidden one.
	for (const std::string& theName :
	     {std::string("missing"), std::string("../") + theOutside.path().substr(theOutside.path().rfind('/') + 1) +
	                                  "/secret",
	      theOutside / "secret", std::string("link"), std::string("/etc/passwd"), std::string("")})
	{
		std::ostringstream theStream;
		qvNetReqReadFile theRead;
		theRead.readFile(theName, &theStream, false);
		EXPECT_EQ(run(theRead, &theText), 1538) << theName;
		EXPECT_EQ(theText, "Error opening file \"" + theName + "\".");
		EXPECT_TRUE(theStream.str().empty()) << theName;
	}
	// One byte too many is refused before any file is opened.
	qvTempDirectory::write(itsDirectory / "small.txt", "text\n");
	std::ostringstream theStream;
	qvNetReqReadFile theLong;
	theLong.readFile("small.txt", &theStream, false);
	// Goes behind the complete request body. The file exists by now and the name is valid, so the
	// extra byte alone causes the 772.
	theLong.getWriter().putUn8(0);
	EXPECT_EQ(run(theLong, &theText), 772);
	EXPECT_EQ(theText, "Got unexpected data while handling the request. The server and the client might be incompatible.");
	// Without a transfer directory nothing is served.
	qvNetResReadFile::setFileDirectory("");
	qvNetReqReadFile theUnconfined;
	theUnconfined.readFile("small.txt", &theStream, false);
	EXPECT_EQ(run(theUnconfined), 1538);
}

TEST_F(qvNetTransferTest, WriteFileIntoTheDirectoryOnly)
{
	logOn();
	// More than two packets of 30000 bytes, so the file has to be put together from several
	// pieces.
	const std::string theContent = pattern(75000);
	std::istringstream theInput(theContent);
	qvNetReqWriteFile theWrite;
	ASSERT_TRUE(theWrite.writeFile("upload.bin", &theInput, false));
	EXPECT_EQ(run(theWrite), 0);
	EXPECT_EQ(qvTempDirectory::read(itsDirectory / "upload.bin"), theContent);
	// Without an input stream the request is turned down on the spot and there is nothing to run.
	EXPECT_FALSE(qvNetReqWriteFile().writeFile("x", nullptr, false));

	qvTempDirectory theOutside;
	// The target does not exist, so writing through the link would create it outside; the check
	// after the loop proves that it did not.
	ASSERT_EQ(::symlink((theOutside / "target").c_str(), (itsDirectory / "link").c_str()), 0);
	std::string theText;
	// Besides the ways out, this covers a subdirectory that does not exist and the directory
	// itself. All of them are refused with the same error number.
	for (const std::string& theName : {std::string("../escape"), theOutside / "target", std::string("link"),
	                                   std::string("nodir/file"), std::string(".")})
	{
		std::istringstream theData("data");
		qvNetReqWriteFile theRefused;
		theRefused.writeFile(theName, &theData, false);
		EXPECT_EQ(run(theRefused, &theText), 1538) << theName;
		EXPECT_EQ(theText, "Error opening file \"" + theName + "\" error: 0xD.");
	}
	EXPECT_FALSE(qvStream::fileExist(theOutside / "target"));
}

namespace
{
// An input that gives its bytes and then fails as a device would, with EIO.
class FailingInput : public std::streambuf
{
public:
	explicit FailingInput(std::string inBytes) : itsBytes(std::move(inBytes)) {}

protected:
	int_type underflow() override
	{
		// The first call hands out all the bytes at once; the next one comes when they are used up
		// and fails. Without the flag the same bytes would be given again without end. An empty
		// input fails at the first call.
		if (!itsGiven && !itsBytes.empty())
		{
			itsGiven = true;
			setg(itsBytes.data(), itsBytes.data(), itsBytes.data() + itsBytes.size());
			return traits_type::to_int_type(itsBytes[0]);
		}
		// Set right before the throw so that no other call can change it. The istream's read
		// functions catch the exception and set badbit, so the reader sees a bad stream and finds
		// the cause in errno.
		errno = EIO;
		throw std::ios_base::failure("the device failed");
	}

private:
	std::string itsBytes;
	bool itsGiven = false;
};

// An output that takes so many bytes and then reports a full disk (ENOSPC).
class FailingOutput : public std::streambuf
{
public:
	explicit FailingOutput(size_t inRoom) : itsRoom(inRoom) {}
	const std::string& taken() const { return itsTaken; }

protected:
	std::streamsize xsputn(const char* inData, std::streamsize inCount) override
	{
		// Takes what still fits: with room for 40000 and 29996 taken, a write of 30000 stores
		// 10004 and returns that short count, which makes the ostream bad. The taken size never
		// exceeds the room, so the subtraction cannot wrap.
		const size_t theCount = std::min(static_cast<size_t>(inCount), itsRoom - itsTaken.size());
		itsTaken.append(inData, theCount);
		if (theCount < static_cast<size_t>(inCount))
			errno = ENOSPC;
		return static_cast<std::streamsize>(theCount);
	}
	int_type overflow(int_type inChar) override
	{
		// By the rules of streambuf, eof here means that there is no character to write, and any
		// other value reports success.
		if (traits_type::eq_int_type(inChar, traits_type::eof()))
			return traits_type::not_eof(inChar);
		const char theChar = traits_type::to_char_type(inChar);
		// There is no put area, so single characters arrive here; passing them to xsputn() makes
		// them count against the room too.
		return xsputn(&theChar, 1) == 1 ? inChar : traits_type::eof();
	}

private:
	size_t itsRoom;
	std::string itsTaken;
};

// The names in the directory.
std::vector<std::string> namesIn(const std::string& inDirectory)
{
	std::vector<std::string> theNames;
	if (DIR* const theDir = ::opendir(inDirectory.c_str()))
	{
		while (const dirent* const theEntry = ::readdir(theDir))
			if (std::string(theEntry->d_name) != "." && std::string(theEntry->d_name) != "..")
				theNames.push_back(theEntry->d_name);
		::closedir(theDir);
	}
	// readdir() gives the names in no fixed order, so they are sorted for comparing. A directory
	// that cannot be opened gives an empty list.
	std::sort(theNames.begin(), theNames.end());
	return theNames;
}
}

TEST_F(qvNetTransferTest, StreamsThatFailPartWayEndTheTransferWithAnError)
{
	logOn();
	std::string theText;

	// Sending: the input fails after more than one packet. The peer's file keeps its old content,
	// and the part written so far goes away.
	qvTempDirectory::write(itsDirectory / "upload.bin", "old content");
	// With 30000 bytes to a packet, 45000 bytes put the failure in the second one, when the peer
	// may already be writing.
	FailingInput theFailingInput(pattern(45000));
	std::istream theInput(&theFailingInput);
	qvNetReqWriteFile theWrite;
	ASSERT_TRUE(theWrite.writeFile("upload.bin", &theInput, false));
	EXPECT_EQ(run(theWrite, &theText), 1538);
	// Compares only the beginning of the text, as the error number behind it is left open.
	EXPECT_EQ(theText.rfind("Error reading file \"upload.bin\" error: 0x", 0), 0u) << theText;
	std::vector<std::string> theNames;
	// The client's request ends as soon as its own input fails, while the peer removes its partial
	// file in its own time. The loop therefore looks again for up to 250 times 20 ms, 5 seconds,
	// until one name is left.
	for (int i = 0; i < 250 && (theNames = namesIn(itsDirectory.path())).size() != 1; ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(theNames, std::vector<std::string>{"upload.bin"});
	EXPECT_EQ(qvTempDirectory::read(itsDirectory / "upload.bin"), "old content");

	// Receiving: the output is full after 40000 of the 59996 bytes.
	qvTempDirectory::write(itsDirectory / "big.bin", pattern(59996));
	FailingOutput theFailingOutput(40000);
	std::ostream theOutput(&theFailingOutput);
	qvNetReqReadFile theRead;
	ASSERT_TRUE(theRead.readFile("big.bin", &theOutput, false));
	EXPECT_EQ(run(theRead, &theText), 1538);
	// 0x1C is 28, the ENOSPC that FailingOutput left in errno.
	EXPECT_EQ(theText, "Error writing file \"big.bin\" error: 0x1C.");
	// What was written before the failure stays in the output; the request does not take it back.
	EXPECT_EQ(theFailingOutput.taken().size(), 40000u);

	// The connection goes on: a whole transfer in each direction still succeeds and replaces the file.
	const std::string theContent = pattern(35000);
	std::istringstream theWhole(theContent);
	// No second log-on is made, so this success also shows that the connection has kept its state.
	qvNetReqWriteFile theAgain;
	ASSERT_TRUE(theAgain.writeFile("upload.bin", &theWhole, false));
	EXPECT_EQ(run(theAgain), 0);
	EXPECT_EQ(qvTempDirectory::read(itsDirectory / "upload.bin"), theContent);
	std::ostringstream theBack;
	qvNetReqReadFile theReadBack;
	ASSERT_TRUE(theReadBack.readFile("upload.bin", &theBack, false));
	EXPECT_EQ(run(theReadBack), 0);
	EXPECT_EQ(theBack.str(), theContent);
	// Exactly two names, so neither the failed nor the successful write has left a partial file
	// behind.
	EXPECT_EQ(namesIn(itsDirectory.path()), (std::vector<std::string>{"big.bin", "upload.bin"}));
}

TEST_F(qvNetTransferTest, PropertySetsAtPairBoundaries)
{
	// Pairs of about 1000 bytes: a packet of 30000 bytes holds 29 of them, never a part of one.
	qvProperties theSet;
	for (int i = 0; i < 100; ++i)
		theSet.putString("k" + std::to_string(i), std::string(1000, 'x'));
	// Set by hand so that the check after the run proves that sending has cleared the mark.
	theSet.setModified(true);
	qvProgress theProgress;
	PropertiesRequest theRequest;
	theRequest.setProperties(&theSet);
	theRequest.setProgress(&theProgress);
	EXPECT_EQ(run(theRequest), 0);
	EXPECT_FALSE(theSet.isModified());
	// 100 pairs at 29 to a packet make 29 + 29 + 29 + 13, so four packets.
	EXPECT_EQ(theRequest.itsPacketsSent, 4u);
	// Progress counts pairs, not bytes or packets.
	EXPECT_EQ(theProgress.getMaxValue(), 100u);
	EXPECT_EQ(theProgress.getCurValue(), 100u);
	EXPECT_TRUE(gReceivedProperties == theSet);

	// An empty set travels as its count alone.
	qvProperties theEmpty;
	PropertiesRequest theNone;
	theNone.setProperties(&theEmpty);
	EXPECT_EQ(run(theNone), 0);
	EXPECT_EQ(theNone.itsPacketsSent, 1u);
	// The run before left 100 pairs in this set, so zero shows that the empty set really replaced
	// them.
	EXPECT_EQ(gReceivedProperties.count(), 0u);

	// A reply body in several packets.
	qvProperties theReceived;
	PropertiesReply theReply(70, 1000);
	theReply.setProperties(&theReceived);
	EXPECT_EQ(run(theReply), 0);
	EXPECT_EQ(theReceived.count(), 70u);
	EXPECT_EQ(theReply.getAnnouncedCount(), 70u);
	EXPECT_EQ(theReply.getReceivedCount(), 70u);
	// 70 pairs at 29 to a packet make 29 + 29 + 12, so at least three packets.
	EXPECT_GT(theReply.itsPacketsReceived, 2u);
	// The response fills value i with the letter at i % 26: 69 % 26 is 17, counted from 'a' that
	// is 'r'.
	EXPECT_EQ(theReceived.getString("key69"), std::string(1000, 'r'));

	// A pair larger than a packet cannot be sent: the request fails instead of sending empty packets.
	qvProperties theHuge;
	theHuge.putString("huge", std::string(40000, 'h'));
	PropertiesRequest theTooLarge;
	theTooLarge.setProperties(&theHuge);
	std::string theText;
	EXPECT_EQ(run(theTooLarge, &theText), 261);
	EXPECT_EQ(theText, "The property \"huge\" is too large to be sent.");
	// 40000 bytes are within the response's own bound of 1048576, so it builds the pair and the
	// error arises when the serving side tries to send it. The client gets the same code and text
	// as for its own oversized pair.
	PropertiesReply theHugeReply(1, 40000);
	theHugeReply.setProperties(&theReceived);
	EXPECT_EQ(run(theHugeReply, &theText), 261);
	EXPECT_EQ(theText, "The property \"key0\" is too large to be sent.");
}

TEST_F(qvNetTransferTest, CrashDumpIsRefused)
{
	std::string theDumpText = "unchanged";
	qvDateTime theDumpTime;
	// Takes the text and the time to be filled by a reply; the marker text shows at the end that
	// neither run wrote to it.
	qvNetReqCrashDump theDump(theDumpText, theDumpTime);
	EXPECT_EQ(run(theDump), 770);
	logOn();
	std::string theText;
	// The same request runs again after its first failure. The code changes from 770 to 771, so
	// with the log-on done it is the crash dump itself that is refused.
	EXPECT_EQ(run(theDump, &theText), 771);
	EXPECT_EQ(theText, "Crash dumping is not supported.");
	EXPECT_EQ(theDumpText, "unchanged");
}
