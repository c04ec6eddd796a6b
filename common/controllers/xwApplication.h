// The client's application controller, the global gApp: the registry of all running progress
// threads with their progress delegates, the application and local preferences, the console line
// buffer, and the progress and manager windows it creates at its final set-up.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "controllers/qvApplication.h"
#include "controllers/qvEventWatcher.h"
#include "threads/qvMemMutex.h"
#include "util/qvProperties.h"

class qvMessage;
class xwApplicationSkinBase;
class xwConsoleWindow;
class xwManagerWindow;
class xwThreadProgressDelegate;

class xwApplication : public qvApplication, public qvEventListener
{
public:
	// Sets gApp to the new controller; the destructor empties gApp again if it still names this one.
	explicit xwApplication(xwApplicationSkinBase* inSkin);
	~xwApplication() override;

	// Starts the network layer (262 when it cannot), registers the main thread and reads the
	// local preferences through the skin.
	void initialize();
	// Stores the layout when the manager window asks for it; ends the network layer.
	void cleanup();

	void doFinalSetup() override;
	void doIdle() override;
	// A change of the cache announced by a worker thread waits while any thread has a batch of
	// changes open (a reload above all): its receivers read the cache, which that thread is still
	// rewriting. It is delivered by the first idle step after the last batch has ended, which
	// announces its own change too.
	bool isHeldBack(unsigned inID) override;
	virtual void updateThreadProgress(qvProgressThread* inThread) {}
	// The progress event of a registered thread.
	void eventWasRaised(qvEvent* inEvent) override;
	void ownedControllerIsClosing(qvController* inController, bool inLast) override;
	void threadWasAdded(qvProgressThread* inThread) override;
	void threadIsDone(qvProgressThread* inThread) override;
	void receiveNotification(unsigned inID, void* inData) override;

	void writeLocalPrefs();
	qvProperties& getPrefs() { return itsPrefs; }
	qvProperties& getLocalPrefs() { return itsLocalPrefs; }

	void registerThread(qvProgressThread* inThread);
	void unregisterThread(qvProgressThread* inThread);
	void registerProgressDelegate(xwThreadProgressDelegate* inDelegate);
	void unregisterProgressDelegate(xwThreadProgressDelegate* inDelegate);
	const std::list<qvProgressThread*>& getAllThreads() const { return itsAllThreads; }
	unsigned countRegisteredThreads() const { return static_cast<unsigned>(itsAllThreads.size()); }
	bool isRegistered(const qvProgressThread* inThread) const;

	// From any thread; an empty line is ignored.
	void logToConsole(const std::string& inLine);
	void logToConsole(const char* inLine) { logToConsole(std::string(inLine ? inLine : "")); }
	void logToConsole(const qvMessage& inMessage);
	void logToConsole(const std::list<std::string>& inLines);
	void logToConsole(const std::vector<std::string>& inLines);
	void clearConsole();
	// A copy of the console lines, taken under the console mutex.
	std::vector<std::string> getConsoleLines();
	// The front end that prints the lines reads them under this mutex.
	qvMemMutex& getConsoleMutex() { return itsConsoleMutex; }

	void showConsoleWindow();
	void showManagerWindow();
	void setRepositoryUpdateList(const std::list<std::string>& inList);
	std::list<std::string> getRepositoryUpdateList();
	// The command line has no system clipboard: the application keeps the last text it was given.
	void setClipboard(std::string inText);
	const std::string& getClipboard() const { return itsClipboard; }
	void openURL(const std::string& inURL) {}
	void openWexholdLoginWindow() {}
	void updateAddressSpacesStatus() {}
	void openSystemSettings();
	qvController* getHealthBar() { return nullptr; }
	void revertToStandardLayout();

	xwApplicationSkinBase* getApplicationSkin() const { return itsSkin; }
	qvController* getProgressWindow() const { return itsProgressWindow; }
	xwManagerWindow* getManagerWindow() const { return itsManagerWindow; }
	xwConsoleWindow* getConsoleWindow() const { return itsConsoleWindow; }
	// Kept by the windows themselves.
	void setConsoleWindow(xwConsoleWindow* inWindow) { itsConsoleWindow = inWindow; }
	void progressWindowIsGone(qvController* inWindow);
	void managerWindowIsGone(xwManagerWindow* inWindow);

	bool getConsoleDisplay() const { return itsConsoleDisplay; }
	void setConsoleDisplay(bool inDisplay) { itsConsoleDisplay = inDisplay; }

private:
	void updateConsole();

	xwApplicationSkinBase* itsSkin;
	qvController* itsProgressWindow = nullptr;
	xwManagerWindow* itsManagerWindow = nullptr;
	std::string itsClipboard;
	qvProperties itsPrefs;
	qvProperties itsLocalPrefs;
	std::vector<std::string> itsConsoleLines;
	un32 itsConsoleLinesShown = 0;
	xwConsoleWindow* itsConsoleWindow = nullptr;
	qvMemMutex itsConsoleMutex;
	bool itsConsoleDisplay = true;
	bool itsNewOutput = false;
	std::list<qvProgressThread*> itsAllThreads;
	std::vector<xwThreadProgressDelegate*> itsProgressDelegates;
	std::list<std::string> itsRepositoryUpdateList;
	qvMemMutex itsRepositoryMutex;
};

extern xwApplication* gApp;
