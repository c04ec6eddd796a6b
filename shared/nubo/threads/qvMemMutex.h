// The recursive mutex with deadlock detection that every lock of the library uses.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "threads/qvSimpleMemMutex.h"

class qvMemMutex : public qvSimpleMemMutex
{
public:
	explicit qvMemMutex(const char* inName = nullptr) : qvSimpleMemMutex(inName) {}

	// False when blocking would close a cycle of waiting threads; appends the walked chain
	// to outChain when given. Called with the checker's guard held.
	bool safeToBlock(std::thread::id inThreadID, std::string* outChain = nullptr) const;

	// One step of a walked chain: the mutex's text and the thread that owns it.
	struct ChainLink
	{
		std::string itsMutex;
		std::thread::id itsOwner;
	};

	// The text of a mutex in a deadlock report: its number, or "name(number)".
	std::string describe() const;

	// The mutex a thread is waiting for inside lock, or null (diagnostics).
	static const qvMemMutex* waitingFor(std::thread::id inThreadID);

protected:
	bool doLock(std::thread::id inThreadID) override;

private:
	// The deadlock walk; records the links it passes when outLinks is given.
	bool walk(std::thread::id inThreadID, std::vector<ChainLink>* outLinks) const;
	// The report text of a walked chain. Looks thread names up in the registry, so it must
	// run without the checker's guard (the registry's own lock takes the guard).
	static std::string chainText(std::thread::id inThreadID, const std::vector<ChainLink>& inLinks);

	static qvSimpleMemMutex& guard();
	static std::map<std::thread::id, const qvMemMutex*>& blockedThreads();
};
