// The message that the stand-in pushes unasked (0x20B4), and the thread that pushes it. A
// SendMessage handler queues its text; the pusher sends it to every logged-on connection from its
// own thread, so that no connection's thread waits for the server's list of connections.
#pragma once

#include <deque>
#include <string>

#include "netobjects/qvNetRequest.h"
#include "threads/qvEvent.h"
#include "threads/qvMemMutex.h"
#include "threads/qvThread.h"

// Body: the text. The client's answer carries nothing.
class sxPushedMessage : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20B4;

	explicit sxPushedMessage(const std::string& inText);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_Message"; }
	std::string getName() const override { return "Message"; }
};

// The texts waiting to be pushed; it outlives the pusher thread, so a late handler can still queue.
class sxPushQueue
{
public:
	void add(const std::string& inText);
	// Takes every queued text.
	std::deque<std::string> take();
	qvSingleEvent& event() { return itsEvent; }

private:
	qvMemMutex itsMutex{"sxPushQueue"};
	std::deque<std::string> itsTexts;
	qvSingleEvent itsEvent;
};

class sxMessagePusher : public qvThread
{
public:
	// Checks for a stop at least this often (ms).
	static constexpr un32 kWakeInterval = 500;

	explicit sxMessagePusher(sxPushQueue& inQueue) : itsQueue(inQueue) {}
	void run() override;

private:
	sxPushQueue& itsQueue;
};
