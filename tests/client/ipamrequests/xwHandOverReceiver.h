// Test double of a window that receives device rows and ping rows: the connection's handler thread
// calls it while reading a reply, and it hands what it gets to a thread of its own, as a window
// hands rows to its main thread. The rows are read back once that thread has ended.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/xwIPAMRangeListInterface.h"
#include "netrequests/vuzNReqPing.h"

namespace xwtest
{
struct PingRow
{
	qvIPv6 itsAddress;
	bool itsReached = false;
};

class HandOverReceiver : public xwIPAMRangeListInterface, public vuzNReqPing::responseDelegate
{
public:
	HandOverReceiver() : itsOwnThread([this] { takeRows(); }) {}
	~HandOverReceiver() override { finish(); }
	HandOverReceiver(const HandOverReceiver&) = delete;
	HandOverReceiver& operator=(const HandOverReceiver&) = delete;

	void addIPAMEntry(const entry& inEntry) override { handOver(inEntry); }
	void addPingReply(const qvIPv6& inAddress, bool inReached) override { handOver(PingRow{inAddress, inReached}); }

	// Ends the receiving thread once it has taken every row handed over; then the rows may be read.
	void finish()
	{
		{
			std::lock_guard<std::mutex> theLock(itsMutex);
			itsDone = true;
		}
		itsWakeUp.notify_all();
		if (itsOwnThread.joinable())
			itsOwnThread.join();
	}
	const std::vector<entry>& entries() const { return itsEntries; }
	const std::vector<PingRow>& pings() const { return itsPings; }
	// The threads that called the receiver.
	std::set<std::thread::id> callers() const
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		return itsCallers;
	}

private:
	using row = std::variant<entry, PingRow>;

	void handOver(row inRow)
	{
		{
			std::lock_guard<std::mutex> theLock(itsMutex);
			itsQueue.push_back(std::move(inRow));
			itsCallers.insert(std::this_thread::get_id());
		}
		itsWakeUp.notify_all();
	}

	void takeRows()
	{
		// Bounded: a test that never finishes the receiver gives up after ten seconds.
		const auto theDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		std::unique_lock<std::mutex> theLock(itsMutex);
		while (std::chrono::steady_clock::now() < theDeadline)
		{
			itsWakeUp.wait_until(theLock, theDeadline, [this] { return itsDone || !itsQueue.empty(); });
			while (!itsQueue.empty())
			{
				row theRow = std::move(itsQueue.front());
				itsQueue.pop_front();
				if (entry* theEntry = std::get_if<entry>(&theRow))
					itsEntries.push_back(std::move(*theEntry));
				else
					itsPings.push_back(std::get<PingRow>(theRow));
			}
			if (itsDone)
				break;
		}
	}

	mutable std::mutex itsMutex;
	std::condition_variable itsWakeUp;
	std::deque<row> itsQueue;
	std::set<std::thread::id> itsCallers;
	bool itsDone = false;
	// Touched by the receiving thread only, until it has ended.
	std::vector<entry> itsEntries;
	std::vector<PingRow> itsPings;
	std::thread itsOwnThread;
};
} // namespace xwtest
