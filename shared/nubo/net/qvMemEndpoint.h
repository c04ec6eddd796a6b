// An endpoint that reads from a block of memory, for parsing data in the transport's format
// without a connection. Writes are discarded.
#pragma once

#include <memory>

#include "net/qvNetEndpoint.h"

class qvMemEndpoint : public qvNetEndpoint
{
public:
	qvMemEndpoint(const void* inData, un32 inLength);
	~qvMemEndpoint() override;

	// Replaces the block with a copy of the new one and rewinds.
	void setBuffer(const void* inData, un32 inLength);

	un16 connect(const qvIPv6& inAddress, un16 inPort) override;
	un16 connectByName(const char* inHost, un16 inPort) override;
	un16 startListen(un16 inPort, const qvIPv6& inAddress) override;
	qvNetEndpoint* accept() override;
	un16 close() override;
	bool isOpen() const override { return itsOpen; }
	qvNetEndpoint* createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) override;
	un16 netWrite(const void* inData, un32 inCount) override;
	un16 netRead(void* outData, un32& ioCount) override;

	un32 getDataLength() const { return itsDataLength; }
	un32 getReadOffset() const { return itsReadOffset; }

private:
	bool itsOpen = true;
	std::unique_ptr<un8[]> itsBlock;
	un32 itsDataLength = 0;
	un32 itsReadOffset = 0;
};
