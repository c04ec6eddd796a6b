// The user-interface side of a controller. A skin creates its controller and owns it: destroying
// the skin deletes the controller. These are the text-mode defaults that text skins inherit.
#pragma once

class qvController;
class qvEvent;
class qvProgressThread;

class qvControllerSkin
{
public:
	qvControllerSkin() = default;
	qvControllerSkin(const qvControllerSkin&) = delete;
	qvControllerSkin& operator=(const qvControllerSkin&) = delete;
	virtual ~qvControllerSkin();

	// Climbs the tree: the owner of the controller waits, up to the application's skin.
	virtual void waitOnThread(qvProgressThread* inThread, qvEvent* inEvent);
	virtual void skinBlock() {}
	virtual void skinUnblock() {}
	virtual void abortClose() {}
	virtual void doDelete() {}
	// Leaves the outputs unchanged.
	virtual void getWindowPosition(int& outLeft, int& outTop, int& outRight, int& outBottom) {}
	virtual void setWindowPosition(int inLeft, int inTop, int inRight, int inBottom) {}
	virtual unsigned getWindowState() { return 0; }
	virtual void setWindowState(unsigned inState) {}

	qvController* getGuts() const { return itsGuts; }

protected:
	// Called by the subclass's constructor with the controller it created.
	void setGuts(qvController* inGuts) { itsGuts = inGuts; }

private:
	qvController* itsGuts = nullptr;
};
