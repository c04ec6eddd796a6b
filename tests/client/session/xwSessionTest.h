// What the session suites share: their stand-in fixtures, a window that records how its threads
// ended, running a worker thread the way the command line does (launched on a controller, idle
// steps until it has ended), a login, and a clean log-off between tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/support/qvStandinSession.h"
#include "client/support/xwTestApplication.h"
#include "messages/qvErrorMessage.h"
#include "support/qvStandinProcess.h"
#include "threads/xwRequestThread.h"
#include "threads/xwWexholdLoginThread.h"

namespace sessiontest
{
// tests/client/session/fixtures/<name>
std::string fixturePath(const std::string& inName);
// The stand-in with that fixture and a log at level 7.
qvtest::StandinOptions standinOptions(const std::string& inFixture);
// "127.0.0.1:<port>"
std::string serverText(const qvtest::StandinProcess& inStandin);

// How a thread ended, as its owner saw it in threadIsDone.
struct outcome
{
	bool itsEnded = false;
	bool itsSuccess = false;
	un16 itsCode = 0;
	std::string itsText;
};

// A window under the application that records the end of its threads.
class ThreadOwner : public xwtest::Receiver
{
public:
	explicit ThreadOwner(qvControllerSkin* inSkin) : xwtest::Receiver(inSkin) {}
	void threadIsDone(qvProgressThread* inThread) override;
	std::vector<outcome> itsOutcomes;
	// Called first, while the thread still exists.
	std::function<void(qvProgressThread*)> itsOnThreadDone;
};

// Launched on a new owner window with the flags; null owner when the launch threw.
ThreadOwner* launch(xwRequestThread* inThread, unsigned inFlags = 9);
// Idle steps until the owner has seen that many threads end (60 s); the last outcome, and all of
// them in outAll. The owner is closed (and gone) afterwards.
outcome waitForEnd(ThreadOwner* inOwner, size_t inCount = 1, std::vector<outcome>* outAll = nullptr);
outcome runThread(xwRequestThread* inThread, unsigned inFlags = 9);

// A login thread that records every progress text it shows.
class RecordingLoginThread : public xwWexholdLoginThread
{
public:
	using xwWexholdLoginThread::xwWexholdLoginThread;
	void setLoginInfo(const std::string& inText) override;
	std::vector<std::string> texts() const;

private:
	mutable qvMemMutex itsTextsMutex{nullptr};
	std::vector<std::string> itsTexts;
};

struct loginRun
{
	outcome itsOutcome;
	xwWexholdLoginThread::loginResult itsResult;
	std::vector<std::string> itsTexts;
};
// A login of the command-line client through the login thread.
loginRun logIn(const std::string& inServer, const std::string& inUser, const std::string& inPassword,
               bool inLoadData);

// Closes gUser's connection (when there is one) and forgets the user.
void logOff();

// The next allocation of exactly that many bytes on the calling thread throws std::bad_alloc;
// whether it did, once the test asks (which also disarms it).
void failAllocationOfSize(size_t inSize);
bool allocationFailed();

// A worker thread whose body is a function.
class FunctionRequestThread : public xwRequestThread
{
public:
	explicit FunctionRequestThread(std::function<void(FunctionRequestThread&)> inBody) : itsBody(std::move(inBody)) {}
	~FunctionRequestThread() override { stopAndWait(stopReason_none); }
	void run() override
	{
		itsBody(*this);
		setSuccess(!needsToStop());
	}

private:
	std::function<void(FunctionRequestThread&)> itsBody;
};

// Each test starts logged off and leaves nothing behind.
class SessionTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
};

// One stand-in with the session fixture for a suite whose cases change nothing of its data.
template <class Suite>
class SharedStandinTest : public SessionTest
{
protected:
	static void SetUpTestSuite()
	{
		sShared = new qvtest::StandinProcess(QV_STANDIN_BINARY, standinOptions("session.json"));
		EXPECT_TRUE(sShared->start());
	}
	static void TearDownTestSuite()
	{
		delete sShared;
		sShared = nullptr;
	}
	static qvtest::StandinProcess& shared() { return *sShared; }

private:
	static inline qvtest::StandinProcess* sShared = nullptr;
};
}
