// The daemon's responses as classes: each is given a request body and its reply is read back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <tinyxml.h>

#include "common/netobjects/yqNetResConfigBackup.h"
#include "common/netobjects/yqNetResponseAppliance.h"
#include "common/netobjects/yqNetResponseUpdate.h"
#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetPacketLayer.h"
#include "support/qvTestThread.h"
#include "support/qvWireEndpoint.h"
#include "util/qvXMLNetWriter.h"
#include "util/qvXMLTinyWriter.h"
#include "util/qvXMLUtil.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

namespace
{
// What the request hands to the connection, packet by packet, as the handler asks for it with room
// for inRoom bytes, until the packet it marks as the last. The bytes of the packets handed over so
// far are also in outSent, for a request that throws on the way.
std::vector<std::string> sentPackets(qvNetRequest& ioRequest, un32 inRoom, std::string* outSent = nullptr)
{
	// Starts the request over from its first byte, which is what lets a test call this twice on
	// one request and compare the two results.
	ioRequest.prepareForWrite();
	std::vector<std::string> thePackets;
	std::vector<un8> thePacket(inRoom);
	// Far more than any request of the tests needs.
	for (int thePacketNumber = 0; thePacketNumber < 10000000; ++thePacketNumber)
	{
		// Fresh for each packet, so an error or a last mark left from the packet before cannot be
		// taken for this one's.
		un16 theError = 0;
		bool theLast = false;
		// thePacket is reused for each call and may be filled only in part, so the returned count,
		// not the buffer's size, says how much of it belongs to this packet.
		const un32 theCount = ioRequest.copyToNet(thePacket.data(), inRoom, theError, theLast);
		EXPECT_EQ(theError, 0);
		EXPECT_LE(theCount, inRoom);
		thePackets.emplace_back(reinterpret_cast<const char*>(thePacket.data()), theCount);
		// Appended before the check for the last packet and before the next copyToNet, so when
		// that call throws the caller still has everything handed over until then, though the
		// returned vector is lost.
		if (outSent)
			outSent->append(thePackets.back());
		if (theLast)
			return thePackets;
	}
	// Reached only when the loop runs out. A request that never marks its last packet thus fails
	// the test instead of hanging it.
	ADD_FAILURE() << "no last packet";
	return thePackets;
}

// The packets of one buffer that holds the bytes: full ones of inRoom bytes, the last with the rest.
std::vector<std::string> chunked(const std::string& inBytes, un32 inRoom)
{
	std::vector<std::string> thePackets;
	// With 20 bytes and room for 16 this gives packets of 16 and 4. With 32 bytes it gives two
	// full ones and no empty packet after them, so the comparisons also demand that the last full
	// packet carries the last mark.
	for (size_t thePos = 0; thePos < inBytes.size(); thePos += inRoom)
		thePackets.push_back(inBytes.substr(thePos, inRoom));
	// A request without content still hands over one packet, an empty one marked as the last, so
	// no bytes means one empty packet and not none.
	if (thePackets.empty())
		thePackets.emplace_back();
	return thePackets;
}

// The frames of the request on a compressing connection, as the connection sends them: each packet
// behind its object header, handed to the layer with or without the look-ahead, and the error frame
// in place of the rest when the request fails on the way.
std::string sentFrames(qvNetRequest& ioRequest, un32 inRoom, bool inAhead)
{
	// Kept as a plain pointer because the wire bytes are read through it at the end, while
	// theLayer is still in scope.
	auto* const theEndpoint = new qvtest::WireEndpoint;
	qvNetPacketLayer theLayer(theEndpoint, true);
	// Header and data share one buffer, so it needs the longest header on top of the data room.
	// copyToNet writes directly behind the header.
	qvNetPacket thePacket(inRoom + qvNetObjectHandler::kMaxHeaderSize);
	ioRequest.prepareForWrite();
	tagqvNetObjectHandlerHeader theHeader;
	theHeader.refId = 7;
	theHeader.type = ioRequest.getType();
	// Far more than any request of the tests needs.
	for (int thePacketNumber = 1; thePacketNumber < 10000000; ++thePacketNumber)
	{
		// The flags depend on theLast, which is known only after copyToNet, yet the data must go
		// behind the header. So the header is written once here for its length and again over the
		// same bytes when the flags are known. That works only as long as the flags do not change
		// its length.
		const unsigned theHeaderLength = qvNetPacketLayer::writeFlatHeader(theHeader, thePacket.data());
		un16 theError = 0;
		bool theLast = false;
		un32 theCount = 0;
		try
		{
			theCount = ioRequest.copyToNet(thePacket.data() + theHeaderLength, inRoom, theError, theLast);
		}
		catch (const qvException& inException)
		{
			// The error frame is a header alone: writing it into the packet returns its length,
			// and that is all that is sent. The data copyToNet may have left behind the header
			// stays out of the frame.
			theHeader.flags = tagqvNetObjectHandlerHeader::flag_fromRequester | tagqvNetObjectHandlerHeader::flag_lastPacket;
			theHeader.error = inException.code();
			EXPECT_EQ(theLayer.sendPacket(thePacket, qvNetPacketLayer::writeFlatHeader(theHeader, thePacket.data())), 0u);
			break;
		}
		EXPECT_EQ(theError, 0);
		theHeader.flags = tagqvNetObjectHandlerHeader::flag_fromRequester |
		                  (thePacketNumber == 1 ? tagqvNetObjectHandlerHeader::flag_firstPacket : 0) |
		                  (theLast ? tagqvNetObjectHandlerHeader::flag_lastPacket : 0);
		// Overwrites the first draft of the header with the final flags. theHeaderLength from that
		// draft is still used for the length of the frame.
		qvNetPacketLayer::writeFlatHeader(theHeader, thePacket.data());
		EXPECT_EQ(theLayer.sendPacket(thePacket, theHeaderLength + theCount, inAhead), 0u);
		if (theLast)
			break;
	}
	// Frames given to the look-ahead may not have reached the endpoint yet. Reading the wire
	// without this call could miss the last ones.
	EXPECT_EQ(theLayer.flushAhead(), 0u);
	return theEndpoint->itsWire;
}

std::string joined(const std::vector<std::string>& inPackets)
{
	std::string theBytes;
	for (const std::string& thePacket : inPackets)
		theBytes += thePacket;
	return theBytes;
}

// The header of an upload with the file's length, and the file's bytes.
std::string uploadBytes(un8 inType, const std::string& inName, const std::string& inArguments,
                        const std::string& inSignature, const std::string& inFile)
{
	// The declared size is taken from the file's own bytes, so the result is the upload of a file
	// that did not change. Tests with a false size build their payload themselves.
	const std::vector<un8> theBytes =
	    yqUploadPayload(inType, inName, inArguments, inSignature, static_cast<un32>(inFile.size()), inFile);
	return std::string(theBytes.begin(), theBytes.end());
}

// Runs response classes directly, without a connection. A test builds a body with body() or
// xmlBody(), passes it to respond() or failure(), and decodes the reply with a qvNetReader or
// replyXML(). Scripts the responses run are put in place with script(), under the root of the
// test's own environment.
class yqResponsesTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }

	// Runs the response on the body; the reply's bytes, or the qvException it threw.
	std::vector<un8> respond(qvThreadedNetResponse& ioResponse, const std::vector<un8>& inBody)
	{
		qvNetReader theReader(inBody.data(), static_cast<un32>(inBody.size()));
		EXPECT_EQ(ioResponse.doThreadedResponse(theReader), 0);
		// The writer belongs to the response, so the bytes are copied out. The reply stays usable
		// when a test's response goes out of scope at the end of its block.
		const qvDynamicNetWriter& theWriter = ioResponse.getWriter();
		return std::vector<un8>(theWriter.getBuffer(), theWriter.getBuffer() + theWriter.count());
	}
	qvException failure(qvThreadedNetResponse& ioResponse, const std::vector<un8>& inBody)
	{
		try
		{
			// The reply is dropped, since only the exception matters. Anything thrown that is not
			// a qvException passes through and fails the test by itself.
			respond(ioResponse, inBody);
		}
		catch (const qvException& inException)
		{
			return inException;
		}
		ADD_FAILURE() << ioResponse.getName() << " did not fail";
		// Code 0 is none of the codes the tests expect, so the caller's comparison fails as well
		// and the test can go on to its next step.
		return qvException(0);
	}
	static std::vector<un8> body(const std::function<void(qvNetWriter&)>& inWrite)
	{
		qvDynamicNetWriter theWriter(256);
		inWrite(theWriter);
		return std::vector<un8>(theWriter.getBuffer(), theWriter.getBuffer() + theWriter.count());
	}
	static std::vector<un8> xmlBody(const std::string& inXML)
	{
		TiXmlDocument theDocument;
		theDocument.Parse(inXML.c_str());
		return body([&](qvNetWriter& ioWriter) {
			qvXMLNetWriter theWriter(ioWriter);
			// Writes the children of the document, not the document node itself, so the body
			// begins with the root element such as services.
			theWriter.writeTinyXMLChildren(theDocument);
		});
	}
	static std::string replyXML(const std::vector<un8>& inReply)
	{
		qvNetReader theReader(inReply.data(), static_cast<un32>(inReply.size()));
		TiXmlDocument theDocument;
		qvXMLTinyWriter theWriter(theDocument);
		// The reverse of xmlBody: the reply is read into a TinyXML document and then turned to
		// text, so tests compare XML text and not the encoding on the wire.
		theWriter.read(theReader);
		return qvXMLUtil::xmlToStr(theDocument, false, false, false);
	}
	void script(const std::string& inFixedPath, const std::string& inBody)
	{
		// Calling this again for the same path replaces the script, which is how tests switch from
		// a working script to a failing one.
		yqUpdaterEnvironment::writeExecutable(itsEnvironment.root() + inFixedPath, "#!/bin/sh\n" + inBody);
	}

	// Declared before the manager, so it is constructed first and destroyed last. The order of
	// these two members matters.
	yqUpdaterEnvironment itsEnvironment;
	yqPackageManager itsManager;
};
}

TEST_F(yqResponsesTest, UploadInstallAndStateThroughTheResponses)
{
	const std::string theRecord = itsEnvironment.inWork("args");
	// The package's script writes its arguments to theRecord, one on each line. The file therefore
	// shows both that an installation ran and what it was given.
	const std::string theArchive = itsEnvironment.makePackage("r.tgz", "r", itsEnvironment.recordingScript(theRecord));
	const std::string theBytes = yqReadFile(theArchive);
	// The signature is made over the whole archive. It also serves as the package's key: the state
	// query and the install request send nothing else.
	const std::string theSignature = yqTestSigner::sign(theBytes);
	const std::vector<un8> theUpload =
	    yqUploadPayload(1, "r.tgz", "w1 w2", theSignature, static_cast<un32>(theBytes.size()), theBytes);
	// Each query uses a new response object, so the state it reports must be kept outside the
	// responses. The reply is a single byte, and -1 stands for an empty reply, which no expected
	// state equals.
	auto theState = [&](const std::string& inSignature) {
		yqNResUploadPackageInfo theResponse;
		const std::vector<un8> theReply =
		    respond(theResponse, body([&](qvNetWriter& ioWriter) { ioWriter.putString(inSignature); }));
		EXPECT_EQ(theReply.size(), 1u);
		return theReply.empty() ? -1 : int(theReply[0]);
	};

	// The state goes from 0 for a package not yet uploaded to 2 after the upload and 4 after the
	// installation. The steps below build on each other and cannot be reordered.
	EXPECT_EQ(theState(theSignature), 0);
	{
		yqNResUploadToServer theResponse;
		EXPECT_TRUE(respond(theResponse, theUpload).empty());
	}
	EXPECT_EQ(theState(theSignature), 2);
	{
		yqNResUploadToServer theResponse;
		// The same payload a second time is refused with 1545 while the package is already there.
		EXPECT_EQ(failure(theResponse, theUpload).code(), 1545);
	}
	{
		yqNResUpdateServer theResponse;
		EXPECT_TRUE(respond(theResponse, body([&](qvNetWriter& ioWriter) { ioWriter.putString(theSignature); }))
		                .empty());
	}
	EXPECT_EQ(theState(theSignature), 4);
	EXPECT_EQ(yqReadFile(theRecord), "w1\nw2\n");
	{
		yqNResUpdateServer theResponse;
		// Installing again is refused with 288, and the state checked next shows that the refusal
		// left it at 4.
		EXPECT_EQ(failure(theResponse, body([&](qvNetWriter& ioWriter) { ioWriter.putString(theSignature); })).code(),
		          288);
	}
	EXPECT_EQ(theState(theSignature), 4);

	// Update: upload and install in one; a bad signature never reaches the installation.
	::unlink(theRecord.c_str());
	{
		yqNResUpdate theResponse;
		// A signature made over "x" is well formed but does not fit the archive. The record was
		// deleted just before, so if it exists afterwards the script did run.
		std::vector<un8> theBad = yqUploadPayload(1, "r.tgz", "", yqTestSigner::sign("x"),
		                                          static_cast<un32>(theBytes.size()), theBytes);
		const qvException theError = failure(theResponse, theBad);
		EXPECT_EQ(theError.code(), 1541);
		EXPECT_FALSE(yqExists(theRecord));
	}
	{
		yqNResUpdate theResponse;
		// The same payload that the plain upload refused with 1545 is accepted here, although the
		// package is installed. The record is written anew, so the script ran again.
		EXPECT_TRUE(respond(theResponse, theUpload).empty());
		EXPECT_EQ(yqReadFile(theRecord), "w1\nw2\n");
	}
}

TEST_F(yqResponsesTest, UploadRequestCarriesTheFileAfterTheHeader)
{
	const std::string thePackage = itsEnvironment.inWork("dir.tar");
	// The length is given because of the zero byte in the middle: 3 + 1 + 5 makes 9. Without it
	// the string would end after "tar" and the test would not notice a file handled as text.
	const std::string theFile("tar\0bytes", 9);
	qvTempDirectory::write(thePackage, theFile);
	yqNReqUpdate theRequest(yqNResUploadToServer::yqNResUploadToServer_type);
	EXPECT_EQ(theRequest.getType(), 0x8012);
	theRequest.doUpdate(5, thePackage, "a b", "ABCD", 9);
	const std::string theExpected = uploadBytes(5, "dir.tar", "a b", "ABCD", theFile);
	// The packets are those of one buffer of header and file, also where a packet ends inside the
	// header or at its end; a request sent again sends the same.
	const un32 theHeader = static_cast<un32>(theExpected.size() - theFile.size());
	// Type, name, arguments, signature and size need at least 1 + 7 + 3 + 4 + 4 = 19 bytes, so
	// room for 16 ends the first packet inside the header. theHeader ends it right before the
	// file, theHeader + 1 lets one file byte share it, and 1 splits everywhere.
	for (const un32 theRoom : {qvNetObjectHandler::kDefaultMaxDataSize, 16u, theHeader, theHeader + 1, 1u})
	{
		SCOPED_TRACE(theRoom);
		for (int theTime = 0; theTime < 2; ++theTime)
		{
			const std::vector<std::string> thePackets = sentPackets(theRequest, theRoom);
			EXPECT_EQ(thePackets, chunked(theExpected, theRoom));
		}
	}
	const std::string theSent = joined(sentPackets(theRequest, qvNetObjectHandler::kDefaultMaxDataSize));
	qvNetReader theReader(reinterpret_cast<const un8*>(theSent.data()), static_cast<un32>(theSent.size()));
	EXPECT_EQ(theReader.getUn8(), 5);
	EXPECT_STREQ(theReader.getConstStrPtr(), "dir.tar");
	EXPECT_STREQ(theReader.getConstStrPtr(), "a b");
	EXPECT_STREQ(theReader.getConstStrPtr(), "ABCD");
	EXPECT_EQ(theReader.getUn32(), 9u);
	// An assertion, because the next line reads 9 bytes from the current position and must not run
	// past the end.
	ASSERT_EQ(theReader.remaining(), 9u);
	EXPECT_EQ(std::string(static_cast<const char*>(theReader.getCurrentPosition()), 9), theFile);

	// A wrong size, a missing file, and a directory given its own length (the length its stream
	// gives is not that one on every file system, and on some its stream cannot seek at all) all fail
	// before anything is sent, and the request then carries nothing.
	const std::string theDirectory = itsEnvironment.inWork("adir");
	ASSERT_EQ(::mkdir(theDirectory.c_str(), 0700), 0);
	struct stat theDirectoryStat;
	ASSERT_EQ(::stat(theDirectory.c_str(), &theDirectoryStat), 0);
	struct Case
	{
		std::string itsPath;
		un32 itsSize;
		un16 itsCode;
		std::string itsMessage;
	};
	const Case kCases[] = {
	    {thePackage, 10, 1540, "Error reading from file \"" + thePackage + "\", file size not as expected."},
	    {thePackage + ".none", 9, 1538, "Error opening file \"" + thePackage + ".none\"."},
	    {theDirectory, static_cast<un32>(theDirectoryStat.st_size), 1540,
	     "Error reading from file \"" + theDirectory + "\", file size not as expected."},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsPath);
		// A good update is set up first in each case, so that the empty send below shows that a
		// failed doUpdate also drops what was there before, and not just that nothing was added.
		theRequest.doUpdate(5, thePackage, "a b", "ABCD", 9);
		try
		{
			theRequest.doUpdate(5, theCase.itsPath, "", "ABCD", theCase.itsSize);
			ADD_FAILURE();
		}
		catch (const qvException& inException)
		{
			EXPECT_EQ(inException.code(), theCase.itsCode);
			EXPECT_EQ(std::string(inException.what()), theCase.itsMessage);
		}
		// One empty packet, marked as the last, with neither the old header nor the old file in
		// it.
		EXPECT_EQ(sentPackets(theRequest, qvNetObjectHandler::kDefaultMaxDataSize), std::vector<std::string>{""});
	}

	// A local package: the header alone, with the path as given, also after a file was set up.
	yqNReqUpdate theLocal;
	EXPECT_EQ(theLocal.getType(), 3);
	theLocal.doUpdate(5, thePackage, "a b", "ABCD", 9);
	// The path does not exist in the test and the size of 100 is not checked against anything:
	// both go out as given. The file set up the line before must not follow the header.
	theLocal.doLocalUpdate(1, "/some/where/x.tgz", "", "EF", 100);
	const std::string theLocalSent = joined(sentPackets(theLocal, qvNetObjectHandler::kDefaultMaxDataSize));
	qvNetReader theLocalReader(reinterpret_cast<const un8*>(theLocalSent.data()),
	                           static_cast<un32>(theLocalSent.size()));
	// The fields have to be read in order to reach the later ones. Type, arguments and signature
	// are skipped, only path and size are compared.
	theLocalReader.getUn8();
	EXPECT_STREQ(theLocalReader.getConstStrPtr(), "/some/where/x.tgz");
	theLocalReader.getConstStrPtr();
	theLocalReader.getConstStrPtr();
	EXPECT_EQ(theLocalReader.getUn32(), 100u);
	EXPECT_EQ(theLocalReader.remaining(), 0u);
}

// A large file goes from the file into the packets: the request still hands over every byte of it in
// order, in full packets but the last, and a size that does not match is still refused before
// anything is sent.
TEST_F(yqResponsesTest, UploadRequestCarriesALargeFileWhole)
{
	const std::string thePackage = itsEnvironment.inWork("large.tgz");
	// 8 MiB and 5 bytes, so the file itself does not end on a round boundary.
	std::string theBytes(8u * 1024u * 1024u + 5u, '\0');
	// The product alone repeats every 256 bytes, so swapped or repeated blocks would look the
	// same. The shifted part changes every 4096 bytes, which makes the pattern repeat only after 1
	// MiB.
	for (size_t i = 0; i < theBytes.size(); ++i)
		theBytes[i] = static_cast<char>((i * 131) ^ (i >> 12));
	qvTempDirectory::write(thePackage, theBytes);
	const un32 theSize = static_cast<un32>(theBytes.size());
	yqNReqUpdate theRequest(yqNResUploadToServer::yqNResUploadToServer_type);
	theRequest.doUpdate(1, thePackage, "", "ABCD", theSize);
	const std::string theExpected = uploadBytes(1, "large.tgz", "", "ABCD", theBytes);
	for (int theTime = 0; theTime < 2; ++theTime)
	{
		const std::vector<std::string> thePackets = sentPackets(theRequest, qvNetObjectHandler::kDefaultMaxDataSize);
		// A division rounded up: with room for 16, 20 bytes give (20 + 15) / 16 = 2 packets and 16
		// bytes give 1.
		EXPECT_EQ(thePackets.size(), (theExpected.size() + qvNetObjectHandler::kDefaultMaxDataSize - 1) /
		                                 qvNetObjectHandler::kDefaultMaxDataSize);
		// Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
		// The number streamed after it tells the first send from the second.
		EXPECT_TRUE(thePackets == chunked(theExpected, qvNetObjectHandler::kDefaultMaxDataSize)) << theTime;
		const std::string theSent = joined(thePackets);
		qvNetReader theReader(reinterpret_cast<const un8*>(theSent.data()), static_cast<un32>(theSent.size()));
		EXPECT_EQ(theReader.getUn8(), 1);
		EXPECT_STREQ(theReader.getConstStrPtr(), "large.tgz");
		EXPECT_STREQ(theReader.getConstStrPtr(), "");
		EXPECT_STREQ(theReader.getConstStrPtr(), "ABCD");
		EXPECT_EQ(theReader.getUn32(), theSize);
		ASSERT_EQ(theReader.remaining(), theSize);
		EXPECT_TRUE(std::string(static_cast<const char*>(theReader.getCurrentPosition()), theSize) == theBytes);
	}

	// Off by one in both directions: a declared size below the real one must be refused just like
	// one above it.
	for (const un32 theWrongSize : {theSize - 1, theSize + 1})
	{
		yqNReqUpdate theWrong(yqNResUploadToServer::yqNResUploadToServer_type);
		try
		{
			theWrong.doUpdate(1, thePackage, "", "ABCD", theWrongSize);
			ADD_FAILURE() << theWrongSize;
		}
		catch (const qvException& inException)
		{
			EXPECT_EQ(inException.code(), 1540);
			EXPECT_EQ(std::string(inException.what()),
			          "Error reading from file \"" + thePackage + "\", file size not as expected.");
		}
	}
}

// The file changes after doUpdate measured it: one that is cut short fails the send with 1540 once
// its bytes run out, and one that grew still gives the declared bytes only.
TEST_F(yqResponsesTest, UploadRequestOfAFileThatChangesWhileItIsSent)
{
	const std::string thePackage = itsEnvironment.inWork("changing.tgz");
	const std::string theBytes(200000, 'p');
	struct Case
	{
		const char* itsName;
		size_t itsNewLength;
	};
	const std::string theExpected = uploadBytes(1, "changing.tgz", "", "AB", theBytes);
	const size_t theHeader = theExpected.size() - theBytes.size();
	// In the second case header and remaining file fill exactly two packets, so the shortage
	// cannot show before the third is asked for. The others end inside a packet, before the first
	// file byte, or with a single byte missing.
	const Case kCases[] = {{"cut inside a packet", 100000},
	                       {"cut at the end of a packet", 2 * qvNetObjectHandler::kDefaultMaxDataSize - theHeader},
	                       {"emptied", 0},
	                       {"one byte short", theBytes.size() - 1},
	                       {"grown", theBytes.size() + 100}};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		qvTempDirectory::write(thePackage, theBytes);
		yqNReqUpdate theRequest(yqNResUploadToServer::yqNResUploadToServer_type);
		theRequest.doUpdate(1, thePackage, "", "AB", static_cast<un32>(theBytes.size()));
		// Rewritten between doUpdate, which accepted the size, and the send. Added bytes are 'g'
		// where the original ones are 'p', so a byte sent from beyond the declared size would show
		// in the comparison.
		qvTempDirectory::write(thePackage, theCase.itsNewLength <= theBytes.size()
		                                       ? theBytes.substr(0, theCase.itsNewLength)
		                                       : theBytes + std::string(theCase.itsNewLength - theBytes.size(), 'g'));
		// Only the grown file takes this path. It must send exactly what the unchanged file would
		// have sent.
		if (theCase.itsNewLength >= theBytes.size())
		{
			EXPECT_TRUE(sentPackets(theRequest, qvNetObjectHandler::kDefaultMaxDataSize) ==
			            chunked(theExpected, qvNetObjectHandler::kDefaultMaxDataSize));
			continue;
		}
		std::string theSent;
		try
		{
			// Expected to throw, so its result is never returned. theSent is the only record of
			// the packets that went before.
			sentPackets(theRequest, qvNetObjectHandler::kDefaultMaxDataSize, &theSent);
			ADD_FAILURE() << "no error";
		}
		catch (const qvException& inException)
		{
			EXPECT_EQ(inException.code(), 1540);
			EXPECT_EQ(std::string(inException.what()),
			          "Error reading from file \"" + thePackage + "\", file size not as expected.");
		}
		// No packet was handed over as the last, and what went is the start of the request.
		EXPECT_LT(theSent.size(), theExpected.size());
		// Bytes that were handed over must be right as far as they go: no filler in place of the
		// missing part of the file.
		EXPECT_TRUE(theExpected.compare(0, theSent.size(), theSent) == 0);
	}
}

// On a compressing connection the frames of an upload are deflated ahead of the send: the bytes on
// the wire are those of the plain path for several packet sizes, also when the file is cut short
// while it is sent and the error frame follows the frames that went.
TEST_F(yqResponsesTest, UploadFramesCompressedAheadAreThoseOfThePlainPath)
{
	const std::string thePackage = itsEnvironment.inWork("ahead.tgz");
	std::string theBytes(1300000, '\0');
	for (size_t i = 0; i < theBytes.size(); ++i)
		theBytes[i] = static_cast<char>((i * 7919) ^ (i >> 9));
	// The first round cuts at the full length and so leaves the file as it was. The second leaves
	// 654321 of the 1300000 declared bytes, and the send ends with the error frame.
	for (const size_t theCut : {theBytes.size(), size_t{654321}})
	{
		SCOPED_TRACE(theCut);
		qvTempDirectory::write(thePackage, theBytes);
		yqNReqUpdate theRequest(yqNResUploadToServer::yqNResUploadToServer_type);
		theRequest.doUpdate(1, thePackage, "", "AB", static_cast<un32>(theBytes.size()));
		qvTempDirectory::write(thePackage, theBytes.substr(0, theCut));
		for (const un32 theRoom : {qvNetObjectHandler::kDefaultMaxDataSize, 1000u, 4096u, 65536u})
		{
			SCOPED_TRACE(theRoom);
			// The plain path gives the reference. The same request is then sent again with the
			// look-ahead, so after a failed send it must start over and fail at the same place.
			const std::string thePlain = sentFrames(theRequest, theRoom, false);
			// Many frames went, whatever their compression.
			EXPECT_GT(thePlain.size(), theCut / 8);
			EXPECT_TRUE(sentFrames(theRequest, theRoom, true) == thePlain);
		}
	}
}

TEST_F(yqResponsesTest, WebServiceVersionTable)
{
	struct Case
	{
		const char* itsOutput;
		const char* itsVersion;
	};
	// Surrounding blanks and line ends are dropped, and text after a zero byte is ignored. Numbers
	// joined by single dots pass, as does InternalVersion. Other text, including an empty part as
	// in "10..5" or "10.3.", is answered with 9.2, but no output at all gives an empty version.
	// The exit code does not matter: "12" counts despite exit 3.
	const Case kCases[] = {
	    {"echo 10.3.5", "10.3.5"},
	    {"printf '  10.3.5 \\n\\n'", "10.3.5"},
	    {"echo InternalVersion", "InternalVersion"},
	    {"echo 10.3-beta", "9.2"},
	    {"echo 10.a.5", "9.2"},
	    {"echo 10..5", "9.2"},
	    {"echo 10.3.", "9.2"},
	    {"true", ""},
	    {"printf '7.1\\000junk'", "7.1"},
	    {"echo 12; exit 3", "12"},
	};
	auto theVersion = [&] {
		yqNResGetWebAppVersion theResponse;
		const std::vector<un8> theReply = respond(theResponse, {});
		qvNetReader theReader(theReply.data(), static_cast<un32>(theReply.size()));
		// Copied into a string, because the reader's pointer leads into theReply, which is gone
		// when the lambda returns.
		const std::string theText = theReader.getConstStrPtr();
		EXPECT_EQ(theReader.remaining(), 0u);
		return theText;
	};
	// Not installed.
	EXPECT_EQ(theVersion(), "");
	EXPECT_EQ(yqNResGetWebAppVersion::getPathToQVWebService(), itsEnvironment.root() + "/usr/sbin/qvwsd");
	for (const Case& theCase : kCases)
	{
		// The script prints only when its sole argument is -v. Called in another way it exits
		// without output, and the rows that expect a version fail.
		script("/usr/sbin/qvwsd", std::string("[ \"$*\" = -v ] || exit 1\n") + theCase.itsOutput + "\n");
		EXPECT_EQ(theVersion(), theCase.itsVersion) << theCase.itsOutput;
	}
}

TEST_F(yqResponsesTest, WebServiceThatHangsAnswersWhatItPrinted)
{
	// exec makes sleep take the shell's place, so there is one process and no child that could
	// keep the output open after it is ended. The text comes back as printed, where the response
	// answers 9.2 for output such as "10.3-beta".
	script("/usr/sbin/qvwsd", "echo 'x.y-1'\nexec sleep 12\n");
	const auto theStart = std::chrono::steady_clock::now();
	EXPECT_EQ(yqNResGetWebAppVersion::getWebServiceVersion(yqNResGetWebAppVersion::getPathToQVWebService(), nullptr),
	          "x.y-1");
	const auto theElapsed = std::chrono::steady_clock::now() - theStart;
	// The lower bound shows that the call did wait for the script. The upper one, equal to the
	// length of the sleep, shows that it gave up before the script ended by itself.
	EXPECT_GE(theElapsed, std::chrono::milliseconds(9500));
	EXPECT_LT(theElapsed, std::chrono::seconds(12));
}

TEST_F(yqResponsesTest, ServicesAreReadAndChangedThroughTheScript)
{
	const std::string theInput = itsEnvironment.inWork("services.in");
	// With -set the script stores its input in theInput, so that file exists only if a change was
	// written. Without it, it prints six lines, among them one without "=" and one with two "#".
	script("/opt/qv/update_services",
	       "if [ \"$1\" = -set ]; then cat > '" + theInput + "'; exit 0; fi\n"
	       "cat <<'END'\nQV_SERVICE_SSH = 1 # Secure shell\nQV_SERVICE_WEB=0#Web\nbroken line\n"
	       "QV_SERVICE_OTHER=1#Other\nQV_SERVICE_DNS=1#a#b\nQV_SERVICE_DHCP= 0 #DHCP\nEND\n");
	std::vector<qvAppService> theServices;
	yqApplianceResponse::readServices(theServices);
	// The broken line and the DNS line with its second "#" are left out, the other four stay in
	// the script's order. Blanks around key, value and description are dropped.
	ASSERT_EQ(theServices.size(), 4u);
	EXPECT_EQ(theServices[0].itsKey, "QV_SERVICE_SSH");
	EXPECT_EQ(theServices[0].itsValue, "1");
	EXPECT_EQ(theServices[0].itsDescription, "Secure shell");
	EXPECT_EQ(theServices[3].itsKey, "QV_SERVICE_DHCP");

	{
		yqNResGetServices theResponse;
		EXPECT_EQ(theResponse.getTypeAsString(), "yqNOT_GetServices");
		// QV_SERVICE_OTHER was read but is not part of the reply.
		EXPECT_EQ(replyXML(respond(theResponse, {})), "<services><ssh>1</ssh><web>0</web><dhcp>0</dhcp></services>");
	}
	{
		// Nothing changes: the script is not run with -set.
		yqNResSetServices theResponse;
		// ssh already has the value 1, and dns is not among the services read, so neither counts
		// as a change.
		EXPECT_TRUE(respond(theResponse, xmlBody("<services><ssh>1</ssh><dns>0</dns></services>")).empty());
		EXPECT_FALSE(yqExists(theInput));
	}
	{
		yqNResSetServices theResponse;
		respond(theResponse, xmlBody("<services><ssh>0</ssh><dhcp>1</dhcp><bogus>1</bogus></services>"));
		// All services read are written back, not just the changed ones: web and other keep their
		// values, bogus is ignored. Descriptions and blanks are not written.
		EXPECT_EQ(yqReadFile(theInput),
		          "QV_SERVICE_SSH=0\nQV_SERVICE_WEB=0\nQV_SERVICE_OTHER=1\nQV_SERVICE_DHCP=1\n");
	}
	{
		// The web service cannot be switched on.
		yqNResSetServices theResponse;
		EXPECT_EQ(failure(theResponse, xmlBody("<services><web>1</web></services>")).code(), 1028);
	}
	script("/opt/qv/update_services", "exit 7\n");
	{
		yqNResGetServices theResponse;
		const qvException theError = failure(theResponse, {});
		EXPECT_EQ(theError.code(), 262);
		// The script's exit code has to appear in the message.
		EXPECT_NE(std::string(theError.what()).find("7"), std::string::npos);
	}
}

TEST_F(yqResponsesTest, SNMPConfiguration)
{
	const std::string theInput = itsEnvironment.inWork("snmp.in");
	script("/usr/local/bin/update_snmp",
	       "if [ \"$1\" = -set ]; then cat > '" + theInput + "'; exit 0; fi\n"
	       "echo 'SNMP_AGENT_ENABLED = 1'\necho 'SNMP_AGENT_COMMUNITY=public'\necho 'SNMP_TRAP_HOST=10.0.0.1'\n");
	{
		yqNResGetSNMPConfig theResponse;
		// Settings the script does not print still get their element: a missing flag reads as 0, a
		// missing text as an empty element.
		EXPECT_EQ(replyXML(respond(theResponse, {})),
		          "<snmp><agent><enabled>1</enabled><community>public</community><syscontact /></agent><traps>"
		          "<enabled>0</enabled><port /><host>10.0.0.1</host><community /></traps></snmp>");
	}
	{
		yqNResSetSNMPConfig theResponse;
		respond(theResponse, xmlBody("<snmp><agent><enabled>true</enabled><community>c</community></agent>"
		                             "<traps><port>162</port></traps></snmp>"));
		EXPECT_EQ(yqReadFile(theInput), "SNMP_AGENT_COMMUNITY=c\nSNMP_AGENT_ENABLED=1\nSNMP_AGENT_SYSCONTACT=\n"
		                                "SNMP_TRAP_COMMUNITY=\nSNMP_TRAP_ENABLED=0\nSNMP_TRAP_HOST=\nSNMP_TRAP_PORT=162\n");
	}
	script("/usr/local/bin/update_snmp", "echo 'some complaint'\nexit 2\n");
	yqNResGetSNMPConfig theResponse;
	const qvException theError = failure(theResponse, {});
	// What the script printed is not in the message, only its exit code is.
	EXPECT_EQ(std::string(theError.what()), "Error while reading SNMP config. Got error: 2.");
}

TEST_F(yqResponsesTest, ScriptXMLMembers)
{
	const std::string theInput = itsEnvironment.inWork("ntp.in");
	script("/usr/local/sbin/qvNTPGet.py", "echo '<ntp><server>a</server></ntp>'\n");
	script("/usr/local/sbin/qvNTPSet.py", "cat > '" + theInput + "'\n");
	{
		yqNResGetNTPConfig theResponse;
		EXPECT_EQ(theResponse.getType(), 0x800c);
		EXPECT_EQ(replyXML(respond(theResponse, {})), "<ntp><server>a</server></ntp>");
	}
	{
		yqNResSetNTPConfig theResponse;
		EXPECT_TRUE(respond(theResponse, xmlBody("<ntp><server>b &amp; c</server></ntp>")).empty());
		// The ampersand is escaped again on its way to the script, which gets valid XML on its
		// input.
		EXPECT_EQ(yqReadFile(theInput), "<ntp><server>b &amp; c</server></ntp>");
	}
	// A failed run: the output is the message, or the table's text with the code.
	script("/usr/local/sbin/qvNTPGet.py", "echo '  NTP is broken  '\nexit 1\n");
	{
		yqNResGetNTPConfig theResponse;
		const qvException theError = failure(theResponse, {});
		EXPECT_EQ(theError.code(), 262);
		// The output becomes the message with its outer blanks removed and a full stop added.
		EXPECT_EQ(std::string(theError.what()), "NTP is broken.");
	}
	script("/usr/local/sbin/qvNTPGet.py", "exit 255\n");
	{
		yqNResGetNTPConfig theResponse;
		// Without output there is nothing to quote, so the fixed text is used. The exit code is
		// given in hexadecimal: 255 appears as FF.
		EXPECT_EQ(std::string(failure(theResponse, {}).what()),
		          "Error while reading NTP configuration. Got error: FF.");
	}
	// Anycast: status as text, state as two flags.
	script("/usr/local/sbin/qvAnyCast.py",
	       "case \"$1\" in -status) echo 'all fine';; -get) echo '<anycastConfig><bgpConfig><enabled>1</enabled>"
	       "</bgpConfig></anycastConfig>';; *) exit 9;; esac\n");
	{
		yqNResGetAnycastStatus theResponse;
		const std::vector<un8> theReply = respond(theResponse, {});
		qvNetReader theReader(theReply.data(), static_cast<un32>(theReply.size()));
		// The status keeps its line end, so this text is passed on without the trimming that the
		// version and the error messages get.
		EXPECT_STREQ(theReader.getConstStrPtr(), "all fine\n");
	}
	{
		yqNResGetAnycastState theResponse;
		// The script's answer enables only bgpConfig, which gives 1 for the first flag and 0 for
		// the second.
		EXPECT_EQ(respond(theResponse, {}), (std::vector<un8>{1, 0}));
	}
	{
		yqNResApplianceRebootOrShutdown theResponse;
		EXPECT_EQ(theResponse.getTypeAsString(), "yqNOT_ApplianceRebootOrShutdown");
		EXPECT_TRUE(respond(theResponse, {0xFF}).empty());
	}
}

TEST_F(yqResponsesTest, SupportInfoFile)
{
	// The script gets the path of the file to write as its first argument. The zero byte checks
	// that the file is carried as binary data: 3 + 1 + 4 = 8 bytes.
	script("/opt/qv/qvCreateSupportInfo.sh", "printf 'tgz\\000data' > \"$1\"\n");
	yqNResGetSupportInfo theResponse;
	const std::vector<un8> theReply = respond(theResponse, {});
	qvNetReader theReader(theReply.data(), static_cast<un32>(theReply.size()));
	EXPECT_STREQ(theReader.getConstStrPtr(), "qvSupportInfo.tgz");
	std::string theBlob;
	theReader.getData(theBlob);
	EXPECT_EQ(theBlob, std::string("tgz\0data", 8));
	// The temporary file is gone.
	EXPECT_TRUE(yqListDirectory(itsEnvironment.temp()).empty());

	script("/opt/qv/qvCreateSupportInfo.sh", "exit 4\n");
	yqNResGetSupportInfo theFailing;
	EXPECT_EQ(std::string(failure(theFailing, {}).what()), "Error while getting support info. Got error: 4.");
	// The temporary directory must be empty after a failed run as well, not only after a
	// successful one.
	EXPECT_TRUE(yqListDirectory(itsEnvironment.temp()).empty());
}

TEST_F(yqResponsesTest, ConfigBackupAndRestoreResponses)
{
	const std::string theStorage = itsEnvironment.inWork("storage");
	ASSERT_EQ(::mkdir(theStorage.c_str(), 0700), 0);
	ASSERT_EQ(::mkdir((itsEnvironment.root() + "/opt").c_str(), 0700), 0);
	// The file names the storage directory. Its line end is there on purpose, as it must not
	// become part of the path.
	qvTempDirectory::write(itsEnvironment.root() + "/opt/.qv_data", theStorage + "\n");
	// The script puts its result into the directory given as its second argument and prints the
	// file's name. The response has to join the two to find the data it sends.
	script("/opt/qv/backup/qvDeltaBackup.sh", "mkdir -p \"$2\"; printf data > \"$2/f.tgz\"; echo f.tgz\n");
	const std::string theList = itsEnvironment.inWork("restored");
	// The shell expands the pattern in sorted order, so the contents are joined by file name,
	// whatever order the files were written in.
	script("/opt/qv/backup/qvDeltaRestore.sh", "cat \"$1\"/* > '" + theList + "'\n");

	yqNResConfigBackup theBackup;
	EXPECT_EQ(theBackup.getTypeAsString(), "yqNOT_ConfigBackup");
	const std::vector<un8> theReply = respond(theBackup, {1});
	qvNetReader theReader(theReply.data(), static_cast<un32>(theReply.size()));
	voskAdvancedValue theValue;
	theReader >> theValue;
	EXPECT_EQ(theValue.itsFileName, "f.tgz");
	EXPECT_EQ(theValue.itsData, "data");
	EXPECT_EQ(theReader.remaining(), 0u);

	yqNResConfigRestore theRestore;
	// The body is the number of files followed by that many values. theValue is captured by
	// reference and changed between the two writes, so one object serves for both files and holds
	// the second one afterwards.
	EXPECT_TRUE(respond(theRestore, body([&](qvNetWriter& ioWriter) {
		            ioWriter.putUn32(2);
		            ioWriter << theValue;
		            theValue.itsFileName = "g.tgz";
		            theValue.itsData = "more";
		            ioWriter << theValue;
	            })).empty());
	// f.tgz comes before g.tgz, so "data" is followed by "more". Both files were in the directory
	// when the script ran once, since a second run would have overwritten the list.
	EXPECT_EQ(yqReadFile(theList), "datamore");
}
