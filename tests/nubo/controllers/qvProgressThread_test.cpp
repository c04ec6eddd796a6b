/*
 * Tests the pipe that carries items between a progress thread and its controller, and then the
 * thread's life from setup to deletion. The pipe tests drive both ends from one thread: endpoint 0
 * is the controller's side, endpoint 1 the thread's, and what is put in at one comes out at the
 * other. The thread tests let a function body fill the pipe, then run idle steps that deliver the
 * items, report the end to the controller and delete the thread. A count of live payloads shows
 * who freed what.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "messages/qvMessage.h"
#include "qvControllerTestSupport.h"

using namespace qvtest;

namespace
{
// Counts how many of its kind are alive, so that a freed payload shows.
struct CountedPayload
{
	explicit CountedPayload(int inValue) : itsValue(inValue) { ++sAlive; }
	~CountedPayload() { --sAlive; }
	int itsValue;
	static int sAlive;
};
int CountedPayload::sAlive = 0;

class ProgressThreadTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		testApp();
		events().clear();
		// The count is static and would otherwise carry over from an earlier test.
		CountedPayload::sAlive = 0;
	}
	void TearDown() override { closeAllUnderApp(); }

	static bool waitStopped(qvThread* inThread)
	{
		// Sleeps without running idle steps, so a thread can end here while its items stay
		// undelivered and its object stays alive. Gives up after 500 rounds of 10 ms, about five
		// seconds.
		for (int i = 0; i < 500 && inThread->getThreadState() != qvThread::stopped; ++i)
			qvThread::sleep(10);
		return inThread->getThreadState() == qvThread::stopped;
	}
};
}

TEST(PipeTest, EndpointEventFollowsTheQueue)
{
	qvThreadedPipe thePipe;
	qvPipeEndpoint* const theController = thePipe.getEndpoint(0);
	qvPipeEndpoint* const theThread = thePipe.getEndpoint(1);
	EXPECT_FALSE(theController->getEvent()->isRaised());
	theThread->stuffStatus(1);
	theThread->stuffStatus(2);
	// The event follows the queue and not single items: with two items it stays raised after the
	// first read and drops only when the second read empties the queue.
	EXPECT_TRUE(theController->getEvent()->isRaised());
	EXPECT_EQ(theController->count(), 2u);
	EXPECT_FALSE(theThread->hasData());
	qvPipe::pipeData theItem;
	ASSERT_TRUE(theController->getData(theItem));
	EXPECT_EQ(theItem.getInt32(), 1);
	EXPECT_TRUE(theController->getEvent()->isRaised());
	ASSERT_TRUE(theController->getData(theItem));
	EXPECT_EQ(theItem.getInt32(), 2);
	EXPECT_FALSE(theController->getEvent()->isRaised());
	// Reading an empty queue returns false and does not wait.
	EXPECT_FALSE(theController->getData(theItem));
	theThread->stuffInt32(-7, 3, 4);
	EXPECT_TRUE(theController->getEvent()->isRaised());
	ASSERT_TRUE(theController->getData(theItem));
	EXPECT_EQ(theItem.itsKind, qvPipe::kind_int32);
	EXPECT_EQ(theItem.getInt32(), -7);
	EXPECT_EQ(theItem.itsUserValue1, 3u);
	EXPECT_EQ(theItem.itsUserValue2, 4u);
	// The other direction reaches the thread's side.
	theController->stuffError(515, 9);
	ASSERT_TRUE(theThread->getData(theItem));
	EXPECT_EQ(theItem.itsKind, qvPipe::kind_error);
	EXPECT_EQ(theItem.getUn32(), 515u);
}

TEST(PipeTest, PayloadsAreCopiedOnceAndEmptyStringIsOneNulByte)
{
	qvThreadedPipe thePipe;
	qvPipeEndpoint* const theThread = thePipe.getEndpoint(1);
	theThread->stuffString(std::string());
	theThread->stuffString(std::string("abc"), 1, 2);
	// The message is a temporary that is gone before the item is read, so the pipe has to hold its
	// own copy.
	theThread->stuffMessage(qvMessage("Zone $z", 'z', "lab"));
	qvPipe::pipeData theItem;
	ASSERT_TRUE(thePipe.getEndpoint(0)->getData(theItem));
	ASSERT_EQ(theItem.itsKind, qvPipe::kind_string);
	EXPECT_EQ(theItem.getString()[0], '\0');
	// Whoever reads an item has to free its payload. This is done before theItem is filled again,
	// since the next read would overwrite the only reference to it.
	qvPipe::freePayload(theItem);
	ASSERT_TRUE(thePipe.getEndpoint(0)->getData(theItem));
	EXPECT_STREQ(theItem.getString(), "abc");
	qvPipe::freePayload(theItem);
	ASSERT_TRUE(thePipe.getEndpoint(0)->getData(theItem));
	ASSERT_EQ(theItem.itsKind, qvPipe::kind_message);
	EXPECT_EQ(theItem.getMessage()->buildMessage(), "Zone lab");
	qvPipe::freePayload(theItem);
}

TEST(PipeTest, APipeDestroyedWithQueuedItemsFreesThemByTheirType)
{
	// The inner block ends the pipe's life before the last check. Items wait in both directions by
	// then, and the three structs must be deleted as CountedPayload for its destructor to bring
	// the count from 3 to 0.
	CountedPayload::sAlive = 0;
	{
		qvThreadedPipe thePipe;
		thePipe.getEndpoint(1)->stuffStruct(new CountedPayload(1));
		thePipe.getEndpoint(1)->stuffStruct(new CountedPayload(2));
		thePipe.getEndpoint(0)->stuffStruct(new CountedPayload(3));
		thePipe.getEndpoint(1)->stuffString(std::string("left behind"));
		thePipe.getEndpoint(1)->stuffMessage(qvMessage("left behind"));
		EXPECT_EQ(CountedPayload::sAlive, 3);
	}
	EXPECT_EQ(CountedPayload::sAlive, 0);
}

TEST_F(ProgressThreadTest, QueuedItemsAreDeliveredInOrderBeforeTheThreadIsDone)
{
	RecordingController* const theController = makeController("c", testApp());
	bool theDeleted = false;
	qvFunctionProgressThread* const theThread = new qvFunctionProgressThread(
	    [](qvFunctionProgressThread& inThread) {
		    for (int i = 1; i <= 5; ++i)
			    inThread.getPipeEndpoint()->stuffStatus(i);
	    },
	    &theDeleted);
	theThread->setup(theController, qvMessage("five"), 0x08);
	theThread->start();
	// No idle step has run yet, so all five items are still queued although the body has returned.
	ASSERT_TRUE(waitStopped(theThread));
	events().clear();
	// The done event seen first: the thread waits for its pipe to be drained.
	theThread->eventWasRaised(theThread->getDoneEvent());
	EXPECT_FALSE(theDeleted);
	EXPECT_TRUE(events().empty());
	EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
	// The first number is the item's kind, the same for all five as each came from stuffStatus;
	// the second is its value. The body never calls succeed, and threadIsDone arrives all the
	// same.
	EXPECT_EQ(events(), (std::vector<std::string>{"c:data 3 1", "c:data 3 2", "c:data 3 3", "c:data 3 4", "c:data 3 5",
	                                              "c:threadIsDone"}));
	EXPECT_EQ(theController->countThreads(), 0u);
}

TEST_F(ProgressThreadTest, ATerminatorIsDeliveredAndTheFinishedMessageIsNot)
{
	RecordingController* const theController = makeController("c", testApp());
	bool theDeleted = false;
	qvFunctionProgressThread* const theThread = new qvFunctionProgressThread(
	    [](qvFunctionProgressThread& inThread) {
		    inThread.getPipeEndpoint()->stuffTerminator();
		    // Queued behind the terminator and still expected at the controller, so a terminator
		    // does not close the pipe.
		    inThread.getPipeEndpoint()->stuffInt32(42);
	    },
	    &theDeleted);
	events().clear();
	theThread->setup(theController, qvMessage("terminator"), 0);
	theThread->start();
	EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
	// The list was cleared before setup and must match exactly, so any further item would fail the
	// test, as would a skinBlock from setup or start.
	EXPECT_EQ(events(), (std::vector<std::string>{"c:data 1 1", "c:data 4 42", "c:threadIsDone"}));
}

TEST_F(ProgressThreadTest, PayloadsTheControllerDoesNotTakeAreFreed)
{
	// The first round leaves every payload to be freed after delivery. In the second the
	// controller copies the struct item and calls takePayload, which passes the duty to free it to
	// the copy in itsTaken.
	for (bool theTake : {false, true})
	{
		SCOPED_TRACE(theTake);
		CountedPayload::sAlive = 0;
		RecordingController* const theController = makeController("c", testApp());
		theController->itsTakeStructs = theTake;
		bool theDeleted = false;
		qvFunctionProgressThread* const theThread = new qvFunctionProgressThread(
		    [](qvFunctionProgressThread& inThread) {
			    inThread.getPipeEndpoint()->stuffString(std::string("text"));
			    inThread.getPipeEndpoint()->stuffMessage(qvMessage("message"));
			    inThread.getPipeEndpoint()->stuffStruct(new CountedPayload(7));
		    },
		    &theDeleted);
		theThread->setup(theController, qvMessage("payloads"), 0);
		theThread->start();
		EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
		// Only the struct is counted: 0 alive when it was not taken, 1 when it was.
		EXPECT_EQ(CountedPayload::sAlive, theTake ? 1 : 0);
		// Must happen before attemptClose deletes the controller, because itsTaken holds the last
		// reference to the payload. In the first round the list is empty.
		for (const qvPipe::pipeData& theItem : theController->itsTaken)
			qvPipe::freePayload(theItem);
		EXPECT_EQ(CountedPayload::sAlive, 0);
		theController->attemptClose(false);
	}
}

TEST_F(ProgressThreadTest, StopDoesNothingOnACancelledOrDoneThread)
{
	RecordingController* const theController = makeController("c", testApp());
	for (un32 theMark : {un32(qvProgressThread::flag_hasBeenCancelled), un32(qvProgressThread::flag_isDone)})
	{
		SCOPED_TRACE(theMark);
		qvSingleEvent theGate;
		bool theDeleted = false;
		qvFunctionProgressThread* const theThread = new qvFunctionProgressThread(
		    [&theGate](qvFunctionProgressThread& inThread) {
			    // The body watches the gate alone and ignores aborts, so it keeps running whatever
			    // stop does and the abort event can be checked in peace.
			    for (int i = 0; i < 1000 && !theGate.isRaised(); ++i)
				    qvThread::sleep(10, &theGate);
		    },
		    &theDeleted);
		theThread->setup(theController, qvMessage("marked"), 0x08);
		theThread->start();
		// Sets the mark by hand on a running thread, so that stop meets it without a real cancel
		// or finish.
		theThread->markFlags(theMark);
		theThread->stop(qvThread::stopReason_requested, false);
		EXPECT_FALSE(theThread->getAbortEvent()->isRaised());
		// The mark is not true of this thread, so it is taken off before the gate lets the body
		// end and the normal finish begin.
		theThread->unmarkFlags(theMark);
		theGate.raise();
		EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
	}
	// A thread whose run has ended but that is not finished is only marked cancelled.
	bool theDeleted = false;
	qvFunctionProgressThread* const theThread = new qvFunctionProgressThread([](qvFunctionProgressThread&) {}, &theDeleted);
	theThread->setup(theController, qvMessage("ended"), 0x08);
	theThread->start();
	ASSERT_TRUE(waitStopped(theThread));
	// The body has returned, but without an idle step the thread is not finished. Unlike in the
	// loop above, stop does set the cancelled flag, yet it leaves the abort event alone as nothing
	// is running.
	theThread->stop(qvThread::stopReason_requested, false);
	EXPECT_TRUE(theThread->getFlags() & qvProgressThread::flag_hasBeenCancelled);
	EXPECT_FALSE(theThread->getAbortEvent()->isRaised());
	EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
}

TEST_F(ProgressThreadTest, SetupTakesTheTitleAndWasStoppedReadsTheReason)
{
	RecordingController* const theController = makeController("c", testApp());
	bool theDeleted = false;
	bool theWasStopped = false;
	qvFunctionProgressThread* theThread = new qvFunctionProgressThread(
	    [](qvFunctionProgressThread& inThread) {
		    for (int i = 0; i < 1000 && !inThread.needsToStop(); ++i)
			    qvThread::sleep(10, inThread.getAbortEvent());
	    },
	    &theDeleted);
	theThread->setup(theController, qvMessage("Loading $z", 'z', "lab"), 0x08);
	EXPECT_EQ(theThread->getTitle(), "Loading lab");
	EXPECT_TRUE(theThread->canBeStopped());
	theThread->start();
	theThread->stop(qvThread::stopReason_requested, true);
	// One stop is enough to make the thread no longer stoppable, although the same call returned
	// true before the start.
	EXPECT_FALSE(theThread->canBeStopped());
	// Read before idleUntil, whose idle steps delete the thread.
	theWasStopped = theThread->wasStopped();
	EXPECT_TRUE(theWasStopped);
	EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
}
