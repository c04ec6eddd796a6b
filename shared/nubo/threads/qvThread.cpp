#include "threads/qvThread.h"

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "threads/qvStMutex.h"

std::atomic<un32> qvThread::itsTotalThreadCount{0};
std::atomic<un32> qvThread::itsTotalThreadsCreated{0};
std::atomic<un32> qvThread::itsTotalThreadsDeleted{0};
thread_local qvThread* qvThread::thisThread = nullptr;

qvMemMutex& qvThread::criticalSection()
{
	static qvMemMutex* const theMutex = new qvMemMutex(qvGetFileLine(__FILE__, __LINE__).c_str());
	return *theMutex;
}

std::map<std::thread::id, qvThread*>& qvThread::threadMap()
{
	static auto* const theMap = new std::map<std::thread::id, qvThread*>();
	return *theMap;
}

qvThread::qvThread() = default;

qvThread::~qvThread()
{
	const std::thread::id theID = getThreadID();
	if (theID != std::thread::id{})
		unRegisterThread(theID, this);
	if (thisThread == this)
		thisThread = nullptr;
}

void qvThread::registerThread(std::thread::id inID, qvThread* inThread)
{
	thisThread = inThread;
	qvStMutex theLock(criticalSection());
	if (inThread && inThread->getState() != stopped)
	{
		auto& theMap = threadMap();
		auto theIt = theMap.find(inID);
		if (theIt == theMap.end() || theIt->second != inThread)
		{
			theMap[inID] = inThread;
			++itsTotalThreadCount;
		}
	}
}

void qvThread::unRegisterThread(std::thread::id inID, qvThread* inThread)
{
	qvStMutex theLock(criticalSection());
	auto& theMap = threadMap();
	auto theIt = theMap.find(inID);
	if (theIt != theMap.end() && theIt->second == inThread)
		theMap.erase(theIt);
}

qvThread* qvThread::FindThread(std::thread::id inID)
{
	if (inID == std::thread::id{})
		return nullptr;
	qvStMutex theLock(criticalSection());
	auto& theMap = threadMap();
	auto theIt = theMap.find(inID);
	return theIt == theMap.end() ? nullptr : theIt->second;
}

qvThread* qvThread::FindThread(const std::string& inName)
{
	qvStMutex theLock(criticalSection());
	for (const auto& [theID, theThread] : threadMap())
		if (theThread->getName() == inName)
			return theThread;
	return nullptr;
}

size_t qvThread::runningThreadsCount()
{
	qvStMutex theLock(criticalSection());
	return threadMap().size();
}

qvMainThread* qvThread::getMainThread()
{
	static qvMainThread theMainThread;
	return &theMainThread;
}

namespace
{
// Constructed before main, while only one thread runs.
struct qvMainThreadInit
{
	qvMainThreadInit() { qvThread::getMainThread(); }
} sMainThreadInit;
}

qvThread* qvThread::getCurrentThread()
{
	return thisThread ? thisThread : getMainThread();
}

void qvThread::registerMainThread(qvThread* inThread)
{
	thisThread = inThread;
}

void qvThread::registerThread(qvThread* inThread)
{
	thisThread = inThread;
}

void qvThread::markServiceThread()
{
	thisThread = getMainThread();
}

std::string qvThread::to_string(std::thread::id inID)
{
	if (inID == std::thread::id{})
		return "thread::id of a non-executing thread";
	std::ostringstream theStream;
	theStream << inID;
	return theStream.str();
}

qvMainThread::qvMainThread()
{
	itsName = "main thread";
	setState(running);
	std::srand(static_cast<unsigned>(std::time(nullptr)));
}
