// The resolver threads: a slow or hanging system resolver must not outlast the caller's time-out
// or abort event. A lookup that the caller gives up on is never cancelled inside the resolver: it
// is handed to abandon() and finishes on its own; its result is dropped.
#pragma once

#include <netdb.h>

#include <string>
#include <vector>

#include "threads/qvThread.h"
#include "util/qvIPv6.h"

// Forward lookup of a connect by name: the resolver's list for one host.
class qvConnectLookupThread : public qvThread
{
public:
	explicit qvConnectLookupThread(const std::string& inHost);
	~qvConnectLookupThread() override;

	// The list (owned by the thread until taken); valid once the done event is raised.
	addrinfo* takeResult();

protected:
	void run() override;

private:
	std::string itsHost;
	addrinfo* itsResult = nullptr;
};

// Forward (host to addresses) or reverse (address to name) lookup of the name lookuper.
class qvLookupThread : public qvThread
{
public:
	explicit qvLookupThread(const std::string& inHostName);
	explicit qvLookupThread(const qvIPv6& inAddress);
	~qvLookupThread() override;

	bool isReverse() const { return itsReverse; }
	// Results, valid once the done event is raised.
	const std::vector<qvIPv6>& getAddresses() const { return itsAddresses; }
	const std::vector<std::string>& getHostNames() const { return itsHostNames; }

protected:
	void run() override;

private:
	bool itsReverse;
	std::string itsHostName;
	qvIPv6 itsAddress;
	std::vector<qvIPv6> itsAddresses;
	std::vector<std::string> itsHostNames;
};

namespace qvLookup
{
// Takes ownership of a started lookup thread that nobody waits for any more; it is joined and
// deleted once it has stopped (checked whenever a lookup is abandoned or finished).
void abandon(qvThread* inThread);
// Joins and deletes a lookup thread whose done event was raised (or that never started).
void finish(qvThread* inThread);
// Number of abandoned lookups that are still running.
size_t abandonedCount();
}
