// Adds a DNS server to the central server's management, then reloads the session and the cache.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"
#include "util/qvIPv6.h"
#include "voskdns/voskNameServerType.h"
#include "voskdns/vuzNetTypes.h"

class xwServerSetupThread : public xwRequestThread
{
public:
	// inServerName ends with a dot; inProxyName empty or "127.0.0.1" when the central server
	// reaches the DNS server itself.
	xwServerSetupThread(const std::string& inServerName, const std::string& inProxyName, const qvIPv6& inAddress,
	                    un16 inPort, voskNameServerType inType, const std::vector<vuzCustomFieldValue>& inValues);
	~xwServerSetupThread() override;

	void run() override;

	std::string itsServerName;
	std::string itsProxyName;
	qvIPv6 itsAddress;
	un16 itsPort;
	voskNameServerType itsType;
	std::vector<vuzCustomFieldValue> itsCustomFieldValues;
};
