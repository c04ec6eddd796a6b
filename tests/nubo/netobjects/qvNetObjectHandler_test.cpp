#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "messages/qvException.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetWriter.h"
#include "qvNetTestObjects.h"
#include "support/qvAssertionCapture.h"
#include "support/qvTestThread.h"

using namespace qvnettest;

namespace
{
constexpr un8 kFromRequester = 0x01;
constexpr un8 kFirst = 0x02;
constexpr un8 kCancel = 0x04;
constexpr un8 kLast = 0x08;

class qvNetObjectHandlerTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }

	// Runs the request and gives the failure's code (0 on success) and its text.
	static un16 run(qvNetObjectHandler& inHandler, qvNetRequest& ioRequest, std::string* outText = nullptr)
	{
		try
		{
			inHandler.runAndWait(&ioRequest);
			return 0;
		}
		catch (const qvException& theException)
		{
			if (outText)
				*outText = theException.what();
			return theException.code();
		}
	}

	// Waits up to 5 s for a condition.
	template <class Condition>
	static bool eventually(Condition inCondition)
	{
		for (int i = 0; i < 500; ++i)
		{
			if (inCondition())
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return inCondition();
	}

	static std::string errorPayload(const qvErrorMessage& inMessage)
	{
		std::string theBuffer(1000, '\0');
		qvNetWriter theWriter(theBuffer.data(), 1000);
		theWriter.putErrorMessage(inMessage);
		theBuffer.resize(theWriter.count());
		return theBuffer;
	}
};

// A handler that notes, when its own destructor begins, whether its thread had been joined: by
// then the thread must have left the object, not only have reported that it stopped.
class WatchedHandler : public qvNetObjectHandler
{
public:
	WatchedHandler(qvNetEndpoint* inEndpoint, bool* outJoinedAtDelete)
	    : qvNetObjectHandler(qvThread::getMainThread(), inEndpoint, false, kDefaultMaxDataSize),
	      itsJoinedAtDelete(outJoinedAtDelete)
	{
	}
	~WatchedHandler() override { *itsJoinedAtDelete = itsJoinThreadID.load() != std::thread::id{}; }

private:
	bool* itsJoinedAtDelete;
};
}

TEST_F(qvNetObjectHandlerTest, RequestsAndRepliesAcrossSeveralPackets)
{
	for (const bool theCompress : {false, true})
	{
		HandlerPair thePair(theCompress);
		thePair.start();
		const std::string thePayload = pattern(70000);
		TestRequest theEcho(kEcho, thePayload);
		EXPECT_EQ(run(*thePair.itsClient, theEcho), 0);
		EXPECT_EQ(theEcho.itsReply, thePayload);
		EXPECT_EQ(theEcho.itsDecodes, 1);
		EXPECT_EQ(theEcho.getRefId(), 0);
		EXPECT_EQ(theEcho.getCurrentState(), qvNetObject::state_done);

		TestRequest theThreaded(kThreadedEcho, "abc");
		EXPECT_EQ(run(*thePair.itsClient, theThreaded), 0);
		EXPECT_EQ(theThreaded.itsReply, "cba");

		// The serving side saw three packets, the last one flagged.
		TestRequest theLog(kPacketLog, thePayload);
		EXPECT_EQ(run(*thePair.itsClient, theLog), 0);
		EXPECT_EQ(theLog.itsReply, std::string("30000 30000 10000L \0", 20));

		// A request executed again after completion waits again.
		EXPECT_EQ(run(*thePair.itsClient, theThreaded), 0);
		EXPECT_EQ(theThreaded.itsReply, "cba");
		EXPECT_TRUE(eventually([] { return gResponsesAlive.load() == 0; }));
	}
}

// A request of many frames has them compressed ahead of the send on a compressing connection;
// frames of other requests sent meanwhile go between them. Every request gets its own bytes back,
// and the serving side sees the large one in full frames, in order.
TEST_F(qvNetObjectHandlerTest, ALargeRequestArrivesWholeBesideSmallOnes)
{
	// Lines like a zone's, with a stretch of bytes that does not compress in the middle, so that
	// frames of both kinds follow one another.
	std::string theLarge;
	for (un32 n = 0; theLarge.size() < 600000; ++n)
		theLarge += "host" + std::to_string(n) + "\t3600\tIN\tA\t10." + std::to_string(n % 251) + ".0.1\n";
	theLarge += pattern(100000);
	while (theLarge.size() < 1200007)
		theLarge += "mail" + std::to_string(theLarge.size()) + "\tIN\tMX\t10 mx.example.\n";
	theLarge.resize(1200007);
	std::string theLog;
	for (size_t theLeft = theLarge.size(); theLeft > 0;)
	{
		const size_t theCount = std::min<size_t>(theLeft, 30000);
		theLeft -= theCount;
		theLog += std::to_string(theCount) + (theLeft == 0 ? "L " : " ");
	}
	theLog += '\0';

	for (const bool theCompress : {false, true})
	{
		HandlerPair thePair(theCompress);
		thePair.start();
		TestRequest theEcho(kEcho, theLarge);
		TestRequest theLogged(kPacketLog, theLarge);
		theEcho.execute(thePair.itsClient.get());
		theLogged.execute(thePair.itsClient.get());
		// Small requests while the large ones are being sent.
		for (int i = 0; i < 5; ++i)
		{
			TestRequest theSmall(kThreadedEcho, "abc" + std::to_string(i));
			EXPECT_EQ(run(*thePair.itsClient, theSmall), 0) << theCompress;
			EXPECT_EQ(theSmall.itsReply, std::to_string(i) + "cba") << theCompress;
		}
		ASSERT_TRUE(theEcho.waitFor(20000)) << theCompress;
		ASSERT_TRUE(theLogged.waitFor(20000)) << theCompress;
		EXPECT_TRUE(theEcho.successful()) << theCompress;
		EXPECT_TRUE(theEcho.itsReply == theLarge) << theCompress;
		EXPECT_EQ(theLogged.itsReply, theLog) << theCompress;
		EXPECT_TRUE(eventually([] { return gResponsesAlive.load() == 0; }));
	}
}

TEST_F(qvNetObjectHandlerTest, PacketsOnTheWire)
{
	RawPair thePair;
	ASSERT_TRUE(thePair.itsHandler);
	thePair.itsHandler->start();

	const std::string thePayload = pattern(70000);
	TestRequest theRequest(kEcho, thePayload);
	theRequest.execute(thePair.itsHandler.get());
	std::string theReceived;
	std::vector<un8> theFlags;
	for (int i = 0; i < 3; ++i)
	{
		const RawPacket thePacket = thePair.itsPeer->receiveObject();
		ASSERT_TRUE(thePacket.itsValid);
		EXPECT_EQ(thePacket.itsRefId, 1);
		EXPECT_EQ(thePacket.itsType, kEcho);
		theFlags.push_back(thePacket.itsFlags);
		theReceived += thePacket.itsData;
	}
	EXPECT_EQ(theFlags, (std::vector<un8>{0x03, 0x01, 0x09}));
	EXPECT_EQ(theReceived, thePayload);

	// The reply in two packets from the responder.
	ASSERT_TRUE(thePair.itsPeer->send(1, kEcho, 0, 0, "re"));
	ASSERT_TRUE(thePair.itsPeer->send(1, kEcho, kLast, 0, "ply"));
	EXPECT_TRUE(theRequest.waitFor(5000));
	EXPECT_TRUE(theRequest.successful());
	EXPECT_EQ(theRequest.itsReply, "reply");

	// An exact room fills one packet; one byte more takes two.
	TestRequest theExact(kEcho, pattern(30000));
	theExact.execute(thePair.itsHandler.get());
	RawPacket theOne = thePair.itsPeer->receiveObject();
	EXPECT_EQ(theOne.itsRefId, 2);
	EXPECT_EQ(theOne.itsFlags, 0x0B);
	EXPECT_EQ(theOne.itsData.size(), 30000u);
	TestRequest theMore(kEcho, pattern(30001));
	theMore.execute(thePair.itsHandler.get());
	EXPECT_EQ(thePair.itsPeer->receiveObject().itsFlags, 0x03);
	RawPacket theSecond = thePair.itsPeer->receiveObject();
	EXPECT_EQ(theSecond.itsFlags, 0x09);
	EXPECT_EQ(theSecond.itsData.size(), 1u);

	// A reply for an id that no map holds is dropped.
	ASSERT_TRUE(thePair.itsPeer->send(77, kEcho, kLast, 0, "stray"));
	ASSERT_TRUE(thePair.itsPeer->send(2, kEcho, kLast, 0, "ok"));
	EXPECT_TRUE(theExact.waitFor(5000));
	EXPECT_EQ(theExact.itsReply, "ok");
	theMore.cancel();
	EXPECT_TRUE(theMore.waitFor(5000));
}

TEST_F(qvNetObjectHandlerTest, NopsAreAnsweredOnlyWhenAsked)
{
	RawPair thePair;
	ASSERT_TRUE(thePair.itsHandler);
	thePair.itsHandler->start();
	ASSERT_TRUE(thePair.itsPeer->send(0, 0, kLast, 0, ""));
	EXPECT_TRUE(thePair.itsPeer->quietFor(300));
	ASSERT_TRUE(thePair.itsPeer->send(0, 0, kFromRequester | kLast, 0, ""));
	const RawPacket theAnswer = thePair.itsPeer->receive();
	ASSERT_TRUE(theAnswer.itsValid);
	EXPECT_EQ(theAnswer.itsType, 0);
	EXPECT_EQ(theAnswer.itsRefId, 0);
	EXPECT_EQ(theAnswer.itsFlags, kLast);
}

TEST_F(qvNetObjectHandlerTest, SilentPeerEndsTheConnectionWith773)
{
	RawPair thePair;
	ASSERT_TRUE(thePair.itsHandler);
	thePair.itsHandler->setTimeoutValue(600);
	thePair.itsHandler->start();
	TestRequest theRequest(kEcho, "x");
	std::string theText;
	EXPECT_EQ(run(*thePair.itsHandler, theRequest, &theText), 773);
	EXPECT_EQ(theText, "Unable to complete operation. Netobject handler not running.");
	EXPECT_EQ(theRequest.getCurrentState(), qvNetObject::state_cancelled);
	thePair.itsHandler->join();
	EXPECT_EQ(thePair.itsHandler->getErrorMessage().itsErrorCode, 773);
	EXPECT_FALSE(thePair.itsHandler->isConnectionActive());
	// Half-way through its time-out the handler asked the silent peer to answer.
	bool theAsked = false;
	for (int i = 0; i < 10 && !theAsked; ++i)
	{
		const RawPacket thePacket = thePair.itsPeer->receive(200);
		if (!thePacket.itsValid)
			break;
		theAsked = thePacket.itsType == 0 && thePacket.itsFlags == (kFromRequester | kLast);
	}
	EXPECT_TRUE(theAsked);
	// A closed handler refuses new requests.
	TestRequest theLate(kEcho, "x");
	EXPECT_EQ(run(*thePair.itsHandler, theLate), 773);
	EXPECT_EQ(theLate.getCurrentState(), qvNetObject::state_cancelled);
}

TEST_F(qvNetObjectHandlerTest, IdleConnectionOutlivesATimeOutShorterThanTheKeepAlive)
{
	// Both sides keep the default keep-alive interval of 30 s but time out after 1.5 s: an idle
	// connection must still stay up, through several time-outs. (Each side asks the other half-way
	// through its time-out; the answer may take that long on a loaded machine.)
	HandlerPair thePair;
	thePair.itsClient->setTimeoutValue(1500);
	thePair.itsServer->setTimeoutValue(1500);
	thePair.start();
	std::this_thread::sleep_for(std::chrono::milliseconds(5000));
	EXPECT_TRUE(thePair.itsClient->isConnectionActive());
	EXPECT_TRUE(thePair.itsServer->isConnectionActive());
	TestRequest theEcho(kEcho, "still there");
	EXPECT_EQ(run(*thePair.itsClient, theEcho), 0);
	EXPECT_EQ(theEcho.itsReply, "still there");
}

TEST_F(qvNetObjectHandlerTest, ErrorsOfTheServingSideReachTheCaller)
{
	HandlerPair thePair;
	thePair.start();
	std::string theText;
	TestRequest theFail(kFail, "bad input");
	EXPECT_EQ(run(*thePair.itsClient, theFail, &theText), 1234);
	EXPECT_EQ(theText, "Test failure \"bad input\".");
	EXPECT_EQ(theFail.getCurrentState(), qvNetObject::state_error);

	TestRequest theThrow(kThrow, "thread");
	EXPECT_EQ(run(*thePair.itsClient, theThrow, &theText), 4321);
	EXPECT_EQ(theText, "Thrown on \"thread\".");

	TestRequest theUnknown(kUnknown, "");
	EXPECT_EQ(run(*thePair.itsClient, theUnknown, &theText), 771);
	EXPECT_EQ(theText, "Request of type \"999\" is not supported. The server and the client might be incompatible.");

	TestRequest theSecret(kNeedsLogon, "");
	EXPECT_EQ(run(*thePair.itsClient, theSecret, &theText), 770);
	EXPECT_EQ(theText, "Invalid authority for user \"\".");

	// The connection is still up; after the log-on the same type is served.
	TestRequest theLogon(kLogon, "admin");
	EXPECT_EQ(run(*thePair.itsClient, theLogon), 0);
	EXPECT_EQ(run(*thePair.itsClient, theSecret), 0);
	EXPECT_EQ(theSecret.itsReply, std::string("secret\0", 7));
	EXPECT_EQ(thePair.itsServer->getDescription().substr(0, 16), "admin:127.0.0.1(");

	// Blocked incoming requests refuse what needs authentication.
	thePair.itsServer->setBlockIncomingNetObjects(true);
	EXPECT_EQ(run(*thePair.itsClient, theSecret), 1037);
	TestRequest theEcho(kEcho, "open");
	EXPECT_EQ(run(*thePair.itsClient, theEcho), 0);
	EXPECT_TRUE(eventually([] { return gResponsesAlive.load() == 0; }));
}

// The description goes into log lines: the peer's user name is there with its line breaks escaped,
// and kept as it came everywhere else.
TEST_F(qvNetObjectHandlerTest, ThePeersUserNameCannotBreakTheDescriptionsLine)
{
	HandlerPair thePair;
	thePair.start();
	const std::string theName = "evil\nLogged in from [admin:10.1.1.1(1)].";
	TestRequest theLogon(kLogon, theName);
	ASSERT_EQ(run(*thePair.itsClient, theLogon), 0);
	EXPECT_EQ(thePair.itsServer->getUserName(), theName);
	const std::string theDescription = thePair.itsServer->getDescription();
	EXPECT_EQ(theDescription.find('\n'), std::string::npos) << theDescription;
	EXPECT_EQ(theDescription.rfind("evil\\nLogged in from [admin:10.1.1.1(1)].:127.0.0.1(", 0), 0u) << theDescription;
}

TEST_F(qvNetObjectHandlerTest, ErrorPacketsKeepTheirCode)
{
	// An error header with a message on a request: the header's code wins over the message's 0xFFFF.
	{
		RawPair thePair;
		ASSERT_TRUE(thePair.itsHandler);
		thePair.itsHandler->start();
		TestRequest theRequest(kEcho, "x");
		theRequest.execute(thePair.itsHandler.get());
		ASSERT_TRUE(thePair.itsPeer->receiveObject().itsValid);
		ASSERT_TRUE(thePair.itsPeer->send(1, kEcho, kLast, 1539,
		                                  errorPayload(qvErrorMessage(1539, "Disk \"$d\" full.", 'd', "/var"))));
		EXPECT_TRUE(theRequest.waitFor(5000));
		EXPECT_EQ(theRequest.getCurrentState(), qvNetObject::state_error);
		EXPECT_EQ(theRequest.getErrorCode(), 1539);
		EXPECT_EQ(theRequest.getErrorMessage().buildMessage(), "Disk \"/var\" full.");
	}
	// A connection-level error packet with a message ends the connection with that code.
	{
		RawPair thePair;
		ASSERT_TRUE(thePair.itsHandler);
		thePair.itsHandler->start();
		TestRequest theRequest(kEcho, "x");
		theRequest.execute(thePair.itsHandler.get());
		ASSERT_TRUE(thePair.itsPeer->receiveObject().itsValid);
		ASSERT_TRUE(thePair.itsPeer->send(0, 5, kFromRequester, 1030,
		                                  errorPayload(qvErrorMessage(1030, "Too many connections."))));
		EXPECT_TRUE(theRequest.waitFor(5000));
		EXPECT_EQ(theRequest.getCurrentState(), qvNetObject::state_cancelled);
		EXPECT_EQ(theRequest.getErrorCode(), 1030);
		thePair.itsHandler->join();
		EXPECT_EQ(thePair.itsHandler->getErrorMessage().itsErrorCode, 1030);
		EXPECT_EQ(thePair.itsHandler->getErrorMessage().buildMessage(), "Too many connections.");
	}
}

TEST_F(qvNetObjectHandlerTest, CancelledIdIsKeptUntilThePeerIsDone)
{
	RawPair thePair;
	ASSERT_TRUE(thePair.itsHandler);
	thePair.itsHandler->start();
	thePair.itsHandler->setLastRefId(4);
	TestRequest theRequest(kEcho, "x");
	theRequest.execute(thePair.itsHandler.get());
	ASSERT_EQ(thePair.itsPeer->receiveObject().itsRefId, 5);
	theRequest.cancel();
	EXPECT_TRUE(theRequest.waitFor(5000));
	EXPECT_EQ(theRequest.getCurrentState(), qvNetObject::state_cancelled);
	const RawPacket theCancel = thePair.itsPeer->receiveObject();
	EXPECT_EQ(theCancel.itsRefId, 5);
	EXPECT_EQ(theCancel.itsFlags, kFromRequester | kCancel | kLast);

	// The id is not handed out again while the peer may still answer for it.
	thePair.itsHandler->setLastRefId(4);
	TestRequest theNext(kEcho, "y");
	theNext.execute(thePair.itsHandler.get());
	ASSERT_EQ(thePair.itsPeer->receiveObject().itsRefId, 6);
	// A late reply for the cancelled id does not reach anybody.
	ASSERT_TRUE(thePair.itsPeer->send(5, kEcho, 0, 0, "late"));
	ASSERT_TRUE(thePair.itsPeer->send(6, kEcho, kLast, 0, "mine"));
	EXPECT_TRUE(theNext.waitFor(5000));
	EXPECT_EQ(theNext.itsReply, "mine");
	// The acknowledgement frees it.
	ASSERT_TRUE(thePair.itsPeer->send(5, kEcho, kCancel | kLast, 0, ""));
	EXPECT_TRUE(eventually([&] { return thePair.itsHandler->ownRequestCount() == 0; }));
	thePair.itsHandler->setLastRefId(4);
	TestRequest theReuse(kEcho, "z");
	theReuse.execute(thePair.itsHandler.get());
	EXPECT_EQ(thePair.itsPeer->receiveObject().itsRefId, 5);
	theReuse.cancel();
	EXPECT_TRUE(theReuse.waitFor(5000));
}

TEST_F(qvNetObjectHandlerTest, CancelWhileTheResponseThreadWorks)
{
	HandlerPair thePair;
	thePair.start();
	gBlockersStopped = 0;
	TestRequest theRequest(kBlocker, "");
	theRequest.execute(thePair.itsClient.get());
	ASSERT_TRUE(eventually([] { return gBlockersRunning.load() == 1; }));
	theRequest.cancel();
	EXPECT_TRUE(theRequest.waitFor(5000));
	EXPECT_EQ(theRequest.getCurrentState(), qvNetObject::state_cancelled);
	// The serving side stopped the thread, then deleted the response; no reply came.
	EXPECT_TRUE(eventually([] { return gBlockersStopped.load() == 1 && gResponsesAlive.load() == 0; }));
	EXPECT_TRUE(theRequest.itsReply.empty());
	TestRequest theEcho(kEcho, "after");
	EXPECT_EQ(run(*thePair.itsClient, theEcho), 0);
	EXPECT_TRUE(eventually([&] { return thePair.itsClient->ownRequestCount() == 0; }));
}

TEST_F(qvNetObjectHandlerTest, ConnectionBoundsDataAndThreads)
{
	HandlerPair thePair;
	thePair.itsServer->setMaxCollectedData(50000);
	thePair.itsServer->setMaxResponseThreads(1);
	thePair.start();

	TestRequest theBig(kEcho, pattern(70000));
	std::string theText;
	EXPECT_EQ(run(*thePair.itsClient, theBig, &theText), 259);
	EXPECT_EQ(theText, "Could not perform operation because available memory is exhausted.");
	TestRequest theSmall(kEcho, pattern(40000));
	EXPECT_EQ(run(*thePair.itsClient, theSmall), 0);

	TestRequest theBlocker(kBlocker, "");
	theBlocker.execute(thePair.itsClient.get());
	ASSERT_TRUE(eventually([] { return gBlockersRunning.load() == 1; }));
	TestRequest theSecond(kThreadedEcho, "x");
	EXPECT_EQ(run(*thePair.itsClient, theSecond, &theText), 260);
	EXPECT_EQ(theText, qvNetObjectHandler::kTooManyThreadsText);
	gReleaseBlockers.raise();
	EXPECT_TRUE(theBlocker.waitFor(5000));
	gReleaseBlockers.lower();
	EXPECT_TRUE(theBlocker.successful());
	EXPECT_TRUE(eventually([&] { return thePair.itsServer->runningResponseThreads() == 0; }));
	EXPECT_EQ(run(*thePair.itsClient, theSecond), 0);
	EXPECT_EQ(theSecond.itsReply, "x");
}

TEST_F(qvNetObjectHandlerTest, ReferenceIds)
{
	EndpointPair theEndpoints = connectLoopback();
	ASSERT_TRUE(theEndpoints.itsClient);
	std::vector<std::unique_ptr<TestRequest>> theRequests;
	TestRequest theFirst(kEcho, "");
	{
		// Not started: requests are only registered.
		TestHandler theHandler(qvThread::getMainThread(), theEndpoints.itsClient.release(), false, 30000);
		theFirst.execute(&theHandler);
		EXPECT_EQ(theFirst.getRefId(), 1);
		theHandler.setLastRefId(65533);
		for (int i = 0; i < 65533; ++i)
		{
			theRequests.push_back(std::make_unique<TestRequest>(kEcho, ""));
			theRequests.back()->execute(&theHandler);
		}
		EXPECT_EQ(theRequests[0]->getRefId(), 65534);
		// After 65534 it starts again at 1, skipping what is held.
		EXPECT_EQ(theRequests[1]->getRefId(), 2);
		EXPECT_EQ(theRequests.back()->getRefId(), 65533);
		TestRequest theNone(kEcho, "");
		try
		{
			theNone.execute(&theHandler);
			ADD_FAILURE() << "all ids are taken";
		}
		catch (const qvException& theException)
		{
			EXPECT_EQ(theException.code(), 261);
		}
		EXPECT_EQ(theNone.getCurrentState(), qvNetObject::state_cancelled);
		// A handler that never ran lets go of its requests.
	}
	EXPECT_EQ(theRequests[0]->getRefId(), 0);
	EXPECT_EQ(theRequests[0]->getCurrentState(), qvNetObject::state_cancelled);
}

TEST_F(qvNetObjectHandlerTest, LostConnectionEndsTheWaitingRequests)
{
	HandlerPair thePair;
	thePair.start();
	TestRequest theRequest(kBlocker, "");
	theRequest.execute(thePair.itsClient.get());
	ASSERT_TRUE(eventually([] { return gBlockersRunning.load() == 1; }));
	qvNetObjectHandler::stopHandler(thePair.itsServer.get());
	EXPECT_TRUE(theRequest.waitFor(5000));
	EXPECT_EQ(theRequest.getCurrentState(), qvNetObject::state_cancelled);
	EXPECT_EQ(theRequest.getErrorCode(), 514);
	EXPECT_EQ(theRequest.getErrorMessage().buildMessage(), "Network connection was unexpectedly broken.");
	thePair.itsClient->join();
	EXPECT_EQ(thePair.itsClient->getErrorMessage().itsErrorCode, 514);
	EXPECT_TRUE(eventually([] { return gResponsesAlive.load() == 0; }));
	// Nothing to cancel on an ended request or a closed connection.
	theRequest.cancel();
	EXPECT_THROW(thePair.itsClient->cancelRequest(nullptr), qvException);
	TestRequest theLate(kEcho, "");
	EXPECT_EQ(run(*thePair.itsClient, theLate), 773);
}

TEST_F(qvNetObjectHandlerTest, AbortedWaitCancelsTheRequest)
{
	HandlerPair thePair;
	thePair.start();
	TestRequest theRequest(kBlocker, "");
	un16 theCode = 0;
	std::string theText = "unset";
	qvFunctionThread theCaller([&](qvFunctionThread&) {
		try
		{
			thePair.itsClient->runAndWait(&theRequest);
		}
		catch (const qvException& theException)
		{
			theCode = theException.code();
			theText = theException.what();
		}
	});
	theCaller.start();
	ASSERT_TRUE(eventually([] { return gBlockersRunning.load() == 1; }));
	theCaller.stopAndWait(qvThread::stopReason_requested);
	EXPECT_EQ(theCode, 257);
	EXPECT_EQ(theText, "");
	EXPECT_EQ(theRequest.getCurrentState(), qvNetObject::state_cancelled);
	EXPECT_TRUE(eventually([] { return gResponsesAlive.load() == 0; }));
}

TEST_F(qvNetObjectHandlerTest, ObjectsWithoutHandler)
{
	qvAssertionCapture theCapture;
	TestRequest theRequest(kEcho, "");
	EXPECT_FALSE(theRequest.addToNOHRefreshQueue());
	EXPECT_TRUE(theCapture.saw("false"));
	EXPECT_EQ(theRequest.getConnectionDescription(), "");
	theCapture.reset();
	theRequest.cancel();
	EXPECT_TRUE(theCapture.saw("getNetObjectHandler()"));
}

// The peer hangs up, and the owner deletes the handler as soon as its thread reports stopped (as
// the server's clean-up of ended connections does), while that thread may still be finishing its
// last state change. Many rounds, so that the deletion meets the thread at every point of it; the
// sanitizer builds see any touch of the object after it was freed.
TEST_F(qvNetObjectHandlerTest, HandlerDeletedAsSoonAsItsThreadStops)
{
	// The owner calls stopHandler and then deletes a subclass (whose destructor body runs first and
	// sees whether the thread was joined), or deletes a plain handler alone, as the server does
	// (the handler's own destructor joins before anything of it goes).
	struct Owner
	{
		const char* itsName;
		bool itsStopsFirst;
	};
	const auto theDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	for (const Owner& theOwner : {Owner{"stopHandler, then delete", true}, Owner{"delete alone", false}})
	{
		SCOPED_TRACE(theOwner.itsName);
		int theRounds = 0;
		int theUnjoined = 0;
		for (; theRounds < 300 && std::chrono::steady_clock::now() < theDeadline; ++theRounds)
		{
			EndpointPair theEndpoints = connectLoopback();
			ASSERT_TRUE(theEndpoints.itsServer);
			bool theJoined = false;
			qvNetEndpoint* const theEndpoint = theEndpoints.itsServer.release();
			qvNetObjectHandler* const theHandler =
			    theOwner.itsStopsFirst ? new WatchedHandler(theEndpoint, &theJoined)
			                           : new qvNetObjectHandler(qvThread::getMainThread(), theEndpoint, false,
			                                                    qvNetObjectHandler::kDefaultMaxDataSize);
			theHandler->start();
			theEndpoints.itsClient.reset();
			const auto theWaitEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
			while (theHandler->getState() != qvThread::stopped && std::chrono::steady_clock::now() < theWaitEnd)
				std::this_thread::yield();
			ASSERT_EQ(theHandler->getState(), qvThread::stopped);
			if (theOwner.itsStopsFirst)
				qvNetObjectHandler::stopHandler(theHandler);
			delete theHandler;
			if (theOwner.itsStopsFirst && !theJoined)
				++theUnjoined;
		}
		EXPECT_GE(theRounds, 20);
		EXPECT_EQ(theUnjoined, 0);
	}
}
