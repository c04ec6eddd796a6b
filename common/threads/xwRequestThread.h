// The base of every worker thread that talks to the central server. doRequest sends one request
// on the central connection (or on a connection given for a login), waits for it while watching
// the thread's abort event, re-logs in silently when the user's connection is gone and retries
// once when the server takes no requests (1037).
//
// The contract of every worker thread: the owner creates it with new and starts it with
// xwThreadLauncher::launchThread; run builds each request on its own stack, sends it with
// doRequest(request, true, null, true), moves the progress after each step and at the end
// completes the progress and sets the success flag; an error leaves run as an exception (the
// thread's error message) or stays on the thread when doRequest did not throw; the owner's
// threadIsDone reads the results, after which the thread deletes itself.
#pragma once

#include <mutex>
#include <shared_mutex>

#include "controllers/qvProgressThread.h"
#include "messages/qvErrorMessage.h"

class qvNetObjectHandler;
class qvNetRequest;

class xwRequestThread : public qvProgressThread
{
public:
	// The server refuses requests for now; another server of the set may have to be reached.
	static constexpr un16 kNoIncomingRequests = 1037;
	static constexpr un16 kConnectionClosed = 514;
	static constexpr const char* kConnectionClosedText =
	    "Connection to Corvane Central has been closed.  Please check your network connection and try again.";

	xwRequestThread() = default;
	~xwRequestThread() override;

	// From the worker thread only. A null connection means the logged-on user's, made alive first;
	// a connection given is used as it is. True when the request succeeded; otherwise its error is
	// copied to the thread and thrown with inThrowOnError, else false is returned. A raised abort
	// event throws 257. The request has left the connection handler when this returns or throws.
	bool doRequest(qvNetRequest& ioRequest, bool inThrowOnError, qvNetObjectHandler* inConnection,
	               bool inRetryOnReconnect);
	// Makes sure the user's connection is alive, re-logging in silently with the saved data when it
	// is not; 514 when that fails.
	void throwIfWexholdConnectionBroken();

	// The error recorded on the thread: steps that ignore a failed request clear it.
	const qvErrorMessage& getThreadError() const { return itsErrorMessage; }
	void clearThreadError() { itsErrorMessage.clear(); }

private:
	// Holds the guard shared on a live user connection, re-logging in when needed.
	std::shared_lock<std::shared_mutex> useUserConnection();
	// With the guard held exclusively.
	void reLogIn();
	// Closes the user's connection after a refusal, unless another thread has replaced it already.
	void closeUserConnection(qvNetObjectHandler* inConnection);
	// Closes the user's connection, whichever it is, after a refusal on a given connection; true
	// when the given one was the user's (and is gone).
	bool closeUserConnectionBesides(qvNetObjectHandler* inGiven);
};
