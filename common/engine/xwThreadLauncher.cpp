#include "engine/xwThreadLauncher.h"

#include "controllers/qvProgressThread.h"
#include "messages/qvMessage.h"

qvProgressThread* xwThreadLauncher::launchThread(qvProgressThread* inThread, const qvMessage& inTitle,
                                                 qvController* inController, unsigned inFlags)
{
	if (!inThread)
		return inThread;
	try
	{
		inThread->setup(inController, inTitle, inFlags);
		inThread->start();
	}
	catch (...)
	{
		// Nothing may keep a pointer to the thread: its controller, the application's registry
		// and the event watcher let go of it before it is deleted.
		inThread->detach();
		delete inThread;
		throw;
	}
	return inThread;
}
