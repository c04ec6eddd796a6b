/*
 * Deletes the controller with its skin and hands a thread wait to the controller's owner.
 */
#include "unix/skins/qvControllerSkin.h"

#include "controllers/qvController.h"
#include "debug/qvInfoLog.h"

qvControllerSkin::~qvControllerSkin()
{
	qvController* const theGuts = itsGuts;
	// Cleared before the delete, so getGuts answers null meanwhile.
	itsGuts = nullptr;
	delete theGuts;
}

void qvControllerSkin::waitOnThread(qvProgressThread* inThread, qvEvent* inEvent)
{
	qvAssert(getGuts()->getOwner());
	if (itsGuts && itsGuts->getOwner())
		itsGuts->getOwner()->waitOnThread(inThread, inEvent);
}
