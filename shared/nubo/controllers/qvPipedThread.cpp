/*
 * Owns the pipe between a thread and its controller, and stops the thread before deleting the pipe
 * it writes to.
 */
#include "controllers/qvPipedThread.h"

qvPipedThread::qvPipedThread() : itsPipe(new qvThreadedPipe()), itsPipeEndpoint(itsPipe->getEndpoint(1))
{
}

qvPipedThread::~qvPipedThread()
{
	stopAndWait(stopReason_none);
	itsPipeEndpoint = nullptr;
	delete itsPipe;
	itsPipe = nullptr;
}

void qvPipedThread::postRun()
{
	if (itsPipeEndpoint)
		itsPipeEndpoint->stuffControlMessage(qvPipe::control_threadFinished);
}
