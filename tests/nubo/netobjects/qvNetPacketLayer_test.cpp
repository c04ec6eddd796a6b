#include <gtest/gtest.h>

#include <zlib.h>

#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/qvMemEndpoint.h"
#include "netobjects/qvNetPacketLayer.h"
#include "support/qvWireEndpoint.h"

namespace
{
using qvtest::WireEndpoint;

std::string frame(char inMarker, const std::string& inPayload, char inTrailer = '>')
{
	std::string theFrame(1, inMarker);
	const un32 theLength = static_cast<un32>(inPayload.size());
	theFrame += static_cast<char>(theLength >> 24);
	theFrame += static_cast<char>(theLength >> 16);
	theFrame += static_cast<char>(theLength >> 8);
	theFrame += static_cast<char>(theLength);
	return theFrame + inPayload + inTrailer;
}

std::string zlibCompress(const std::string& inData)
{
	uLongf theLength = compressBound(static_cast<uLong>(inData.size()));
	std::string theOut(theLength, '\0');
	compress2(reinterpret_cast<Bytef*>(theOut.data()), &theLength, reinterpret_cast<const Bytef*>(inData.data()),
	          static_cast<uLong>(inData.size()), 6);
	theOut.resize(theLength);
	return theOut;
}

std::string zlibInflate(const std::string& inData, size_t inSize)
{
	std::string theOut(inSize, '\0');
	uLongf theLength = static_cast<uLongf>(inSize);
	if (uncompress(reinterpret_cast<Bytef*>(theOut.data()), &theLength, reinterpret_cast<const Bytef*>(inData.data()),
	               static_cast<uLong>(inData.size())) != Z_OK)
		return "inflate failed";
	theOut.resize(theLength);
	return theOut;
}

std::string randomBytes(size_t inCount)
{
	std::mt19937 theGenerator(42);
	std::string theBytes(inCount, '\0');
	for (char& theByte : theBytes)
		theByte = static_cast<char>(theGenerator() & 0xFF);
	return theBytes;
}

unsigned send(qvNetPacketLayer& ioLayer, const std::string& inPayload)
{
	qvNetPacket thePacket(static_cast<unsigned>(inPayload.size()));
	if (!inPayload.empty())
		std::memcpy(thePacket.data(), inPayload.data(), inPayload.size());
	return ioLayer.sendPacket(thePacket, static_cast<unsigned>(inPayload.size()));
}
}

TEST(qvNetPacket, RoomAndGrowth)
{
	qvNetPacket thePacket(10);
	EXPECT_EQ(thePacket.size(), 10u);
	EXPECT_EQ(thePacket.data(), thePacket.frame() + 5);
	thePacket.data()[0] = 'k';
	thePacket.grow(4);
	EXPECT_EQ(thePacket.size(), 10u);
	thePacket.grow(5000);
	EXPECT_EQ(thePacket.size(), 5000u);
	EXPECT_EQ(thePacket.data()[0], 'k');
	EXPECT_EQ(thePacket.data()[4999], 0);
	EXPECT_EQ(qvNetPacket(0).size(), 0u);
	thePacket.release(16);
	EXPECT_EQ(thePacket.size(), 16u);
	EXPECT_EQ(thePacket.data()[0], 0);
}

TEST(qvNetPacketLayer, FramesOnTheWire)
{
	struct Case
	{
		const char* itsName;
		std::string itsPayload;
		bool itsCompress;
		char itsMarker;
	};
	const Case kCases[] = {
	    {"empty", "", true, '<'},
	    {"999 repeated bytes", std::string(999, 'a'), true, '<'},
	    {"1000 repeated bytes", std::string(1000, 'a'), true, '('},
	    {"1000 repeated bytes, compression off", std::string(1000, 'a'), false, '<'},
	    {"1000 random bytes", randomBytes(1000), true, '<'},
	    {"large repeated text", std::string(200000, 'z'), true, '('},
	};
	for (const Case& theCase : kCases)
	{
		WireEndpoint* const theEndpoint = new WireEndpoint;
		qvNetPacketLayer theLayer(theEndpoint, theCase.itsCompress);
		ASSERT_EQ(send(theLayer, theCase.itsPayload), 0u) << theCase.itsName;
		// One frame, handed over whole: one write per frame.
		EXPECT_EQ(theEndpoint->itsWrites, 1) << theCase.itsName;
		const std::string& theWire = theEndpoint->itsWire;
		ASSERT_GE(theWire.size(), 6u);
		EXPECT_EQ(theWire[0], theCase.itsMarker) << theCase.itsName;
		EXPECT_EQ(theWire.back(), '>');
		const un32 theLength = (static_cast<un8>(theWire[1]) << 24) | (static_cast<un8>(theWire[2]) << 16) |
		                       (static_cast<un8>(theWire[3]) << 8) | static_cast<un8>(theWire[4]);
		EXPECT_EQ(theWire.size(), theLength + 6u);
		const std::string theBody = theWire.substr(5, theLength);
		if (theCase.itsMarker == '(')
		{
			EXPECT_LT(theLength, theCase.itsPayload.size());
			EXPECT_EQ(theBody, zlibCompress(theCase.itsPayload)) << theCase.itsName;
			EXPECT_EQ(zlibInflate(theBody, theCase.itsPayload.size()), theCase.itsPayload);
			EXPECT_EQ(theLayer.getBytesSavedSending(), theCase.itsPayload.size() - theLength);
		}
		else
		{
			EXPECT_EQ(theBody, theCase.itsPayload) << theCase.itsName;
			EXPECT_EQ(theLayer.getBytesSavedSending(), 0u);
		}
		EXPECT_EQ(theEndpoint->getTimeout(), kNoTimeout);
	}
	EXPECT_EQ(frame('<', ""), std::string("<\0\0\0\0>", 6));
}

TEST(qvNetPacketLayer, ReceivesWhatWasSentFromMemory)
{
	WireEndpoint* const theSender = new WireEndpoint;
	qvNetPacketLayer theSending(theSender, true);
	const std::vector<std::string> thePayloads{"", "small", std::string(5000, 'r'), randomBytes(3000),
	                                           std::string(300000, 'q')};
	for (const std::string& thePayload : thePayloads)
		ASSERT_EQ(send(theSending, thePayload), 0u);

	qvMemEndpoint* const theReader =
	    new qvMemEndpoint(theSender->itsWire.data(), static_cast<un32>(theSender->itsWire.size()));
	qvNetPacketLayer theReceiving(theReader, true);
	qvNetPacket thePacket(0);
	for (const std::string& thePayload : thePayloads)
	{
		unsigned theLength = 99;
		ASSERT_EQ(theReceiving.recvPacket(thePacket, theLength, kNoTimeout), 0u);
		ASSERT_EQ(theLength, thePayload.size());
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(thePacket.data()), theLength), thePayload);
	}
	EXPECT_GT(theReceiving.getBytesGainedReceiving(), 0u);
	// At the end of the block there is no data, and the layer is not broken.
	unsigned theLength = 99;
	EXPECT_EQ(theReceiving.recvPacket(thePacket, theLength, kNoTimeout), qvNetStatus::kTimeout);
	EXPECT_EQ(theLength, 0u);
	EXPECT_NE(theReceiving.getRecvState(), qvNetPacketLayer::recv_broken);
}

// Received where the layer holds it: the same payloads as a copy would give, also when they come
// byte by byte, and each stays whole while the layer sends until the next receive call.
TEST(qvNetPacketLayer, ReceivesInPlaceWhatACopyWouldGive)
{
	WireEndpoint* const theSender = new WireEndpoint;
	qvNetPacketLayer theSending(theSender, true);
	const std::vector<std::string> thePayloads{"", "small", std::string(5000, 'r'), randomBytes(3000),
	                                           std::string(300000, 'q'), "last"};
	for (const std::string& thePayload : thePayloads)
		ASSERT_EQ(send(theSending, thePayload), 0u);

	for (const bool theBytewise : {false, true})
	{
		WireEndpoint* const theEndpoint = new WireEndpoint;
		if (theBytewise)
			theEndpoint->feedBytewise(theSender->itsWire);
		else
			theEndpoint->itsScript.push_back(theSender->itsWire);
		qvNetPacketLayer theLayer(theEndpoint, true);
		size_t theNext = 0;
		for (int i = 0; i < 2000000 && theNext < thePayloads.size(); ++i)
		{
			const un8* thePayload = reinterpret_cast<const un8*>(&theNext);
			unsigned theLength = 99;
			const unsigned theStatus = theLayer.recvPacketInPlace(thePayload, theLength, 0);
			if (theStatus == qvNetStatus::kTimeout)
			{
				EXPECT_EQ(thePayload, nullptr);
				EXPECT_EQ(theLength, 0u);
				continue;
			}
			ASSERT_EQ(theStatus, 0u);
			ASSERT_NE(thePayload, nullptr);
			ASSERT_EQ(theLength, thePayloads[theNext].size()) << theNext;
			const std::string theReceived(reinterpret_cast<const char*>(thePayload), theLength);
			EXPECT_EQ(theReceived, thePayloads[theNext]) << theNext;
			// An answer built and sent meanwhile leaves the received payload as it was.
			ASSERT_EQ(send(theLayer, std::string(40000, 'a')), 0u);
			EXPECT_EQ(std::string(reinterpret_cast<const char*>(thePayload), theLength), theReceived) << theNext;
			++theNext;
		}
		EXPECT_EQ(theNext, thePayloads.size()) << theBytewise;
		EXPECT_NE(theLayer.getRecvState(), qvNetPacketLayer::recv_broken);
	}
}

TEST(qvNetPacketLayer, ResumesAfterTimeOutsWithoutLosingAByte)
{
	WireEndpoint* const theEndpoint = new WireEndpoint;
	qvNetPacketLayer theLayer(theEndpoint, false);
	const std::string thePlain = "one frame, byte by byte";
	const std::string theLarge(2500, 'c');
	const std::string theWire = frame('<', thePlain) + frame('(', zlibCompress(theLarge)) + frame('<', "");
	theEndpoint->feedBytewise(theWire);

	std::vector<std::string> theReceived;
	qvNetPacket thePacket(0);
	int theTimeouts = 0;
	for (int i = 0; i < 20000 && theReceived.size() < 3; ++i)
	{
		unsigned theLength = 1;
		const unsigned theStatus = theLayer.recvPacket(thePacket, theLength, 0);
		if (theStatus == qvNetStatus::kTimeout)
		{
			EXPECT_EQ(theLength, 0u);
			++theTimeouts;
			continue;
		}
		ASSERT_EQ(theStatus, 0u);
		theReceived.emplace_back(reinterpret_cast<const char*>(thePacket.data()), theLength);
	}
	ASSERT_EQ(theReceived.size(), 3u);
	EXPECT_EQ(theReceived[0], thePlain);
	EXPECT_EQ(theReceived[1], theLarge);
	EXPECT_EQ(theReceived[2], "");
	// Every byte but the last of each frame was followed by a call that timed out.
	EXPECT_GE(theTimeouts, static_cast<int>(theWire.size()) - 3);
	// A time-out of 0 only looks: every read was asked not to wait.
	for (const un32 theTimeout : theEndpoint->itsTimeouts)
		EXPECT_EQ(theTimeout, 0u);
}

TEST(qvNetPacketLayer, TimeOutAfterThreeHeadBytes)
{
	WireEndpoint* const theEndpoint = new WireEndpoint;
	qvNetPacketLayer theLayer(theEndpoint, false);
	const std::string theFrame = frame('<', "payload");
	theEndpoint->itsScript = {theFrame.substr(0, 3), ""};
	qvNetPacket thePacket(0);
	unsigned theLength = 5;
	EXPECT_EQ(theLayer.recvPacket(thePacket, theLength, 50), qvNetStatus::kTimeout);
	EXPECT_EQ(theLength, 0u);
	EXPECT_EQ(theLayer.getRecvState(), qvNetPacketLayer::recv_header);
	theEndpoint->itsScript = {theFrame.substr(3)};
	ASSERT_EQ(theLayer.recvPacket(thePacket, theLength, 50), 0u);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(thePacket.data()), theLength), "payload");
}

TEST(qvNetPacketLayer, BrokenFramesBreakTheLayer)
{
	struct Case
	{
		const char* itsName;
		std::string itsBytes;
	};
	const Case kCases[] = {
	    {"bad marker", frame('[', "abc")},
	    {"bad trailer", frame('<', "abc", ']')},
	    {"announced length over the limit", std::string("<\x00\x20\x00\x01", 5)},
	    {"compressed frame that inflates over the limit", frame('(', zlibCompress(std::string(1100000, '\0')))},
	};
	for (const Case& theCase : kCases)
	{
		WireEndpoint* const theEndpoint = new WireEndpoint;
		qvNetPacketLayer theLayer(theEndpoint, true);
		theLayer.setPayloadLimit(1024 * 1024);
		theEndpoint->itsScript = {theCase.itsBytes, "never read"};
		qvNetPacket thePacket(0);
		unsigned theLength = 0;
		EXPECT_EQ(theLayer.recvPacket(thePacket, theLength, 1000), qvNetStatus::kSocketError) << theCase.itsName;
		EXPECT_EQ(theLayer.getRecvState(), qvNetPacketLayer::recv_broken);
		const int theReads = theEndpoint->itsReads;
		EXPECT_EQ(theLayer.recvPacket(thePacket, theLength, 1000), qvNetStatus::kSocketError);
		EXPECT_EQ(theEndpoint->itsReads, theReads) << theCase.itsName;
		EXPECT_LT(thePacket.size(), 1024u * 1024u);
	}

	// A compressed body that is no zlib stream throws, and the layer is broken after it.
	WireEndpoint* const theEndpoint = new WireEndpoint;
	qvNetPacketLayer theLayer(theEndpoint, true);
	theEndpoint->itsScript = {frame('(', "this is not zlib data")};
	qvNetPacket thePacket(0);
	unsigned theLength = 0;
	EXPECT_THROW(theLayer.recvPacket(thePacket, theLength, 1000), std::exception);
	EXPECT_EQ(theLayer.recvPacket(thePacket, theLength, 1000), qvNetStatus::kSocketError);

	// A truncated zlib stream is refused the same way.
	WireEndpoint* const theTruncated = new WireEndpoint;
	qvNetPacketLayer theCut(theTruncated, true);
	const std::string theStream = zlibCompress(std::string(5000, 'k'));
	theTruncated->itsScript = {frame('(', theStream.substr(0, theStream.size() - 4))};
	EXPECT_THROW(theCut.recvPacket(thePacket, theLength, 1000), std::exception);
}

TEST(qvNetPacketLayer, EndpointStatusesAndNoEndpoint)
{
	qvNetPacketLayer theNone(nullptr, false);
	qvNetPacket thePacket(8);
	unsigned theLength = 0;
	EXPECT_EQ(theNone.sendPacket(thePacket, 0), qvNetStatus::kSocketError);
	EXPECT_EQ(theNone.recvPacket(thePacket, theLength, 0), qvNetStatus::kSocketError);

	// A closed memory endpoint refuses the write; the status comes back.
	qvMemEndpoint* const theClosed = new qvMemEndpoint(nullptr, 0);
	qvNetPacketLayer theLayer(theClosed, false);
	theLayer.close();
	EXPECT_FALSE(theClosed->isOpen());
	EXPECT_EQ(send(theLayer, "x"), qvNetStatus::kNotOpen);
	EXPECT_EQ(theLayer.getNetEndpoint(), theClosed);
}

TEST(qvNetPacketLayer, FlatHeaderWithTypeEscape)
{
	struct Case
	{
		un16 itsType;
		std::string itsBytes;
	};
	const Case kCases[] = {
	    {254, std::string("\x12\x34\xFE\x0B\x02\x05", 6)},
	    {255, std::string("\x12\x34\xFF\x0B\x02\x05\x00\xFF\x00\x00", 10)},
	    {300, std::string("\x12\x34\xFF\x0B\x02\x05\x01\x2C\x00\x00", 10)},
	    {0, std::string("\x12\x34\x00\x0B\x02\x05", 6)},
	};
	for (const Case& theCase : kCases)
	{
		tagqvNetObjectHandlerHeader theHeader;
		theHeader.refId = 0x1234;
		theHeader.type = theCase.itsType;
		theHeader.flags = tagqvNetObjectHandlerHeader::flag_fromRequester | tagqvNetObjectHandlerHeader::flag_firstPacket |
		                  tagqvNetObjectHandlerHeader::flag_lastPacket;
		theHeader.error = 0x0205;
		theHeader.reserved = 0x7777; // never written
		un8 theBuffer[12];
		std::memset(theBuffer, 0xAA, sizeof(theBuffer));
		const unsigned theSize = qvNetPacketLayer::writeFlatHeader(theHeader, theBuffer);
		ASSERT_EQ(theSize, theCase.itsBytes.size()) << theCase.itsType;
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(theBuffer), theSize), theCase.itsBytes) << theCase.itsType;
		EXPECT_EQ(theBuffer[theSize], 0xAA);
	}
	EXPECT_EQ(tagqvNetObjectHandlerHeader::flag_cancel, 0x04);
}

TEST(qvNetPacketLayer, OneLayerCompressesEveryPayloadAsAFreshStreamWould)
{
	// One layer sends them all: what a payload gives must not depend on the ones before it, also
	// after a payload whose compression was given up half-way.
	const std::vector<std::string> thePayloads{
	    std::string(40000, 'a'), randomBytes(30000), std::string(1000, 'b'), randomBytes(1200) + std::string(5000, 'c'),
	    std::string(999, 'd'),   randomBytes(1000),  std::string(200000, 'e') + randomBytes(100)};
	WireEndpoint* const theEndpoint = new WireEndpoint;
	qvNetPacketLayer theLayer(theEndpoint, true);
	std::string theExpected;
	for (const std::string& thePayload : thePayloads)
	{
		ASSERT_EQ(send(theLayer, thePayload), 0u);
		const std::string theCompressed = zlibCompress(thePayload);
		theExpected += thePayload.size() >= 1000 && theCompressed.size() < thePayload.size()
		                   ? frame('(', theCompressed)
		                   : frame('<', thePayload);
	}
	EXPECT_EQ(theEndpoint->itsWire, theExpected);

	qvMemEndpoint* const theReader =
	    new qvMemEndpoint(theEndpoint->itsWire.data(), static_cast<un32>(theEndpoint->itsWire.size()));
	qvNetPacketLayer theReceiving(theReader, true);
	qvNetPacket thePacket(0);
	for (const std::string& thePayload : thePayloads)
	{
		unsigned theLength = 0;
		ASSERT_EQ(theReceiving.recvPacket(thePacket, theLength, kNoTimeout), 0u);
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(thePacket.data()), theLength), thePayload);
	}
}

// One frame far beyond the kept room grows the layer's buffers (the body buffer, the inflate room,
// the deflate room of a send); the next receive gives that back, and a refused frame gives it back
// at once. What the layer then receives and sends is still right. The scripted endpoint ends every
// read, so no receive waits.
TEST(qvNetPacketLayer, GivesBackTheRoomOfALargeFrame)
{
	constexpr size_t kLarge = 3 * qvNetPacketLayer::kKeptRoom;
	const std::string theLargeText(kLarge, 'z');
	const std::string theSmall = "after the large frame";
	struct Case
	{
		const char* itsName;
		std::string itsFrame;
		bool itsRefused;
	};
	const Case kCases[] = {
	    {"plain frame", frame('<', theLargeText), false},
	    {"compressed frame", frame('(', zlibCompress(theLargeText)), false},
	    {"compressed frame refused past the limit", frame('(', zlibCompress(theLargeText + theLargeText)), true},
	};
	for (const Case& theCase : kCases)
	{
		WireEndpoint* const theEndpoint = new WireEndpoint;
		qvNetPacketLayer theLayer(theEndpoint, true);
		theLayer.setPayloadLimit(static_cast<un32>(kLarge + 1024));
		theEndpoint->itsScript = {theCase.itsFrame, frame('(', zlibCompress(theSmall + std::string(3000, 's')))};
		const un8* thePayload = nullptr;
		unsigned theLength = 0;
		if (theCase.itsRefused)
		{
			EXPECT_EQ(theLayer.recvPacketInPlace(thePayload, theLength, kNoTimeout), qvNetStatus::kSocketError);
			EXPECT_LE(theLayer.getHeldRoom(), qvNetPacketLayer::kKeptRoom) << theCase.itsName;
			continue;
		}
		ASSERT_EQ(theLayer.recvPacketInPlace(thePayload, theLength, kNoTimeout), qvNetStatus::kOK) << theCase.itsName;
		ASSERT_EQ(theLength, kLarge);
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(thePayload), 64), theLargeText.substr(0, 64));
		EXPECT_EQ(thePayload[kLarge - 1], 'z');
		EXPECT_GE(theLayer.getHeldRoom(), kLarge) << theCase.itsName;
		ASSERT_EQ(theLayer.recvPacketInPlace(thePayload, theLength, kNoTimeout), qvNetStatus::kOK) << theCase.itsName;
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(thePayload), theLength),
		          theSmall + std::string(3000, 's'));
		EXPECT_LE(theLayer.getHeldRoom(), qvNetPacketLayer::kKeptRoom) << theCase.itsName;
		// A receive with nothing to read keeps the room down too.
		EXPECT_EQ(theLayer.recvPacketInPlace(thePayload, theLength, 0), qvNetStatus::kTimeout);
		EXPECT_LE(theLayer.getHeldRoom(), qvNetPacketLayer::kKeptRoom) << theCase.itsName;
	}

	// A large compressed send leaves no deflate room beyond the kept one, and the frame is whole.
	WireEndpoint* const theEndpoint = new WireEndpoint;
	qvNetPacketLayer theLayer(theEndpoint, true);
	const std::string theSent = randomBytes(1000) + theLargeText;
	ASSERT_EQ(send(theLayer, theSent), qvNetStatus::kOK);
	EXPECT_LE(theLayer.getHeldRoom(), qvNetPacketLayer::kKeptRoom);
	ASSERT_EQ(theEndpoint->itsWire[0], '(');
	EXPECT_EQ(zlibInflate(theEndpoint->itsWire.substr(5, theEndpoint->itsWire.size() - 6), theSent.size()), theSent);
}

// The frames of a long object compressed ahead of the send leave with the bytes, in the order and
// with the counters of the plain path: for payloads of several sizes (below the compression limit,
// random ones that stay as they are, compressible ones), more of them than the look-ahead holds,
// and frames sent without it in between (as an error frame after a body cut short). The caller's
// packet is overwritten after every send, as the handler's one packet is. What waits never exceeds
// the look-ahead, what is written is always the start of the plain wire, and flushAhead or close
// writes the rest.
TEST(qvNetPacketLayer, FramesCompressedAheadAreThoseOfThePlainPath)
{
	struct Send
	{
		std::string itsPayload;
		bool itsAhead;
	};
	auto theLong = [](size_t inPayloadSize, size_t inCount) {
		std::vector<Send> theSends;
		for (size_t i = 0; i < inCount; ++i)
		{
			std::string thePayload = randomBytes(inPayloadSize);
			// Every other payload compresses, partly.
			if (i % 2 == 1)
				thePayload.replace(0, inPayloadSize / 2, std::string(inPayloadSize / 2, static_cast<char>('a' + i % 26)));
			theSends.push_back({thePayload, true});
		}
		return theSends;
	};
	std::vector<Send> theCut = theLong(30006, 9);
	theCut.push_back({"error frame after a body cut short", false});
	std::vector<Send> theMixed = theLong(1000, 3);
	theMixed.push_back({std::string(999, 'x'), true});
	theMixed.push_back({std::string(5000, 'y'), true});
	theMixed.push_back({randomBytes(1000), true});
	theMixed.push_back({std::string(40000, 'z'), false});
	theMixed.push_back({std::string(200000, 'w') + randomBytes(100), true});
	struct Case
	{
		const char* itsName;
		bool itsCompress;
		std::vector<Send> itsSends;
		bool itsClose;
	};
	const Case kCases[] = {
	    {"packets of the default size", true, theLong(30006, 3 * qvNetPacketLayer::kAheadFrames + 1), false},
	    {"packets of 1,000 bytes", true, theLong(1000, 2 * qvNetPacketLayer::kAheadFrames), false},
	    {"packets of 4,096 bytes, closed at the end", true, theLong(4096, qvNetPacketLayer::kAheadFrames + 2), true},
	    {"a body cut short, then the error frame", true, theCut, false},
	    {"sizes below and above the limit, one sent plainly", true, theMixed, false},
	    {"a connection that does not compress", false, theLong(30006, qvNetPacketLayer::kAheadFrames + 1), false},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		WireEndpoint* const thePlainEndpoint = new WireEndpoint;
		qvNetPacketLayer thePlain(thePlainEndpoint, theCase.itsCompress);
		WireEndpoint* const theAheadEndpoint = new WireEndpoint;
		qvNetPacketLayer theAhead(theAheadEndpoint, theCase.itsCompress);
		qvNetPacket thePacket(0);
		for (const Send& theSend : theCase.itsSends)
		{
			ASSERT_EQ(send(thePlain, theSend.itsPayload), 0u);
			const unsigned theLength = static_cast<unsigned>(theSend.itsPayload.size());
			thePacket.grow(theLength);
			std::memcpy(thePacket.data(), theSend.itsPayload.data(), theLength);
			ASSERT_EQ(theAhead.sendPacket(thePacket, theLength, theSend.itsAhead), 0u);
			std::memset(thePacket.frame(), 0x5A, thePacket.size() + qvNetPacket::kFrameOverhead);
			EXPECT_LE(theAhead.getFramesAhead(), qvNetPacketLayer::kAheadFrames);
			if (!theSend.itsAhead || !theCase.itsCompress)
			{
				EXPECT_EQ(theAhead.getFramesAhead(), 0u);
			}
			ASSERT_LE(theAheadEndpoint->itsWire.size(), thePlainEndpoint->itsWire.size());
			ASSERT_TRUE(thePlainEndpoint->itsWire.compare(0, theAheadEndpoint->itsWire.size(),
			                                              theAheadEndpoint->itsWire) == 0);
		}
		if (theCase.itsClose)
			theAhead.close();
		else
			EXPECT_EQ(theAhead.flushAhead(), 0u);
		EXPECT_EQ(theAhead.getFramesAhead(), 0u);
		EXPECT_TRUE(theAheadEndpoint->itsWire == thePlainEndpoint->itsWire);
		EXPECT_EQ(theAhead.getBytesSavedSending(), thePlain.getBytesSavedSending());
		// Each frame went in one write, as on the plain path.
		EXPECT_EQ(theAheadEndpoint->itsWrites, thePlainEndpoint->itsWrites);
	}
}

// A frame of the look-ahead that cannot be written fails the send that wrote it and every one
// after it (plain or ahead, and flushAhead): the frames behind it are dropped, so the peer never
// gets a stream with a hole.
TEST(qvNetPacketLayer, AFrameAheadThatFailsDropsTheOnesBehindIt)
{
	WireEndpoint* const theEndpoint = new WireEndpoint;
	theEndpoint->itsWritesBeforeBreak = 2;
	qvNetPacketLayer theLayer(theEndpoint, true);
	qvNetPacket thePacket(30000);
	unsigned theStatus = 0;
	int theSends = 0;
	for (; theSends < 100 && theStatus == 0; ++theSends)
	{
		std::memset(thePacket.data(), 'a' + theSends, 30000);
		theStatus = theLayer.sendPacket(thePacket, 30000, true);
	}
	EXPECT_EQ(theStatus, qvNetStatus::kBroken);
	EXPECT_LE(theSends, static_cast<int>(qvNetPacketLayer::kAheadFrames + 3));
	EXPECT_EQ(theLayer.flushAhead(), qvNetStatus::kBroken);
	EXPECT_EQ(theLayer.getFramesAhead(), 0u);
	EXPECT_EQ(theLayer.sendPacket(thePacket, 30000, true), qvNetStatus::kBroken);
	EXPECT_EQ(theLayer.sendPacket(thePacket, 10, false), qvNetStatus::kBroken);
	EXPECT_EQ(theLayer.getFramesAhead(), 0u);
	// Only the two frames that went are on the wire, whole.
	const std::string theCompressed = zlibCompress(std::string(30000, 'a'));
	EXPECT_EQ(theEndpoint->itsWrites, 2);
	EXPECT_EQ(theEndpoint->itsWire, frame('(', theCompressed) + frame('(', zlibCompress(std::string(30000, 'b'))));
}
