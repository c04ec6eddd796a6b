// The skin of a window: it keeps the title, the window state and the dirty flag; a text window
// draws nothing and cannot tell a position.
#pragma once

#include <string>

#include "unix/skins/qvControllerSkin.h"

class qvWindowSkin : public qvControllerSkin
{
public:
	qvWindowSkin() = default;

	void abortClose() override { itsCloseFlag = false; }
	// Deletes the skin, and with it the controller.
	void doDelete() override;
	void getWindowPosition(int& outLeft, int& outTop, int& outRight, int& outBottom) override;

	virtual void reloadData(bool inFlag);
	virtual bool isVisible() { return false; }
	virtual void setVisible(bool inVisible) {}
	virtual int showModal();
	virtual void setDirtyFlag(bool inDirty) { itsDirty = inDirty; }
	virtual void setWindowTitle(const std::string& inTitle) { itsTitle = inTitle; }
	virtual void bringToFront(bool inFlag) {}

	const std::string& getWindowTitle() const { return itsTitle; }
	bool getDirtyFlag() const { return itsDirty; }

protected:
	unsigned itsWindowState = 3;
	bool itsCloseFlag = false;
	bool itsDirty = false;
	std::string itsTitle;
};
