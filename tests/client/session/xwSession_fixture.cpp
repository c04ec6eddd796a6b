/*
 * Runs a worker thread under a throwaway window and pumps the application's idle steps until that
 * window has recorded the thread's end. The result is copied out of the thread as it ends, so
 * callers work with plain values. A login is one such run, with the shown texts collected in the
 * same moment. The logged-on user is global, so it is reset before and after each test.
 */
#include "xwSessionTest.h"

#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "netobjects/qvNetObjectHandler.h"
#include "support/qvClientFlavour.h"
#include "threads/qvStMutex.h"
#include "users/xwUserInfo.h"

namespace sessiontest
{
std::string fixturePath(const std::string& inName)
{
	return std::string(QV_SESSION_FIXTURE_DIR) + "/" + inName;
}

qvtest::StandinOptions standinOptions(const std::string& inFixture)
{
	return qvtest::StandinOptions(fixturePath(inFixture)).arguments({"-ll", "7"});
}

std::string serverText(const qvtest::StandinProcess& inStandin)
{
	return "127.0.0.1:" + std::to_string(inStandin.port());
}

void ThreadOwner::threadIsDone(qvProgressThread* inThread)
{
	if (itsOnThreadDone)
		itsOnThreadDone(inThread);
	outcome theOutcome;
	theOutcome.itsEnded = true;
	theOutcome.itsSuccess = inThread->getSuccess();
	theOutcome.itsCode = inThread->getErrorMessage().itsErrorCode;
	theOutcome.itsText = inThread->getErrorMessage().buildMessage();
	// waitForEnd counts these records, so the hook has already run once it sees one.
	itsOutcomes.push_back(theOutcome);
	xwtest::Receiver::threadIsDone(inThread);
}

ThreadOwner* launch(xwRequestThread* inThread, unsigned inFlags)
{
	ThreadOwner* const theOwner = xwtest::makeWindow<ThreadOwner>(xwtest::app());
	xwThreadLauncher::launchThread(inThread, qvMessage("test"), theOwner, inFlags);
	return theOwner;
}

outcome waitForEnd(ThreadOwner* inOwner, size_t inCount, std::vector<outcome>* outAll)
{
	const bool theEnded = xwtest::idleUntil([&] { return inOwner->itsOutcomes.size() >= inCount; }, 60000);
	EXPECT_TRUE(theEnded) << "the thread did not end";
	// After a timeout without any record this is a default outcome, with itsEnded false and code
	// 0.
	const outcome theOutcome = inOwner->itsOutcomes.empty() ? outcome() : inOwner->itsOutcomes.back();
	if (outAll)
		*outAll = inOwner->itsOutcomes;
	// After a timeout the owner stays open, since its thread may still report to it.
	if (theEnded)
		inOwner->attemptClose(false);
	// Errors the owner reported are shown by the idle step; none is left for the next test.
	xwtest::app()->doIdle();
	xwtest::drainMessages();
	return theOutcome;
}

outcome runThread(xwRequestThread* inThread, unsigned inFlags)
{
	return waitForEnd(launch(inThread, inFlags));
}

void RecordingLoginThread::setLoginInfo(const std::string& inText)
{
	{
		// The lock ends before the base class is called, so its work never runs under this mutex.
		qvStMutex theLock(itsTextsMutex);
		itsTexts.push_back(inText);
	}
	xwWexholdLoginThread::setLoginInfo(inText);
}

std::vector<std::string> RecordingLoginThread::texts() const
{
	qvStMutex theLock(itsTextsMutex);
	return itsTexts;
}

loginRun logIn(const std::string& inServer, const std::string& inUser, const std::string& inPassword, bool inLoadData)
{
	loginRun theRun;
	auto* const theThread = new RecordingLoginThread(inServer, inUser, inPassword, vuzClientType_commandLine,
	                                                 theRun.itsResult, false, true, inLoadData);
	ThreadOwner* const theOwner = launch(theThread);
	// The thread is deleted once its owner has seen it end: its texts are taken from the owner's
	// record of it.
	theOwner->itsOnThreadDone = [&theRun](qvProgressThread* inThread) {
		if (auto* const theLogin = dynamic_cast<RecordingLoginThread*>(inThread))
			theRun.itsTexts = theLogin->texts();
	};
	theRun.itsOutcome = waitForEnd(theOwner);
	return theRun;
}

void logOff()
{
	if (gUser.getWexholdConnection())
		gUser.closeWexholdConnection(nullptr);
	// Also reached without a connection, where it only marks the user logged off.
	gUser.closeWexholdConnection(nullptr);
	gUser.setSessionInfo(vuzSessionInfo());
	// All 17 flags go off, so no privilege carries over to the next user.
	gUser.setUserPriv(false, false, false, false, false, false, false, false, false, false, false, false, false, false,
	                  false, false, false);
}

void SessionTest::SetUp()
{
	// The first call in the process builds the application.
	xwtest::app();
	logOff();
}

void SessionTest::TearDown()
{
	logOff();
	xwtest::app()->doIdle();
	xwtest::drainMessages();
}
}
