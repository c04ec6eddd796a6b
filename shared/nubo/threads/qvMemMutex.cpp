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

bool qvMemMutex::walk(std::thread::id inThreadID, std::vector<ChainLink>* outLinks) const
{
	std::set<std::thread::id> theVisited{inThreadID};
	const auto& theBlocked = blockedThreads();
	const qvMemMutex* theMutex = this;
	for (;;)
	{
		const std::thread::id theOwner = theMutex->getOwner();
		if (theOwner == std::thread::id{})
			return true;
		if (outLinks)
			outLinks->push_back({theMutex->describe(), theOwner});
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

std::string qvMemMutex::chainText(std::thread::id inThreadID, const std::vector<ChainLink>& inLinks)
{
	std::string theText = describeThread(inThreadID);
	for (const auto& theLink : inLinks)
		theText += "->[" + theLink.itsMutex + "]-" + describeThread(theLink.itsOwner);
	return theText;
}

bool qvMemMutex::safeToBlock(std::thread::id inThreadID, std::string* outChain) const
{
	if (!outChain)
		return walk(inThreadID, nullptr);
	std::vector<ChainLink> theLinks;
	const bool theSafe = walk(inThreadID, &theLinks);
	*outChain += chainText(inThreadID, theLinks);
	return theSafe;
}

bool qvMemMutex::doLock(std::thread::id inThreadID)
{
	// A free mutex is taken at once: a thread that does not wait closes no cycle, so only a
	// thread that is to wait is entered among the blocked ones and walks the chain.
	if (pthread_mutex_trylock(&itsMutex) == 0)
		return true;
	bool theInserted = false;
	bool theDeadlock = false;
	std::vector<ChainLink> theLinks;
	{
		qvStMutex theGuard(guard());
		theInserted = blockedThreads().emplace(inThreadID, this).second;
		// A cycle seen by the first walk is confirmed by a second one: the owners may have moved on.
		if (isLocked() && !walk(inThreadID, nullptr) && !walk(inThreadID, &theLinks))
		{
			theDeadlock = true;
			if (theInserted)
				blockedThreads().erase(inThreadID);
		}
	}
	if (theDeadlock)
	{
		// Names are looked up only now, with the guard released.
		const std::string theChain = "Detected deadlock. " + chainText(inThreadID, theLinks);
		qvInfoLog::log(0, theChain);
		qvAssert(false);
		throw qvException(261, theChain.c_str());
	}
	const bool theResult = qvSimpleMemMutex::doLock(inThreadID);
	if (theInserted)
	{
		qvStMutex theGuard(guard());
		blockedThreads().erase(inThreadID);
	}
	return theResult;
}
