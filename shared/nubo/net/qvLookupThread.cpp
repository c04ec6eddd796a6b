/*
 * Runs system resolver calls on threads of their own and disposes of those threads. A waiter hands
 * its thread to one of two calls: finish() joins and deletes it at once, abandon() parks it in a
 * process-wide list guarded by one mutex. The list has no cleaner of its own; each qvLookup call
 * sweeps it and deletes the lookups whose done event is raised. Results and errors stay inside the
 * thread object, so they must be taken before finish().
 */
#include "net/qvLookupThread.h"

#include <algorithm>
#include <list>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "net/qvIPEndpoint.h"
#include "threads/qvMemMutex.h"
#include "threads/qvStMutex.h"

namespace
{
constexpr const char* kCannotLocate = "Unable to locate the server \"$s\".";

qvMemMutex& abandonedMutex()
{
	static qvMemMutex sMutex("qvLookup");
	return sMutex;
}

std::list<qvThread*>& abandonedThreads()
{
	static std::list<qvThread*> sThreads;
	return sThreads;
}

void joinAndDelete(qvThread* inThread)
{
	inThread->join(false);
	delete inThread;
}

// Joins and deletes the abandoned lookups that have finished meanwhile.
void reapAbandoned()
{
	std::list<qvThread*> theFinished;
	{
		// The lock covers only the move to a local list; the joins run after it is released, so a
		// thread slow to leave does not block others that abandon or count lookups.
		qvStMutex theLock(abandonedMutex());
		std::list<qvThread*>& theThreads = abandonedThreads();
		for (auto theIt = theThreads.begin(); theIt != theThreads.end();)
		{
			if ((*theIt)->getDoneEvent()->isRaised())
			{
				theFinished.push_back(*theIt);
				theIt = theThreads.erase(theIt);
			}
			else
				++theIt;
		}
	}
	for (qvThread* const theThread : theFinished)
		joinAndDelete(theThread);
}
}

void qvLookup::abandon(qvThread* inThread)
{
	if (inThread != nullptr)
	{
		qvStMutex theLock(abandonedMutex());
		abandonedThreads().push_back(inThread);
	}
	reapAbandoned();
}

void qvLookup::finish(qvThread* inThread)
{
	if (inThread != nullptr)
		joinAndDelete(inThread);
	reapAbandoned();
}

size_t qvLookup::abandonedCount()
{
	reapAbandoned();
	qvStMutex theLock(abandonedMutex());
	return abandonedThreads().size();
}

// ---- connect lookup

// No parent: an abandoned lookup may outlive the thread that started it.
qvConnectLookupThread::qvConnectLookupThread(const std::string& inHost) : qvThread(nullptr), itsHost(inHost)
{
	setName("qvConnectLookupThread");
}

qvConnectLookupThread::~qvConnectLookupThread()
{
	// Owners delete a lookup once it has stopped; the join makes sure it has also left the object.
	stopAndWait(stopReason_none);
	if (itsResult != nullptr)
		::freeaddrinfo(itsResult);
}

addrinfo* qvConnectLookupThread::takeResult()
{
	addrinfo* const theResult = itsResult;
	// Cleared so that the destructor does not free a list the caller now owns; a second call gives
	// null.
	itsResult = nullptr;
	return theResult;
}

void qvConnectLookupThread::run()
{
	itsResult = qvIPEndpoint::getAddressInfo(itsHost.c_str());
}

// ---- name lookuper's thread

qvLookupThread::qvLookupThread(const std::string& inHostName)
    : qvThread(nullptr), itsReverse(false), itsHostName(inHostName)
{
	setName("qvLookupThread");
}

qvLookupThread::qvLookupThread(const qvIPv6& inAddress) : qvThread(nullptr), itsReverse(true), itsAddress(inAddress)
{
	setName("qvLookupThread");
}

qvLookupThread::~qvLookupThread()
{
	stopAndWait(stopReason_none);
}

void qvLookupThread::run()
{
	un16 theResult = 0;
	std::string theSubject;
	if (!itsReverse)
	{
		theSubject = itsHostName;
		theResult = qvIPEndpoint::getHostAddresses(itsHostName.c_str(), itsAddresses);
	}
	else
	{
		qvAssert(itsAddress.isLegal());
		theSubject = itsAddress.dottedFormat(true);
		std::string theName;
		// The resolver's number is cut to 16 bits; a small negative one stays non-zero (-2 becomes
		// 65534) and still reaches the throw below.
		theResult = static_cast<un16>(qvIPEndpoint::getHostName(itsAddress, theName));
		if (theResult == 0 && !theName.empty())
		{
			itsHostNames.clear();
			itsHostNames.push_back(theName);
		}
	}
	if (theResult != 0)
		throw qvException(theResult, kCannotLocate, 's', theSubject);
}
