/*
 * Checks a message queue that is reached through static calls, so its content carries over from
 * one test to the next unless it is emptied. Messages go in through reportMessage, directly or by
 * way of the exception handler, and come out oldest first through getFirstMessage until that
 * returns false. The tests cover which messages are merged or refused, what an error message loses
 * in the queue, how exceptions turn into messages, and reporting from two threads during draining.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "support/qvTestThread.h"
#include "util/qvMessageReporter.h"

namespace
{
class qvMessageReporterTest : public ::testing::Test
{
protected:
	// Draining on both sides keeps leftovers of earlier tests out of the counts below and leaves
	// nothing behind for later ones, even when an assertion ends a test early.
	void SetUp() override { drain(); }
	void TearDown() override { drain(); }
	static void drain()
	{
		qvMessageReporter::messageLevel theLevel;
		qvMessage theMessage;
		while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
		{
		}
	}
	// Empties the queue as well as returning it, so a second call straight afterwards gives an
	// empty vector.
	static std::vector<std::pair<int, std::string>> drained()
	{
		std::vector<std::pair<int, std::string>> theResult;
		qvMessageReporter::messageLevel theLevel;
		qvMessage theMessage;
		while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
			theResult.emplace_back(theLevel, theMessage.buildMessage());
		return theResult;
	}
};
}

TEST_F(qvMessageReporterTest, SameMessageAtTheSameLevelIsQueuedOnce)
{
	const qvMessage theMessage("Zone $z saved", 'z', "example.com");
	qvMessageReporter::reportMessage(4, theMessage);
	qvMessageReporter::reportMessage(4, theMessage);
	// The level is part of what makes a duplicate: the same text at level 0 gets its own entry
	// beside the one at level 4. The call without a level below queues at 0.
	qvMessageReporter::reportMessage(0, theMessage);
	qvMessageReporter::reportMessage(qvMessage("Other"));
	const std::vector<std::pair<int, std::string>> theExpected{
	    {4, "Zone example.com saved"}, {0, "Zone example.com saved"}, {0, "Other"}};
	EXPECT_EQ(drained(), theExpected);
	// Drained, the same message is queued again.
	qvMessageReporter::reportMessage(4, theMessage);
	EXPECT_EQ(qvMessageReporter::queuedCount(), 1u);
}

TEST_F(qvMessageReporterTest, ErrorMessagesAreQueuedAsPlainMessages)
{
	// Neither an error message with code 0, even though it has a text, nor an empty message gets
	// into the queue.
	qvMessageReporter::reportMessage(qvErrorMessage(0, "Has a text but no code"));
	qvMessageReporter::reportMessage(qvMessage());
	EXPECT_EQ(qvMessageReporter::queuedCount(), 0u);

	qvMessageReporter::reportMessage(qvErrorMessage(515, "Unable to connect to the server \"$s\"", 's', "central"));
	// Differs only in its code: the same message.
	qvMessageReporter::reportMessage(qvErrorMessage(516, "Unable to connect to the server \"$s\"", 's', "central"));
	ASSERT_EQ(qvMessageReporter::queuedCount(), 1u);
	// Code 77 is a marker: it is still there after the call, which shows that getFirstMessage
	// fills in the text of an error message and leaves its code alone.
	qvErrorMessage theOut(77, "untouched");
	qvMessageReporter::messageLevel theLevel = -1;
	ASSERT_TRUE(qvMessageReporter::getFirstMessage(theLevel, theOut));
	EXPECT_EQ(theLevel, 0);
	EXPECT_EQ(theOut.itsErrorCode, 77); // the code is not queued
	// Built as a plain message: no final period is added.
	qvMessageReporter::reportMessage(qvErrorMessage(515, "Unable to connect to the server \"$s\"", 's', "central"));
	qvMessage thePlain;
	ASSERT_TRUE(qvMessageReporter::getFirstMessage(theLevel, thePlain));
	EXPECT_EQ(thePlain.buildMessage(), "Unable to connect to the server \"central\"");

	qvMessage theKept("kept");
	// On an empty queue both output arguments stay as they were; theLevel is still the 0 from the
	// last successful call.
	EXPECT_FALSE(qvMessageReporter::getFirstMessage(theLevel, theKept));
	EXPECT_EQ(theKept.buildMessage(), "kept");
	EXPECT_EQ(theLevel, 0);
}

TEST_F(qvMessageReporterTest, ExceptionsBecomeErrorMessages)
{
	EXPECT_EQ(qvExceptionHandler::exceptionAsErrMessage(std::bad_alloc()).itsErrorCode, 259);
	// The text from what() travels as parameter 'e', while a qvException keeps its own code and
	// text.
	const qvErrorMessage theRange = qvExceptionHandler::exceptionAsErrMessage(std::out_of_range("position"));
	EXPECT_EQ(theRange.itsErrorCode, 261);
	EXPECT_EQ(theRange.getParam('e'), "position");
	const qvErrorMessage theAccess = qvExceptionHandler::exceptionAsErrMessage(qvException(1028, "No access."));
	EXPECT_EQ(theAccess.itsErrorCode, 1028);
	EXPECT_EQ(theAccess.buildMessage(), "No access.");

	qvExceptionHandler::displayException(qvException(1032, "Not logged in."));
	qvExceptionHandler::displayUnhandledException(7);
	qvExceptionHandler::displayUnhandledException();
	const auto theMessages = drained();
	ASSERT_EQ(theMessages.size(), 3u);
	EXPECT_EQ(theMessages[0], std::make_pair(0, std::string("Not logged in.")));
	// The expected text is built from the same standard text the handler uses, so the test depends
	// only on the value of 'e': "unknown:7" with a number, "unknown" without.
	qvMessage theSeven(qvStandardTexts::unexpectedException().c_str(), 'e', "unknown:7");
	EXPECT_EQ(theMessages[1].second, theSeven.buildMessage());
	qvMessage theNone(qvStandardTexts::unexpectedException().c_str(), 'e', "unknown");
	EXPECT_EQ(theMessages[2].second, theNone.buildMessage());
}

TEST_F(qvMessageReporterTest, ReportingFromSeveralThreadsWhileDraining)
{
	qvTestInitThreads();
	auto theBody = [](qvFunctionThread& inSelf) {
		// Number and thread name make all 2 x 200 messages different; equal ones waiting together
		// would be merged and the total would fall short of 400.
		for (int i = 0; i < 200; ++i)
			qvMessageReporter::reportMessage(4, qvMessage("message $n of $t", 'n', std::to_string(i), 't',
			                                              inSelf.getName()));
	};
	qvFunctionThread theFirst(theBody), theSecond(theBody);
	theFirst.setName("first");
	theSecond.setName("second");
	theFirst.start();
	theSecond.start();
	size_t theCount = 0;
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	// The number of polls is bounded so that a lost message fails the test and does not hang it.
	for (int i = 0; i < 100000 && theCount < 400; ++i)
	{
		if (qvMessageReporter::getFirstMessage(theLevel, theMessage))
			++theCount;
		else if (theFirst.getThreadState() == qvThread::stopped && theSecond.getThreadState() == qvThread::stopped)
			break;
	}
	theFirst.join();
	theSecond.join();
	// A thread can queue its last messages between the empty poll and the check of its state, so
	// the rest is counted after both joins, when nothing more can arrive.
	theCount += drained().size();
	EXPECT_EQ(theCount, 400u);
}
