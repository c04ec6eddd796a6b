// The queue of texts meant for the user, and the conversion of caught exceptions into them.
#pragma once

#include <exception>
#include <list>

#include "messages/qvErrorMessage.h"
#include "threads/qvMemMutex.h"

class qvMessageReporter
{
public:
	enum messageDestination
	{
		destination_queue = 0,
		destination_log = 1,
		destination_stderr = 2
	};
	// The numbering of the log levels; the programs report errors and information.
	typedef int messageLevel;
	static constexpr messageLevel level_error = 0;
	static constexpr messageLevel level_info = 4;

	struct messageQueueStruct
	{
		messageLevel itsLevel;
		qvMessage itsMessage;
	};

	static void setDestination(messageDestination inDestination);
	static messageDestination getDestination();
	// Reports one message; never throws. An empty message is ignored, and a message already queued
	// at the same level is not queued twice. The queue keeps a plain copy (template and values).
	static void reportMessage(messageLevel inLevel, const qvMessage& inMessage);
	static void reportMessage(const qvMessage& inMessage) { reportMessage(level_error, inMessage); }
	// Takes the oldest message out of the queue; false, with the outputs untouched, when it is empty.
	static bool getFirstMessage(messageLevel& outLevel, qvMessage& outMessage);
	static size_t queuedCount();

private:
	static qvMemMutex& mutex();
	static messageDestination itsDestination;
	static std::list<messageQueueStruct>& queue();
};

class qvExceptionHandler
{
public:
	static qvErrorMessage exceptionAsErrMessage(const std::exception& inException);
	// Converts the exception and reports it at the error level.
	static void displayException(const std::exception& inException);
	// Reports a failure whose exception was caught without a type; the number names the place that
	// caught it (0xFFFFFFFF: none).
	static void displayUnhandledException(un32 inNumber = 0xFFFFFFFFu);
};
