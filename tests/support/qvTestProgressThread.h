// A progress thread for tests: its body is a function, and it records its own deletion (progress
// threads delete themselves on the main thread once they have finished).
#pragma once

#include <functional>
#include <utility>

#include "controllers/qvProgressThread.h"

class qvFunctionProgressThread : public qvProgressThread
{
public:
	explicit qvFunctionProgressThread(std::function<void(qvFunctionProgressThread&)> inBody, bool* outDeleted = nullptr)
	    : itsBody(std::move(inBody)), itsDeleted(outDeleted)
	{
	}
	~qvFunctionProgressThread() override
	{
		stopAndWait(stopReason_none);
		if (itsDeleted)
			*itsDeleted = true;
	}
	void succeed() { setSuccess(true); }
	// Marks flags the way the framework does, for cases that need a thread in such a state.
	void markFlags(un32 inFlags) { itsFlags |= inFlags; }
	void unmarkFlags(un32 inFlags) { itsFlags &= ~inFlags; }

protected:
	void run() override { itsBody(*this); }

private:
	std::function<void(qvFunctionProgressThread&)> itsBody;
	bool* itsDeleted;
};
