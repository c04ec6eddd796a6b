// The server object of the updater daemon: the process identity and command line, the start-up
// check, the table of requests the daemon answers, and the package work of yqPackageManager,
// whose map is loaded when the object is made and saved when it goes.
#pragma once

#include <vector>

#include "common/yqPackageManager.h"
#include "netobjects/server/qvServer.h"

class yqServer : public qvServer, public yqPackageManager
{
public:
	static constexpr un16 kDefaultPort = 4603;
	static constexpr un32 kDefaultConnectionLimit = 100;
	// A connection that has not logged on within this time from its handshake is closed, so that
	// connections that never log on do not keep the places of the connection limit: the central
	// server logs on at once.
	static constexpr un32 kLogOnTimeLimit = 120000;

	yqServer(const qv::project& inProject, un16 inPort, un32 inConnectionLimit);
	~yqServer() override;

	int execute(int inArgc, char* inArgv[]) override;
	bool needsToStop() const override;
	bool parseMainArgs(std::vector<argument>& ioArguments) override;
	void print_help() override;
	int statusHealth() override;
	bool initialize() override;
	// Refuses to run as any user but root (263), then the server's start-up and the response table.
	void preRun() override;
	void run() override;
	void postRun() override;
	void handleException(const std::exception& inException) override;
	void stop() override;

	// The running daemon's server object, or null.
	static yqServer* getCurrentUpdater();

protected:
	qvIPv6 countedAddress(const qvIPv6& inPeer) const override;
};
