// A thread with a pipe to its controller: the thread writes on side 1, the controller reads side 0.
#pragma once

#include "controllers/qvPipe.h"
#include "threads/qvThread.h"

class qvPipedThread : public qvThread
{
public:
	qvPipedThread();
	~qvPipedThread() override;

	// The thread's own end (side 1) and the controller's end (side 0).
	qvPipeEndpoint* getPipeEndpoint() const { return itsPipeEndpoint; }
	qvPipeEndpoint* getControllerEndpoint() const { return itsPipe ? itsPipe->getEndpoint(0) : nullptr; }

	// Tells the controller's side that the thread has finished.
	void postRun() override;

protected:
	qvThreadedPipe* itsPipe;
	qvPipeEndpoint* itsPipeEndpoint;
};
