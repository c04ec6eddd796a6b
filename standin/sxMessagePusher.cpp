/*
 * Passes texts from the threads that queue them to the thread that sends them. add stores a text
 * under the mutex and raises the event, which cuts short the sleep in run; run then takes the
 * whole batch and gives each text to the server with the queue's mutex free.
 */
#include "sxMessagePusher.h"

#include "sxServer.h"
#include "threads/qvStMutex.h"

sxPushedMessage::sxPushedMessage(const std::string& inText)
{
	itsWriter.putString(inText);
}

void sxPushQueue::add(const std::string& inText)
{
	{
		qvStMutex theLock(itsMutex);
		itsTexts.push_back(inText);
	}
	itsEvent.raise();
}

std::deque<std::string> sxPushQueue::take()
{
	// Lowered before the texts are taken: a text queued after this raises it again.
	itsEvent.lower();
	qvStMutex theLock(itsMutex);
	std::deque<std::string> theTexts;
	theTexts.swap(itsTexts);
	return theTexts;
}

void sxMessagePusher::run()
{
	while (!needsToStop())
	{
		qvThread::sleep(kWakeInterval, &itsQueue.event());
		if (needsToStop())
			break;
		for (const std::string& theText : itsQueue.take())
			if (sxServer* const theServer = sxServer::getCurrentStandin())
				theServer->pushToLoggedOn(theText);
	}
}
