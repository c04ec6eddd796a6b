// The client's application controller for test programs: a recording application skin with the
// front end's skins (console, progress and manager windows), a scripted dialog manager, and gApp
// made the top controller once per process.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controllers/qvDialogManager.h"
#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwConsoleWindow.h"
#include "controllers/xwConsoleWindowSkinBase.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "controllers/xwProgressWindow.h"
#include "controllers/xwProgressWindowSkinBase.h"
#include "controllers/xwWindowSkinBase.h"
#include "support/qvTestProgressThread.h"
#include "support/qvTestThread.h"
#include "threads/qvThread.h"
#include "util/qvMessageReporter.h"

namespace xwtest
{
inline std::vector<std::string>& events()
{
	static std::vector<std::string> theEvents;
	return theEvents;
}
inline void record(const std::string& inLine)
{
	events().push_back(inLine);
}
inline size_t countEvents(const std::string& inLine)
{
	size_t theCount = 0;
	for (const auto& theEvent : events())
		if (theEvent == inLine)
			++theCount;
	return theCount;
}

// Answers questions from a script and records what it is asked to show.
class ScriptedDialogManager : public qvDialogManager::implementation
{
public:
	int showAlert(qvDialogManager::dialogBoxType inBox, qvDialogManager::dialogIconType, const std::string& inText,
	              bool) override
	{
		if (inBox == qvDialogManager::box_error)
		{
			itsShown.push_back("Error: " + inText);
			return qvDialogManager::answer_yes;
		}
		itsShown.push_back(inText);
		if (itsAnswers.empty())
			return qvDialogManager::answer_cancel;
		const int theAnswer = itsAnswers.front();
		itsAnswers.erase(itsAnswers.begin());
		return theAnswer;
	}
	std::vector<std::string> itsShown;
	std::vector<int> itsAnswers;
};

class ConsoleSkin : public xwConsoleWindowSkinBase
{
public:
	void appendText(const std::string& inLine) override { record("console append " + inLine); }
	void appendText(const std::vector<std::string>& inLines) override
	{
		record("console append " + std::to_string(inLines.size()) + " lines");
	}
	void clearText() override { record("console clear"); }
	void bringToFront(bool) override { record("console front"); }
};

class ProgressSkin : public xwProgressWindowSkinBase
{
public:
	void registerThread(qvProgressThread*) override { ++itsRegistered; }
	void unregisterThread(qvProgressThread*) override { ++itsUnregistered; }
	void updateThreadProgress(qvProgressThread*) override { ++itsUpdates; }
	void bringToFront(bool) override { record("progress front"); }
	int itsRegistered = 0;
	int itsUnregistered = 0;
	int itsUpdates = 0;
};

// A window skin that records where it is moved.
template <class Base>
class RecordingWindowSkin : public Base
{
public:
	void adopt(qvController* inGuts) { this->setGuts(inGuts); }
	void setWindowPosition(int inLeft, int inTop, int inRight, int inBottom) override
	{
		record("move " + std::to_string(inLeft) + "," + std::to_string(inTop) + "," + std::to_string(inRight) + "," +
		       std::to_string(inBottom));
	}
	void pinAndStaggerWindowPos(std::vector<int32>& ioRect) override { record("pin"); }
	void doDelete() override
	{
		record("delete skin");
		Base::doDelete();
	}
};
typedef RecordingWindowSkin<xwWindowSkinBase> WindowSkin;

// The manager window's skin: it records the trees it is asked to reload, the changes it is told
// of and the state it is given.
class ManagerSkin : public RecordingWindowSkin<xwManagerWindowSkinBase>
{
public:
	ManagerSkin() { adopt(new xwManagerWindow(this)); }
	void reloadTree(xwTree* inTree) override { itsReloadedTrees.push_back(inTree); }
	void updateData(unsigned inChange) override
	{
		itsChanges.push_back(inChange);
		if (itsOnUpdate)
			itsOnUpdate(inChange);
	}
	void setWindowState(unsigned inState) override { record("manager state " + std::to_string(inState)); }
	void setWorkSetIndicator(bool inOn) override { itsWorkSetIndicator = inOn; }
	std::vector<xwTree*> itsReloadedTrees;
	std::vector<unsigned> itsChanges;
	std::function<void(unsigned)> itsOnUpdate;
	bool itsWorkSetIndicator = false;
};

class ApplicationSkin : public xwApplicationSkinBase
{
public:
	ApplicationSkin()
	{
		xwApplication* const theApp = new xwApplication(this);
		setGuts(theApp);
		theApp->setConsoleDisplay(false);
	}
	void readLocalPrefs(qvProperties&) override
	{
		record("readLocalPrefs");
		if (itsThrowOnRead)
			throw std::runtime_error("unreadable");
	}
	void writeLocalPrefs(const qvProperties&) override { record("writeLocalPrefs"); }
	void restoreWindowPosAndState() override { record("restoreWindowPosAndState"); }
	void rememberWindowPosAndState() override { record("rememberWindowPosAndState"); }
	void revertToStandardLayout() override { record("revertToStandardLayout"); }
	qvController* createProgressWindow() override
	{
		itsProgressSkin = new ProgressSkin();
		return itsProgressSkin->getGuts();
	}
	xwConsoleWindowSkinBase* createConsoleWindowSkin() override { return new ConsoleSkin(); }
	qvControllerSkin* createManagerWindowSkin() override { return new ManagerSkin(); }

	ProgressSkin* itsProgressSkin = nullptr;
	bool itsThrowOnRead = false;
};

inline ScriptedDialogManager& dialogManager()
{
	static ScriptedDialogManager theManager;
	return theManager;
}

inline ApplicationSkin& applicationSkin()
{
	// Never freed: gApp lives for the whole process.
	static ApplicationSkin* const theSkin = [] {
		qvTestInitThreads();
		qvDialogManager::setImplementation(&dialogManager());
		ApplicationSkin* const theNew = new ApplicationSkin();
		theNew->getGuts()->setOwner(nullptr);
		return theNew;
	}();
	return *theSkin;
}

inline xwApplication* app()
{
	applicationSkin();
	return gApp;
}

// Runs idle steps until the condition holds; false when it did not within the time.
inline bool idleUntil(const std::function<bool()>& inCondition, unsigned inMilliseconds = 5000)
{
	for (unsigned theWaited = 0; theWaited <= inMilliseconds; theWaited += 5)
	{
		app()->doIdle();
		if (inCondition())
			return true;
		qvThread::sleep(5);
	}
	return false;
}

inline void drainMessages()
{
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
	{
	}
}

// A controller under the application that records the notifications it receives.
class Receiver : public xwWindow
{
public:
	explicit Receiver(qvControllerSkin* inSkin) : xwWindow(inSkin) {}
	void receiveNotification(unsigned inID, void* inData) override
	{
		itsReceived.push_back({inID, inData});
		if (itsOnReceive)
			itsOnReceive(inID, inData);
	}
	struct received
	{
		unsigned itsID;
		void* itsData;
	};
	// The data words of the notifications with that ID received so far, in their order (the
	// configuration cache sends its change type in the data pointer).
	std::vector<un32> dataOf(unsigned inID) const
	{
		std::vector<un32> theWords;
		for (const received& theReceived : itsReceived)
			if (theReceived.itsID == inID)
				theWords.push_back(static_cast<un32>(reinterpret_cast<std::uintptr_t>(theReceived.itsData)));
		return theWords;
	}
	std::vector<received> itsReceived;
	std::function<void(unsigned, void*)> itsOnReceive;
};

template <class T = Receiver>
T* makeWindow(qvController* inOwner)
{
	WindowSkin* const theSkin = new WindowSkin();
	T* const theWindow = new T(theSkin);
	theSkin->adopt(theWindow);
	theWindow->setOwner(inOwner);
	return theWindow;
}

} // namespace xwtest
