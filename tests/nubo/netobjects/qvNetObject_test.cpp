/*
 * Checks how net objects take in packets, decode them, hand out chunks and move between states,
 * without a connection. Two helpers play the handler's part: one pushes packets in with a flag for
 * the last, the other pulls chunks out until the object reports the last. Small subclasses supply
 * payloads and record what was decoded, so tests can compare bytes, counters and states. Later
 * tests build on this for done events and callbacks, the server id prefix, and the code and length
 * fields of simple requests and responses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netobjects/qvNetObject.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetRequest.h"
#include "netobjects/qvNetResponse.h"
#include "netobjects/qvServerNetRequest.h"
#include "netobjects/qvSimpleNetRequest.h"
#include "netobjects/qvSimpleNetResponse.h"
#include "qvNetTestObjects.h"
#include "support/qvAssertionCapture.h"
#include "support/qvTestThread.h"

using namespace qvnettest;

namespace
{
// Feeds packets to an object the way the handler does.
un16 feed(qvNetObject& ioObject, const std::string& inData, bool inLast)
{
	// The packet counters are kept by the caller, not by the copy calls, so each helper raises its
	// counter before it calls the object.
	++ioObject.itsPacketsReceived;
	return ioObject.copyFromNet(reinterpret_cast<const un8*>(inData.data()), static_cast<un32>(inData.size()), inLast);
}

// Takes all chunks out of an object the way the handler does; each entry is (bytes, last).
std::vector<std::pair<std::string, bool>> drain(qvNetObject& ioObject, un32 inRoom, int inMaxChunks = 10)
{
	std::vector<std::pair<std::string, bool>> theChunks;
	// The buffer is 16 bytes larger than the room the object is told about, so a chunk slightly
	// over the room still lands in owned memory and shows up as a wrong size.
	std::vector<un8> theBuffer(inRoom + 16);
	// The limit ends the loop for an object that never reports its last chunk; the result then
	// holds inMaxChunks entries, none marked last.
	for (int i = 0; i < inMaxChunks; ++i)
	{
		un16 theError = 0;
		bool theLast = false;
		++ioObject.itsPacketsSent;
		const un32 theCount = ioObject.copyToNet(theBuffer.data(), inRoom, theError, theLast);
		theChunks.emplace_back(std::string(reinterpret_cast<char*>(theBuffer.data()), theCount), theLast);
		if (theLast)
			break;
	}
	return theChunks;
}

class PlainObject : public qvNetObject
{
public:
	un16 getType() const override { return 42; }
	bool isRequest() const override { return true; }
};

// Lives outside the object because the count is read after the request is gone. A test that uses
// it must clear it first.
std::vector<int> gDeleted;
class CallbackRequest : public TestRequest
{
public:
	CallbackRequest() : TestRequest(kEcho, "") {}
	~CallbackRequest() override { gDeleted.push_back(1); }
};

void deleteIt(qvNetObject* inObject)
{
	delete inObject;
}
}

TEST(qvNetObject, SinglePacketDecodesStraightFromThePacket)
{
	TestRequest theRequest(kEcho, "");
	EXPECT_EQ(feed(theRequest, "hello", true), 0);
	EXPECT_EQ(theRequest.itsReply, "hello");
	EXPECT_EQ(theRequest.itsDecodes, 1);
	// Zero collected bytes at decode time shows that a lone packet is read in place, without going
	// through the collecting buffer.
	EXPECT_EQ(theRequest.itsCollectedAtDecode, 0u);
	EXPECT_EQ(theRequest.getNextState(), qvNetObject::state_done);
}

TEST(qvNetObject, ThreePacketsDecodeOnceFromTheJoinedData)
{
	TestRequest theRequest(kEcho, "");
	EXPECT_EQ(feed(theRequest, "one-", false), 0);
	// An empty packet in the middle is valid: it adds no bytes and, not being the last, starts no
	// decode, so the 4 bytes of "one-" stay collected.
	EXPECT_EQ(feed(theRequest, "", false), 0);
	EXPECT_EQ(theRequest.itsDecodes, 0);
	EXPECT_EQ(theRequest.getCollectedSize(), 4u);
	EXPECT_EQ(feed(theRequest, "three", true), 0);
	EXPECT_EQ(theRequest.itsDecodes, 1);
	EXPECT_EQ(theRequest.itsReply, "one-three");
	// 4 + 0 + 5 bytes were joined when the decode ran; afterwards the collecting buffer is empty
	// again.
	EXPECT_EQ(theRequest.itsCollectedAtDecode, 9u);
	EXPECT_EQ(theRequest.getCollectedSize(), 0u);
}

TEST(qvNetObject, CopyToNetHandsOutChunksUpToTheRoom)
{
	const std::string thePayload = pattern(70000);
	PlainObject theObject;
	theObject.getWriter().putData(thePayload.data(), static_cast<un32>(thePayload.size()));
	theObject.prepareForWrite();
	EXPECT_EQ(theObject.getNextState(), qvNetObject::state_write);
	// 70000 bytes with room for 30000 give chunks of 30000, 30000 and 10000, and only the third is
	// marked last.
	const auto theChunks = drain(theObject, 30000);
	ASSERT_EQ(theChunks.size(), 3u);
	EXPECT_EQ(theChunks[0].first.size(), 30000u);
	EXPECT_EQ(theChunks[1].first.size(), 30000u);
	EXPECT_EQ(theChunks[2].first.size(), 10000u);
	EXPECT_FALSE(theChunks[0].second);
	EXPECT_FALSE(theChunks[1].second);
	EXPECT_TRUE(theChunks[2].second);
	EXPECT_EQ(theChunks[0].first + theChunks[1].first + theChunks[2].first, thePayload);

	// An object without payload still yields one chunk, empty and marked last, so its end is
	// signalled.
	PlainObject theEmpty;
	theEmpty.prepareForWrite();
	const auto theOne = drain(theEmpty, 30000);
	ASSERT_EQ(theOne.size(), 1u);
	EXPECT_TRUE(theOne[0].first.empty());
	EXPECT_TRUE(theOne[0].second);
}

TEST(qvNetObject, StatesErrorsAndCallbacks)
{
	PlainObject theObject;
	EXPECT_EQ(theObject.getCurrentState(), qvNetObject::state_idle);
	EXPECT_EQ(theObject.getTypeAsString(), "NetObject");
	EXPECT_TRUE(theObject.needsAuthenticatedConnection());
	theObject.setCurrentState(qvNetObject::state_done);
	EXPECT_TRUE(theObject.successful());
	theObject.setErrorMessage(770, "Invalid authority for user \"$u\".", 'u', "first");
	EXPECT_FALSE(theObject.successful());
	// A new error replaces the old one with its parameters.
	theObject.setErrorMessage(771, "Type \"$u\".", 'u', "second");
	EXPECT_EQ(theObject.getErrorMessage().buildMessage(), "Type \"second\".");
	theObject.clear();
	EXPECT_EQ(theObject.getErrorCode(), 0);
	EXPECT_EQ(theObject.getCurrentState(), qvNetObject::state_idle);

	EXPECT_EQ(theObject.setOnDone(&deleteIt), nullptr);
	// The setter returns the callback it replaces. This call also removes deleteIt, which must not
	// stay on an object that lives on the stack.
	EXPECT_EQ(theObject.setOnDone(nullptr), &deleteIt);

	qvAssertionCapture theCapture;
	qvNetObject::netObjectKiller(nullptr);
	EXPECT_TRUE(theCapture.saw("inObj"));
}

TEST(qvNetObject, ObjectDestroyedWhileRegisteredIsReported)
{
	// Declared outside the inner block so that it still exists when the destructor of theObject
	// runs with reference id 7.
	qvAssertionCapture theCapture;
	{
		PlainObject theObject;
		theObject.setRefId(7);
	}
	EXPECT_TRUE(theCapture.saw("itsRefId == 0"));
}

TEST(qvNetRequest, DoneEventMadeLateIsRaisedAtOnce)
{
	qvTestInitThreads();
	TestRequest theRequest(kEcho, "");
	// The state is final before anyone asks for the event, so the event has to come already raised
	// or a late waiter would hang.
	theRequest.setCurrentState(qvNetObject::state_done);
	EXPECT_TRUE(theRequest.getDoneEvent()->isRaised());
	EXPECT_TRUE(theRequest.waitFor(0));

	TestRequest theWaiting(kEcho, "");
	const auto theEvent = theWaiting.getDoneEvent();
	EXPECT_FALSE(theEvent->isRaised());
	EXPECT_FALSE(theWaiting.waitFor(10));
	theWaiting.setCurrentState(qvNetObject::state_error);
	EXPECT_TRUE(theEvent->isRaised());
	// Waiting without limit returns here only because the event is already raised.
	EXPECT_TRUE(theWaiting.waitFor(qvNetRequest::kNoLimit));
}

TEST(qvNetRequest, CallbackThatDeletesTheRequest)
{
	gDeleted.clear();
	auto* theRequest = new CallbackRequest;
	// Taken before the state change, because the callback deletes the request inside
	// setCurrentState. After that only theEvent may be used, not theRequest.
	const auto theEvent = theRequest->getDoneEvent();
	theRequest->setOnDone(&deleteIt);
	theRequest->setCurrentState(qvNetObject::state_cancelled);
	EXPECT_EQ(gDeleted.size(), 1u);
	EXPECT_TRUE(theEvent->isRaised());
}

TEST(qvNetRequest, LastChunkMakesTheRequestWaitForItsReply)
{
	TestRequest theRequest(kEcho, "abc");
	theRequest.prepareForWrite();
	const auto theChunks = drain(theRequest, 30000);
	ASSERT_EQ(theChunks.size(), 1u);
	EXPECT_EQ(theChunks[0].first, "abc");
	// Idle rather than done: the request is sent, but its reply is still to come.
	EXPECT_EQ(theRequest.getNextState(), qvNetObject::state_idle);
}

TEST(qvServerNetRequest, ServerIdIsTheFirstFourPayloadBytes)
{
	class ServerRequest : public qvServerNetRequest
	{
	public:
		using qvServerNetRequest::qvServerNetRequest;
		un16 getType() const override { return 1; }
	};
	// Without an id the constructor still writes four bytes, all 0xFF, so the payload always
	// starts at offset 4.
	ServerRequest theNone;
	ASSERT_EQ(theNone.getWriter().count(), 4u);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(theNone.getWriter().getBuffer()), 4), "\xFF\xFF\xFF\xFF");

	ServerRequest theRequest(0x01020304);
	theRequest.getWriter().putString("rest");
	// Set after the payload was added, the id is overwritten in place, high byte first. The total
	// stays 4 + 4 + 1 = 9 bytes, the last being the zero that ends the string.
	theRequest.setServerID(0x0A0B0C0D);
	EXPECT_EQ(theRequest.getServerID(), 0x0A0B0C0Du);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(theRequest.getWriter().getBuffer()), theRequest.getWriter().count()),
	          std::string("\x0A\x0B\x0C\x0Drest\0", 9));
}

TEST(qvSimpleNetObjects, CodesAndLengthAroundThePayload)
{
	class SimpleRequest : public qvSimpleNetRequest
	{
	public:
		un16 getType() const override { return 1; }
		un16 doResponse(qvNetReader& inReader) override
		{
			itsReply = rest(inReader);
			return 0;
		}
		std::string itsReply;
	};
	class SimpleResponse : public qvSimpleNetResponse
	{
	public:
		un16 getType() const override { return 1; }
		un16 doResponse(qvNetReader& inReader) override
		{
			itsRequest = rest(inReader);
			itsWriter.putData("reply", 5);
			return 0;
		}
		std::string itsRequest;
	};

	SimpleRequest theRequest;
	theRequest.setOutCode(0x21);
	theRequest.getWriter().putData("ask", 3);
	theRequest.prepareForWrite();
	const auto theSent = drain(theRequest, 30000);
	ASSERT_EQ(theSent.size(), 1u);
	// The literal is split because "a" is a hex digit and would otherwise be read as part of the
	// \x21 escape. The code takes one byte, which the payload length of 3 leaves out.
	EXPECT_EQ(theSent[0].first, "\x21" "ask");
	EXPECT_EQ(theRequest.getPayloadLength(), 3u);

	SimpleResponse theResponse;
	theResponse.setOutCode(0x42);
	EXPECT_EQ(feed(theResponse, theSent[0].first, true), 0);
	EXPECT_EQ(theResponse.getInCode(), 0x21);
	EXPECT_EQ(theResponse.itsRequest, "ask");
	const auto theReply = drain(theResponse, 30000);
	ASSERT_EQ(theReply.size(), 1u);
	// One code byte, a four-byte length with the high byte first, then 5 payload bytes make 10.
	// The explicit size keeps the string from ending at the first zero.
	EXPECT_EQ(theReply[0].first, std::string("\x42\0\0\0\x05reply", 10));
	EXPECT_EQ(theResponse.getNextState(), qvNetObject::state_done);

	// The object that sent the request also decodes the reply, so its incoming code and announced
	// length come from these bytes.
	EXPECT_EQ(feed(theRequest, theReply[0].first, true), 0);
	EXPECT_EQ(theRequest.getInCode(), 0x42);
	EXPECT_EQ(theRequest.getAnnouncedLength(), 5u);
	EXPECT_EQ(theRequest.itsReply, "reply");
}

TEST(qvNetResponse, ReplyOfExactlyTheRoomGoesInOnePacket)
{
	class Sized : public qvNetResponse
	{
	public:
		un16 getType() const override { return 1; }
		un16 doResponse(qvNetReader&) override
		{
			const std::string theBytes = pattern(30000);
			itsWriter.putData(theBytes.data(), 30000);
			return 0;
		}
	};
	Sized theResponse;
	// An empty last packet is enough to run doResponse and make the reply ready to write.
	EXPECT_EQ(feed(theResponse, "", true), 0);
	EXPECT_EQ(theResponse.getNextState(), qvNetObject::state_write);
	// The reply fills the room exactly, so the full chunk itself must carry the last flag;
	// otherwise an empty second packet would follow.
	const auto theChunks = drain(theResponse, 30000);
	ASSERT_EQ(theChunks.size(), 1u);
	EXPECT_TRUE(theChunks[0].second);
	EXPECT_EQ(theResponse.getNextState(), qvNetObject::state_done);

	// Asking to sleep parks the response for its interval, then it is written.
	theResponse.setCurrentState(qvNetObject::state_sleep);
	EXPECT_EQ(theResponse.getSleepCount(), 1u);
	EXPECT_EQ(theResponse.getNextState(), qvNetObject::state_write);
	EXPECT_GT(theResponse.getTimeUntilNextWakeUp(), 0u);
	// An upper bound instead of an exact value, since time passes between going to sleep and this
	// call.
	EXPECT_LE(theResponse.getTimeUntilNextWakeUp(), 500u);
}
