// The recursive mutex with deadlock detection that every lock of the library uses.
#pragma once

#include <map>
#include <string>

#include "threads/qvSimpleMemMutex.h"

class qvMemMutex : public qvSimpleMemMutex
{
public:
	explicit qvMemMutex(const char* inName = nullptr) : qvSimpleMemMutex(inName) {}

	// False when blocking would close a cycle of waiting threads; appends the walked chain
	// to outChain when given. Called with the checker's guard held.
	bool safeToBlock(std::thread::id inThreadID, std::string* outChain = nullptr) const;

	// The text of a mutex in a deadlock report: its number, or "name(number)".
	std::string describe() const;

	// The mutex a thread is waiting for inside lock, or null (diagnostics).
	static const qvMemMutex* waitingFor(std::thread::id inThreadID);

protected:
	bool doLock(std::thread::id inThreadID) override;

private:
	static qvSimpleMemMutex& guard();
	static std::map<std::thread::id, const qvMemMutex*>& blockedThreads();
};
