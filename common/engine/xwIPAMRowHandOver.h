// The way device rows and ping replies reach a window that belongs to one thread (the main thread
// that built it): the connection thread that reads a device-list or ping reply hands each row over
// here, under this object's mutex and in the order of arrival, and the window's own thread takes
// them and applies them to its entries and rows, which no other thread touches. A row given on the
// window's own thread is not queued: the window applies it at once, after taking what was handed
// over before it.
#pragma once

#include <atomic>
#include <thread>
#include <variant>
#include <vector>

#include "engine/xwIPAMRangeListInterface.h"
#include "threads/qvMemMutex.h"
#include "util/qvIPv6.h"

class xwIPAMRowHandOver
{
public:
	// One ping reply: the host at the address answered or not.
	struct pingReply
	{
		qvIPv6 itsAddress;
		bool itsReplied = false;
	};
	typedef std::variant<xwIPAMRangeListInterface::entry, pingReply> row;

	// The constructing thread is the window's own thread.
	xwIPAMRowHandOver();
	xwIPAMRowHandOver(const xwIPAMRowHandOver&) = delete;
	xwIPAMRowHandOver& operator=(const xwIPAMRowHandOver&) = delete;

	// On another thread: queues a copy of the row and answers true. On the window's own thread:
	// false, and the caller applies the row itself.
	bool handOver(const xwIPAMRangeListInterface::entry& inEntry);
	bool handOver(const qvIPv6& inAddress, bool inReplied);
	// The window's own thread: moves the rows handed over so far into outRows (emptied first), in
	// their order of arrival; false when there were none. Without rows it costs one atomic load.
	bool take(std::vector<row>& outRows);
	// The window's own thread: drops the rows handed over so far.
	void clear();

private:
	bool queue(row&& inRow);

	const std::thread::id itsOwnThread;
	qvMemMutex itsMutex{"xwIPAMRowHandOver"};
	std::vector<row> itsRows;
	// Whether itsRows holds anything; written under the mutex, read without it.
	std::atomic<bool> itsHasRows{false};
};
