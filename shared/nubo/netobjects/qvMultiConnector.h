// One attempt of connectToAnyServer: a thread that connects to one address of a host with several
// addresses and completes the connect handshake there. The caller reads its members only after
// the thread has stopped, and takes the handler of the attempt it chooses.
#pragma once

#include <string>

#include "netobjects/qvConnectionInfo.h"
#include "threads/qvThread.h"
#include "util/qvIPv6.h"

class qvNetObjectHandler;

class qvMultiConnector : public qvThread
{
public:
	qvMultiConnector(const qvIPv6& inAddress, un16 inPort, const std::string& inServerName, un16 inRequiredVersion,
	                 bool inCompress);
	// Stops and deletes the handler it still holds, after stopping the thread.
	~qvMultiConnector() override;

	const qvIPv6& getAddress() const { return itsAddress; }
	// The handler made by run: null while running and when connecting failed.
	qvNetObjectHandler* getHandler() const { return itsHandler; }
	// Hands the handler over; the connector no longer holds it.
	qvNetObjectHandler* takeHandler();
	qvConnectionInfo& getConnectionInfo() { return itsConnectionInfo; }

	// The server's answer asked for a re-check.
	bool itsChecked = false;
	// The server's key was refused: the address is not tried again.
	bool itsKeyRefused = false;

protected:
	void run() override;

private:
	qvIPv6 itsAddress;
	un16 itsPort;
	std::string itsServerName;
	un16 itsRequiredVersion;
	qvConnectionInfo itsConnectionInfo;
	bool itsCompress;
	qvNetObjectHandler* itsHandler = nullptr;
};
