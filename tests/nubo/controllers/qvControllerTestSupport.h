// Controllers and skins that record what the framework does to them, the application controller
// that tests link them under, and a progress thread whose body is a function.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controllers/qvApplication.h"
#include "controllers/qvProgressThread.h"
#include "controllers/qvWindow.h"
#include "support/qvTestProgressThread.h"
#include "support/qvTestThread.h"
#include "threads/qvThread.h"
#include "unix/skins/qvApplicationSkin.h"
#include "unix/skins/qvWindowSkin.h"

namespace qvtest
{
// What happened, in order, as "name:event" lines.
inline std::vector<std::string>& events()
{
	static std::vector<std::string> theEvents;
	return theEvents;
}
inline void record(const std::string& inName, const std::string& inEvent)
{
	events().push_back(inName + ":" + inEvent);
}
inline size_t countEvents(const std::string& inLine)
{
	size_t theCount = 0;
	for (const auto& theEvent : events())
		if (theEvent == inLine)
			++theCount;
	return theCount;
}

class RecordingSkin : public qvWindowSkin
{
public:
	explicit RecordingSkin(const std::string& inName) : itsName(inName) {}
	~RecordingSkin() override { record(itsName, "~skin"); }

	void adopt(qvController* inGuts) { setGuts(inGuts); }
	void skinBlock() override { record(itsName, "skinBlock"); }
	void skinUnblock() override { record(itsName, "skinUnblock"); }
	void abortClose() override
	{
		record(itsName, "skinAbortClose");
		qvWindowSkin::abortClose();
	}
	void doDelete() override
	{
		record(itsName, "skinDoDelete");
		qvWindowSkin::doDelete();
	}
	void setWindowPosition(int inLeft, int inTop, int inRight, int inBottom) override
	{
		record(itsName, "setWindowPosition " + std::to_string(inLeft) + " " + std::to_string(inTop) + " " +
		                    std::to_string(inRight) + " " + std::to_string(inBottom));
	}
	void bringToFront(bool inFlag) override { record(itsName, "bringToFront"); }

	std::string itsName;
};

class RecordingController : public qvWindow
{
public:
	RecordingController(qvControllerSkin* inSkin, const std::string& inName) : qvWindow(inSkin), itsName(inName) {}

	void ownedControllerWasAdded(qvController* inController, bool inFirst) override
	{
		record(itsName, std::string("ownedAdded ") + (inFirst ? "first" : "more"));
	}
	void ownedControllerIsClosing(qvController* inController, bool inLast) override
	{
		record(itsName, std::string("ownedClosing ") + (inLast ? "last" : "more"));
	}
	void threadIsDone(qvProgressThread* inThread) override { record(itsName, "threadIsDone"); }
	void newDataInPipe(qvProgressThread* inThread, const qvPipe::pipeData& inData) override
	{
		record(itsName, "data " + std::to_string(inData.itsKind) + " " + std::to_string(inData.getInt32()));
		if (itsTakeStructs && inData.itsKind == qvPipe::kind_struct)
			itsTaken.push_back(inData);
		if (itsTakeStructs && inData.itsKind == qvPipe::kind_struct)
			inData.takePayload();
	}
	void doFinalSetup() override { record(itsName, "doFinalSetup"); }
	void doPreCleanup() override { record(itsName, "doPreCleanup"); }
	void doCleanup() override { record(itsName, "doCleanup"); }
	void doDelete() override
	{
		record(itsName, "doDelete");
		qvWindow::doDelete();
	}
	void abortClose() override
	{
		record(itsName, "abortClose");
		qvWindow::abortClose();
	}
	void receiveNotification(unsigned inID, void* inData) override
	{
		record(itsName, "notification " + std::to_string(inID));
		if (itsThrows)
			throw std::runtime_error("receiver failed");
	}

	std::string itsName;
	bool itsThrows = false;
	bool itsTakeStructs = false;
	std::vector<qvPipe::pipeData> itsTaken;
};

// Makes a controller of type T (a RecordingController) with a recording skin, linked under inOwner.
template <class T = RecordingController>
T* makeController(const std::string& inName, qvController* inOwner)
{
	RecordingSkin* const theSkin = new RecordingSkin(inName);
	T* const theController = new T(theSkin, inName);
	theSkin->adopt(theController);
	theController->setOwner(inOwner);
	return theController;
}

class TestApplication : public qvApplication
{
public:
	explicit TestApplication(qvControllerSkin* inSkin) : qvApplication(inSkin) {}
	void doFinalSetup() override { ++itsFinalSetups; }
	void doIdle() override
	{
		++itsIdleSteps;
		qvApplication::doIdle();
	}
	void receiveNotification(unsigned inID, void* inData) override { record("app", "notification " + std::to_string(inID)); }
	void abortClose() override
	{
		record("app", "abortClose");
		qvApplication::abortClose();
	}

	// The notification ID that waits in the queue, none with 0.
	unsigned itsHeldBackID = 0;
	int itsFinalSetups = 0;
	int itsIdleSteps = 0;

protected:
	bool isHeldBack(unsigned inID) override { return itsHeldBackID != 0 && inID == itsHeldBackID; }
};

class TestApplicationSkin : public qvApplicationSkin
{
public:
	TestApplicationSkin() { setGuts(new TestApplication(this)); }
};

// The process's application controller, made the top controller on first use.
inline TestApplication* testApp()
{
	static TestApplication* const theApp = [] {
		qvTestInitThreads();
		// Never freed: controllers and threads of every test refer to it until the process ends.
		TestApplicationSkin* const theSkin = new TestApplicationSkin();
		TestApplication* const theGuts = static_cast<TestApplication*>(theSkin->getGuts());
		theGuts->setOwner(nullptr);
		return theGuts;
	}();
	return theApp;
}

// Runs idle steps until the condition holds; false when it did not within the time.
inline bool idleUntil(const std::function<bool()>& inCondition, unsigned inMilliseconds = 5000)
{
	for (unsigned theWaited = 0; theWaited <= inMilliseconds; theWaited += 5)
	{
		testApp()->doIdle();
		if (inCondition())
			return true;
		qvThread::sleep(5);
	}
	return false;
}

// Closes whatever the tests left under the application.
inline void closeAllUnderApp()
{
	TestApplication* const theApp = testApp();
	for (int i = 0; i < 100 && theApp->countOwnedControllers() != 0; ++i)
	{
		theApp->getNthSubcontroller(0, nullptr)->attemptClose(true);
		idleUntil([&] { return theApp->countOwnedControllers() == 0; }, 200);
	}
}
} // namespace qvtest
