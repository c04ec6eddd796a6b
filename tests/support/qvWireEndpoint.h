// Test helper: an endpoint without a connection for the transport's layers: it records what is
// written and hands out scripted reads.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "net/qvNetEndpoint.h"

namespace qvtest
{
// An endpoint that records every raw write and hands out reads from a script: a chunk is
// delivered (at most the room asked for), an empty chunk answers "no data yet" (258).
class WireEndpoint : public qvNetEndpoint
{
public:
	WireEndpoint() : qvNetEndpoint(nullptr, kNoTimeout) {}

	un16 connect(const qvIPv6&, un16) override { return 0; }
	un16 connectByName(const char*, un16) override { return 0; }
	un16 startListen(un16, const qvIPv6&) override { return 0; }
	qvNetEndpoint* accept() override { return nullptr; }
	un16 close() override
	{
		itsClosed = true;
		return 0;
	}
	bool isOpen() const override { return !itsClosed; }
	qvNetEndpoint* createEndpoint(qvEvent*, un32) override { return new WireEndpoint; }
	un16 netWrite(const void* inData, un32 inCount) override
	{
		if (itsWritesBeforeBreak == 0)
			return qvNetStatus::kBroken;
		if (itsWritesBeforeBreak > 0)
			--itsWritesBeforeBreak;
		itsWire.append(static_cast<const char*>(inData), inCount);
		++itsWrites;
		return 0;
	}
	un16 netRead(void* outData, un32& ioCount) override
	{
		++itsReads;
		itsTimeouts.push_back(getTimeout());
		if (itsScript.empty() || itsScript.front().empty())
		{
			if (!itsScript.empty())
				itsScript.pop_front();
			ioCount = 0;
			return qvNetStatus::kTimeout;
		}
		std::string& theChunk = itsScript.front();
		const un32 theCount = std::min<un32>(ioCount, static_cast<un32>(theChunk.size()));
		std::memcpy(outData, theChunk.data(), theCount);
		theChunk.erase(0, theCount);
		if (theChunk.empty())
			itsScript.pop_front();
		ioCount = theCount;
		return 0;
	}

	// Feeds the bytes one at a time with "no data" between them.
	void feedBytewise(const std::string& inBytes)
	{
		for (const char theByte : inBytes)
		{
			itsScript.emplace_back(1, theByte);
			itsScript.emplace_back();
		}
	}

	std::string itsWire;
	std::deque<std::string> itsScript;
	std::vector<un32> itsTimeouts;
	int itsWrites = 0;
	// The number of writes that succeed before every further one fails with 514 (-1: all succeed).
	int itsWritesBeforeBreak = -1;
	int itsReads = 0;
	bool itsClosed = false;
};
}
