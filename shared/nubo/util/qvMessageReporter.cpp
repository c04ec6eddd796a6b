/*
 * Delivers texts meant for the user to one process-wide destination: a queue emptied from the
 * front by a reader, the log, or standard error. One mutex guards both the destination and the
 * queue, and it stays held while a message is written out, so two reports do not mix. The
 * exception handler at the end turns exceptions into error messages and sends them down the same
 * path.
 */
#include "util/qvMessageReporter.h"

#include <cxxabi.h>

#include <iostream>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

qvMessageReporter::messageDestination qvMessageReporter::itsDestination = qvMessageReporter::destination_queue;

qvMemMutex& qvMessageReporter::mutex()
{
	// Allocated once and not deleted, so a report made while static objects are being destroyed
	// still finds a live mutex.
	static qvMemMutex* const theMutex = new qvMemMutex(nullptr);
	return *theMutex;
}

std::list<qvMessageReporter::messageQueueStruct>& qvMessageReporter::queue()
{
	static auto* const theQueue = new std::list<messageQueueStruct>();
	return *theQueue;
}

void qvMessageReporter::setDestination(messageDestination inDestination)
{
	qvStMutex theLock(mutex());
	// Messages already queued stay there; getFirstMessage still hands them out after a switch.
	itsDestination = inDestination;
}

qvMessageReporter::messageDestination qvMessageReporter::getDestination()
{
	qvStMutex theLock(mutex());
	return itsDestination;
}

void qvMessageReporter::reportMessage(messageLevel inLevel, const qvMessage& inMessage)
{
	try
	{
		qvStMutex theLock(mutex());
		if (inMessage.empty())
			return;
		switch (itsDestination)
		{
		case destination_queue:
		{
			// The plain copy: template and values, without an error message's code.
			const qvMessage thePlain(inMessage);
			for (const messageQueueStruct& theEntry : queue())
				if (theEntry.itsLevel == inLevel && theEntry.itsMessage == thePlain)
					return;
			queue().push_back(messageQueueStruct{inLevel, thePlain});
			break;
		}
		case destination_log:
			if (qvInfoLog::wants(inLevel))
				qvInfoLog::log(inLevel, inMessage.buildMessage());
			break;
		case destination_stderr:
			std::cerr << inMessage.buildMessage() << std::endl;
			break;
		}
	}
	catch (abi::__forced_unwind&)
	{
		// The GNU runtime cancels a thread by unwinding its stack with this exception; swallowing
		// it in the handler below would abort the process.
		throw;
	}
	catch (...)
	{
		// Reporting never disturbs the caller.
	}
}

bool qvMessageReporter::getFirstMessage(messageLevel& outLevel, qvMessage& outMessage)
{
	qvStMutex theLock(mutex());
	if (queue().empty())
		return false;
	messageQueueStruct& theEntry = queue().front();
	outLevel = theEntry.itsLevel;
	outMessage = theEntry.itsMessage;
	queue().pop_front();
	return true;
}

size_t qvMessageReporter::queuedCount()
{
	qvStMutex theLock(mutex());
	return queue().size();
}

qvErrorMessage qvExceptionHandler::exceptionAsErrMessage(const std::exception& inException)
{
	return qvThread::exceptionToErrorMessage(inException);
}

void qvExceptionHandler::displayException(const std::exception& inException)
{
	qvMessageReporter::reportMessage(qvMessageReporter::level_error, exceptionAsErrMessage(inException));
}

void qvExceptionHandler::displayUnhandledException(un32 inNumber)
{
	std::string theWhat = "unknown";
	// A number of 12 gives the text unknown:12.
	if (inNumber != 0xFFFFFFFFu)
		theWhat += ":" + std::to_string(inNumber);
	displayException(qvException(qvStandardTexts::makeUnexpectedException(theWhat)));
}
