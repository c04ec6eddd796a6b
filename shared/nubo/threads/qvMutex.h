// The abstract named lock.
#pragma once

#include <string>

class qvMutex
{
public:
	explicit qvMutex(const char* inName) : itsName(inName ? inName : "") {}
	qvMutex(const qvMutex&) = delete;
	qvMutex& operator=(const qvMutex&) = delete;
	virtual ~qvMutex() = default;

	// True when the calling thread holds the mutex afterwards.
	virtual bool lock() = 0;
	virtual void unlock() = 0;
	virtual bool isLocked() const = 0;

	const std::string& getName() const { return itsName; }

protected:
	std::string itsName;
};

// The source position "file:line" (base name of the file) that names a mutex.
std::string qvGetFileLine(const char* inFile, int inLine);
