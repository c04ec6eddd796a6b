// The update and support requests: the update upload built from its files when it is sent, the
// update query with and without its later field, the download into a stream with its progress
// and its stream's failures, the repository update information and the support bundle.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "messages/qvException.h"
#include "netrequests/vuzNReqGetApplianceSupportInfo.h"
#include "netrequests/vuzNReqGetRepositoryUpdateInfo.h"
#include "netrequests/vuzNReqGetUpdatedVersion.h"
#include "netrequests/vuzNReqSetRepositoryUpdateInfo.h"
#include "netrequests/vuzNReqUpdate.h"
#include "netrequests/vuzNReqUpdateQuery.h"
#include "support/qvRequestHarness.h"
#include "support/qvTempDirectory.h"
#include "support/qvWireBytes.h"
#include "threads/qvProgress.h"

using qvtest::WireBytes;

namespace
{
// Passes one reply packet in as the connection's handler would.
un16 packet(vuzNReqGetUpdatedVersion& ioRequest, un32 inNumber, const std::string& inBytes, bool inLast)
{
	// The request reads its own packet count, which nothing else sets when copyFromNet is called
	// directly. It has to be set before the call: packet 1 is the one that starts with the file
	// size.
	ioRequest.itsPacketsReceived = inNumber;
	return ioRequest.copyFromNet(reinterpret_cast<const un8*>(inBytes.data()), static_cast<un32>(inBytes.size()),
	                             inLast);
}

// The letters repeat every 26 bytes, so lost, doubled or swapped pieces show up in a comparison
// unless they are shifted by a multiple of 26.
std::string downloadBytes(size_t inCount)
{
	std::string theBytes;
	for (size_t i = 0; i < inCount; ++i)
		theBytes += static_cast<char>('a' + i % 26);
	return theBytes;
}
}

TEST(vuzUpdateRequests, IdentifiersNamesAndTypeNames)
{
	std::string theText;
	std::string theBundle;
	std::vector<std::string> theNames;
	std::ostringstream theStream;
	// The file "x" need not exist, because the constructor does not read it.
	vuzNReqUpdate theUpdate("x");
	vuzNReqUpdateQuery theQuery("p", 1, true);
	vuzNReqGetUpdatedVersion theVersion("p", 1, true, &theStream);
	vuzNReqGetRepositoryUpdateInfo theGetInfo(theText, theNames);
	vuzNReqSetRepositoryUpdateInfo theSetInfo("a", "b");
	vuzNReqGetApplianceSupportInfo theSupport(3, theText, theBundle);
	// The type names are written out because they cannot be derived from the request names: the
	// prefixes differ, and type 0x800B says GetSupportInfo where the request says
	// GetApplianceSupportInfo.
	const struct
	{
		const qvNetRequest* itsRequest;
		un16 itsType;
		const char* itsTypeName;
		const char* itsName;
	} theCases[] = {
	    {&theUpdate, 3, "qvNOT_Update", "Update"},
	    {&theQuery, 0x85, "vuzNOT_UpdateQuery", "UpdateQuery"},
	    {&theVersion, 0x86, "vuzNOT_GetUpdatedVersion", "GetUpdatedVersion"},
	    {&theGetInfo, 0x20F1, "vuzNOT_GetRepositoryUpdateInfo", "GetRepositoryUpdateInfo"},
	    {&theSetInfo, 0x20F2, "vuzNOT_SetRepositoryUpdateInfo", "SetRepositoryUpdateInfo"},
	    {&theSupport, 0x800B, "yqNOT_GetSupportInfo", "GetApplianceSupportInfo"},
	};
	for (const auto& theCase : theCases)
	{
		EXPECT_EQ(theCase.itsRequest->getType(), theCase.itsType) << theCase.itsName;
		EXPECT_EQ(theCase.itsRequest->getTypeAsString(), theCase.itsTypeName);
		EXPECT_EQ(theCase.itsRequest->getName(), theCase.itsName);
	}
	// The other tests do not look at the payloads of these two requests.
	EXPECT_EQ(qvtest::payloadOf(theSetInfo), WireBytes().text("a").text("b").str());
	EXPECT_EQ(qvtest::payloadOf(theSupport), WireBytes().u32(3).str());
}

// The flag travels before the number; the number of the reply is read only when it is there.
TEST(vuzUpdateRequests, UpdateQueryWithAndWithoutItsTrailingNumber)
{
	// A negative number travels as its 32-bit two's complement: -2 becomes 4294967296 - 2, which
	// is 0xFFFFFFFE.
	vuzNReqUpdateQuery theQuery("product", -2, true);
	EXPECT_EQ(qvtest::payloadOf(theQuery), WireBytes().text("product").u8(1).u32(0xFFFFFFFE).str());
	ASSERT_EQ(qvtest::feedReply(theQuery, WireBytes().flag(true).text("8.2").text("notes").text("url")), 0);
	EXPECT_TRUE(theQuery.getFlag());
	EXPECT_EQ(theQuery.getText(1), "notes");
	// The reply ended after its third text, so the number stays 0 and the request still succeeds.
	EXPECT_EQ(theQuery.getNumber(), 0);

	vuzNReqUpdateQuery theLater("product", 7, false);
	EXPECT_EQ(qvtest::payloadOf(theLater), WireBytes().text("product").u8(0).u32(7).str());
	ASSERT_EQ(qvtest::feedReply(theLater, WireBytes().flag(false).text("a").text("b").text("c").u32(42)), 0);
	EXPECT_FALSE(theLater.getFlag());
	EXPECT_EQ(theLater.getText(2), "c");
	EXPECT_EQ(theLater.getNumber(), 42);
	// Only the final number may be absent. A reply that ends before its three texts are complete
	// throws.
	EXPECT_THROW(qvtest::feedReply(theLater, WireBytes().flag(false).text("a")), std::out_of_range);
}

// 1000 bytes behind the size, in reply packets of 600 and 404 bytes.
TEST(vuzUpdateRequests, DownloadFollowsTheProgress)
{
	std::ostringstream theStream;
	vuzNReqGetUpdatedVersion theRequest("product", 3, false, &theStream);
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().text("product").u8(0).u32(3).str());
	qvProgress theProgress;
	theRequest.setProgress(&theProgress);
	const std::string theFile = downloadBytes(1000);
	// Four size bytes and 1000 file bytes make 1004. The cut at 600 leaves 596 file bytes in the
	// first packet, so the second one starts in the middle of the alphabet, with 'y'.
	const std::string theReply = WireBytes().u32(1000).raw(theFile);
	ASSERT_EQ(packet(theRequest, 1, theReply.substr(0, 600), false), 0);
	EXPECT_EQ(theProgress.getMaxValue(), 1000u);
	// The 600 includes the four size bytes. Adding the second packet's 404 would give 1004, but
	// the progress has to end at its maximum of 1000.
	EXPECT_EQ(theProgress.getCurValue(), 600u);
	EXPECT_EQ(theRequest.getFileSize(), 1000u);
	ASSERT_EQ(packet(theRequest, 2, theReply.substr(600), true), 0);
	EXPECT_EQ(theProgress.getMaxValue(), 1000u);
	EXPECT_EQ(theProgress.getCurValue(), 1000u);
	// The size is taken off the front and does not reach the stream.
	EXPECT_EQ(theStream.str(), theFile);
}

// A stream that does not take the bytes fails the request with 1541 naming the file.
TEST(vuzUpdateRequests, AFailedStreamFailsTheDownload)
{
	// A file stream that was never opened fails on each write without throwing by itself, so the
	// request has to notice the stream's state. The path given below only serves the message; no
	// such file is touched.
	std::ofstream theClosed;
	vuzNReqGetUpdatedVersion theRequest("product", 3, false, &theClosed, "/tmp/update.pkg");
	// Caught by hand instead of with EXPECT_THROW, since both the code and the text of the
	// exception are checked.
	try
	{
		packet(theRequest, 1, WireBytes().u32(3).raw("abc"), true);
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 1541);
		EXPECT_STREQ(theException.what(), "Error writing to file \"/tmp/update.pkg\".");
	}

	// Over a connection: the request fails, whatever the reply held.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain,
	                          {{vuzNReqGetUpdatedVersion::kType, WireBytes().u32(4).raw("data")}});
	ASSERT_TRUE(thePeer.isReady());
	std::ofstream theAlsoClosed;
	// Without the path argument the message names the product instead.
	vuzNReqGetUpdatedVersion theOverTheWire("product", 3, false, &theAlsoClosed);
	std::string theText;
	// Here the exception does not reach the caller: run returns its code as the result and hands
	// over its text.
	EXPECT_EQ(thePeer.run(theOverTheWire, &theText), 1541);
	EXPECT_EQ(theText, "Error writing to file \"product\".");

	// The same peer serves a second download, so the failed one has not spoiled it for later
	// requests.
	std::ostringstream theGood;
	vuzNReqGetUpdatedVersion theWorking("product", 3, false, &theGood);
	EXPECT_EQ(thePeer.run(theWorking), 0);
	EXPECT_EQ(theGood.str(), "data");
}

// The payload is read from the files when the request is sent: the description file's path and
// bytes, then the package named by its first word, path and bytes.
TEST(vuzUpdateRequests, UpdatePayloadIsBuiltFromTheFilesAtSendTime)
{
	qvTempDirectory theDirectory;
	const std::string thePackage = theDirectory / "agent.pkg";
	const std::string theDescription = theDirectory / "agent.txt";
	// If the constructor read the file, it would take "stale" as the package name. The empty
	// payload below shows that nothing has been built yet.
	qvTempDirectory::write(theDescription, "stale");
	vuzNReqUpdate theRequest(theDescription);
	EXPECT_EQ(qvtest::payloadOf(theRequest), "");
	// Written after the request was made: the request sends what the files hold when it goes out.
	const std::string theDescriptionText = thePackage + "\r\nversion 8.2\r\n";
	qvTempDirectory::write(theDescription, theDescriptionText);
	// The length is given because the bytes contain a zero; without it the string would end after
	// "PK".
	qvTempDirectory::write(thePackage, std::string("PK\0\x01\xFF", 5));

	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain, {{vuzNReqUpdate::kType, ""}});
	ASSERT_TRUE(thePeer.isReady());
	ASSERT_EQ(thePeer.run(theRequest), 0);
	ASSERT_EQ(thePeer.received().size(), 1u);
	EXPECT_EQ(thePeer.received()[0].itsType, 3);
	// Each file is sent as its path, a 32-bit byte count and its bytes. The package path is cut
	// out of the description at the line end, yet the description itself goes out whole, with that
	// first line and its line ends.
	EXPECT_EQ(thePeer.received()[0].itsPayload, WireBytes()
	                                                .text(theDescription)
	                                                .u32(static_cast<std::uint32_t>(theDescriptionText.size()))
	                                                .raw(theDescriptionText)
	                                                .text(thePackage)
	                                                .u32(5)
	                                                .raw(std::string("PK\0\x01\xFF", 5))
	                                                .str());
}

// A file that cannot be read fails the request before anything is sent, naming that file.
TEST(vuzUpdateRequests, AnUnreadableFileFailsTheUpdate)
{
	qvTempDirectory theDirectory;
	// This path is only written into the description; the file is not created.
	const std::string theMissingPackage = theDirectory / "missing.pkg";
	const std::string theDescription = qvTempDirectory::write(theDirectory / "a.txt", theMissingPackage + "\n");
	// A directory exists but cannot be read as a file, so a mere test for existence would not
	// catch this case.
	const std::string theDirectoryPackage = theDirectory.path();
	const std::string theDirectoryDescription = qvTempDirectory::write(theDirectory / "b.txt", theDirectoryPackage);
	// itsNamed is the file the message has to name: the description when it is missing itself,
	// otherwise the package it points to.
	const struct
	{
		std::string itsDescription;
		std::string itsNamed;
	} theCases[] = {
	    {theDirectory / "none.txt", theDirectory / "none.txt"},
	    {theDescription, theMissingPackage},
	    {theDirectoryDescription, theDirectoryPackage},
	};
	// One peer serves the three cases, so the empty list at the end covers them together. It would
	// hold an entry if a request had gone out before its files were read.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain, {{vuzNReqUpdate::kType, ""}});
	ASSERT_TRUE(thePeer.isReady());
	for (const auto& theCase : theCases)
	{
		vuzNReqUpdate theRequest(theCase.itsDescription);
		std::string theText;
		EXPECT_EQ(thePeer.run(theRequest, &theText), 1540) << theCase.itsDescription;
		EXPECT_EQ(theText, "Error reading from file \"" + theCase.itsNamed + "\".");
	}
	EXPECT_TRUE(thePeer.received().empty());
}

TEST(vuzUpdateRequests, RepositoryInformationAndSupportBundle)
{
	std::string theVersion;
	// The entry already present has to survive: the reader appends the names of the reply to the
	// vector.
	std::vector<std::string> theNames{"kept"};
	vuzNReqGetRepositoryUpdateInfo theRequest(theVersion, theNames);
	EXPECT_EQ(qvtest::payloadOf(theRequest), "");
	ASSERT_EQ(qvtest::feedReply(theRequest, WireBytes().text("8.2.1").u32(2).text("dns-agent").text("dhcp-agent")), 0);
	EXPECT_EQ(theVersion, "8.2.1");
	EXPECT_EQ(theNames, (std::vector<std::string>{"kept", "dns-agent", "dhcp-agent"}));
	// The count promises 1000 names but only one follows; the reader throws at the end of the
	// data. This comes last because the names were compared before it.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().text("8.2.1").u32(1000).text("x")), std::out_of_range);

	std::string theText;
	std::string theBundle;
	vuzNReqGetApplianceSupportInfo theSupport(12, theText, theBundle);
	// The bundle is binary and starts with a zero byte, so its length comes from the count in
	// front of it. The expected string needs its explicit 3 for the same reason.
	ASSERT_EQ(qvtest::feedReply(theSupport, WireBytes().text("bundle.tgz").u32(3).raw(std::string("\0\1\2", 3))), 0);
	EXPECT_EQ(theText, "bundle.tgz");
	EXPECT_EQ(theBundle, std::string("\0\1\2", 3));
}
