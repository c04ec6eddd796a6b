// The controller of a window: its title lives in the skin.
#pragma once

#include "controllers/qvController.h"

class qvWindowSkin;

class qvWindow : public qvController
{
public:
	explicit qvWindow(qvControllerSkin* inSkin) : qvController(inSkin) {}

	virtual void reloadData(bool inFlag);
	virtual std::string getWindowTitle();
	virtual void setWindowTitle(const std::string& inTitle);
	// Replaces "$" followed by the letter in the current title with the value.
	virtual void setWindowTitle(char inLetter, const std::string& inValue);

	void bringToFront(bool inFlag);
	int showModal();
	bool isVisible();

protected:
	// The skin as a window skin (null when it is another kind of skin).
	qvWindowSkin* getWindowSkin() const;
};
