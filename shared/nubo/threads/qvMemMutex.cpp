#include "threads/qvMemMutex.h"

#include <set>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

namespace
{
// The text of a thread in a deadlock report: its id, or "name(id)" when it has a name.
std::string describeThread(std::thread::id inID)
{
	const std::string theID = qvThread::to_string(inID);
	const qvThread* theThread = qvThread::FindThread(inID);
	if (theThread && !theThread->getName().empty())
		return theThread->getName() + "(" + theID + ")";
	return theID;
}
}

// Created before main and never freed, so that locks taken during static destruction still work.
qvSimpleMemMutex& qvMemMutex::guard()
{
	static qvSimpleMemMutex* const theGuard = new qvSimpleMemMutex("qvMemMutex");
	return *theGuard;
}

std::map<std::thread::id, const qvMemMutex*>& qvMemMutex::blockedThreads()
{
	static auto* const theMap = new std::map<std::thread::id, const qvMemMutex*>();
	return *theMap;
}

namespace
{
// Make both exist before main, while only one thread runs.
struct qvMemMutexInit
{
	qvMemMutexInit()
	{
		qvMemMutex theProbe("");
		theProbe.lock();
		theProbe.unlock();
	}
} sMemMutexInit;
}

const qvMemMutex* qvMemMutex::waitingFor(std::thread::id inThreadID)
{
	qvStMutex theGuard(guard());
	auto theIt = blockedThreads().find(inThreadID);
	return theIt == blockedThreads().end() ? nullptr : theIt->second;
}

std::string qvMemMutex::describe() const
{
	const std::string theNumber =
	    std::to_string(static_cast<un32>(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFFFFFu));
	if (itsName.empty())
		return theNumber;
	return itsName + "(" + theNumber + ")";
}

bool qvMemMutex::safeToBlock(std::thread::id inThreadID, std::string* outChain) const
{
	std::set<std::thread::id> theVisited{inThreadID};
	if (outChain)
		*outChain += describeThread(inThreadID);
	const auto& theBlocked = blockedThreads();
	const qvMemMutex* theMutex = this;
	for (;;)
	{
		const std::thread::id theOwner = theMutex->getOwner();
		if (theOwner == std::thread::id{})
			return true;
		if (outChain)
			*outChain += "->[" + theMutex->describe() + "]-" + describeThread(theOwner);
		if (!theVisited.insert(theOwner).second)
			return false;
		auto theIt = theBlocked.find(theOwner);
		if (theIt == theBlocked.end())
			return true;
		theMutex = theIt->second;
		if (!theMutex)
			return true;
	}
}

bool qvMemMutex::doLock(std::thread::id inThreadID)
{
	bool theInserted = false;
	{
		qvStMutex theGuard(guard());
		theInserted = blockedThreads().emplace(inThreadID, this).second;
		if (isLocked() && !safeToBlock(inThreadID))
		{
			std::string theChain = "Detected deadlock. ";
			if (!safeToBlock(inThreadID, &theChain))
			{
				if (theInserted)
					blockedThreads().erase(inThreadID);
				qvInfoLog::log(0, theChain);
				qvAssert(false);
				throw qvException(261, theChain.c_str());
			}
		}
	}
	const bool theResult = qvSimpleMemMutex::doLock(inThreadID);
	if (theInserted)
	{
		qvStMutex theGuard(guard());
		blockedThreads().erase(inThreadID);
	}
	return theResult;
}
