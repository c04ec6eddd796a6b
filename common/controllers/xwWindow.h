// The base of every window and dialog of the client: the registry of live windows, the search for
// the window already working with an object, the routing of its threads into the application's
// thread registry, and its place on the screen in the preferences.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "controllers/qvWindow.h"
#include "datastruct/qvObjReference.h"

class xwWindow : public qvWindow
{
public:
	typedef bool (*windowCallback)(xwWindow* inWindow, void* inData);

	explicit xwWindow(qvControllerSkin* inSkin);
	~xwWindow() override;

	// True when this window shows or edits the object.
	virtual bool isWorkingWith(objectType inType, unsigned inID) const { return false; }
	virtual bool supportsDocking() { return false; }
	virtual bool showInWindowMenu() { return true; }

	// Registers the thread with the application.
	void threadWasAdded(qvProgressThread* inThread) override;
	// Reports the thread's error, if any, and unregisters it from the application.
	void threadIsDone(qvProgressThread* inThread) override;

	static unsigned countWindows();
	// inIndex must be below countWindows().
	static xwWindow* getNthWindow(unsigned inIndex);

	// Depth-first from this window: the first window for which the callback is true. The type
	// filter applies to the windows this one owns directly; deeper levels are walked unfiltered.
	xwWindow* doForEachWindow(windowCallback inCallback, void* inData, const std::type_info* inType);
	// The first window at or below this one, not closed, that works with the object; closed
	// windows are skipped but what they own is searched.
	xwWindow* getFirstSubwindowWorkingWith(objectType inType, unsigned inID, const std::type_info* inFilter);

	// The preference key of the window's place: its class name as the run-time type gives it,
	// followed by "pos".
	std::string getPositionKey() const;
	void moveToInitialPosition();
	void rememberWindowPosition();

	static bool workingWithObjCallback(xwWindow* inWindow, void* inData);
	// Adds one to the un32 that inData points at.
	static bool countWindowsCallback(xwWindow* inWindow, void* inData);

private:
	static std::vector<xwWindow*> sAllWindows;
};
