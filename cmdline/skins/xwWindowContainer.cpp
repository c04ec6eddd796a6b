/*
 * Closes the held controller, if it agrees, from close or from the destructor.
 */
#include "skins/xwWindowContainer.h"

#include "controllers/qvController.h"

namespace
{
// The save option "close without saving".
constexpr unsigned kCloseWithoutSaving = 2;
}

xwWindowContainer::~xwWindowContainer()
{
	close();
}

void xwWindowContainer::close()
{
	qvController* const theController = itsController;
	// Forgotten before it is asked, so a second close finds null.
	itsController = nullptr;
	if (theController && theController->wantsToClose(false, kCloseWithoutSaving))
		theController->attemptClose(false);
}
