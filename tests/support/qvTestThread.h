// Threads for tests: a qvThread whose body is a function, and the process set-up that the
// library's programs do first (signal thread, main thread registration).
#pragma once

#include <functional>
#include <utility>

#include "threads/qvThread.h"

// ThreadSanitizer loses track of the synchronisation of a thread that is unwinding after a
// cancellation inside a blocking call, and then reports every later lock of that thread as a
// race. Tests that cancel threads skip themselves in such a build.
#if defined(__SANITIZE_THREAD__)
constexpr bool kQvThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kQvThreadSanitizer = true;
#else
constexpr bool kQvThreadSanitizer = false;
#endif
#else
constexpr bool kQvThreadSanitizer = false;
#endif

// Runs the given function as the thread's body.
class qvFunctionThread : public qvThread
{
public:
	explicit qvFunctionThread(std::function<void(qvFunctionThread&)> inBody, qvThread* inParent = nullptr)
	    : qvThread(inParent ? inParent : qvThread::getCurrentThread()), itsBody(std::move(inBody))
	{
	}
	~qvFunctionThread() override
	{
		// A test that failed half-way must not leave a running thread behind its object.
		stopAndWait(stopReason_none);
	}

protected:
	void run() override { itsBody(*this); }

private:
	std::function<void(qvFunctionThread&)> itsBody;
};

// Call at the start of every test that uses threads, signals or child processes (tests run on
// the main thread, so this is what main would do first). Idempotent.
inline void qvTestInitThreads()
{
	qvThread::Init();
}
