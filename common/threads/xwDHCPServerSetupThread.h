// Adds a DHCP server to the central server's set, shows the log lines the server sends back, then
// refreshes the session and reloads the configuration cache. The user name and the passwords typed
// for the new server are handed to the central server and kept nowhere else.
#pragma once

#include <string>
#include <vector>

#include "messages/qvException.h"
#include "threads/xwRequestThread.h"
#include "util/qvIPv6.h"
#include "voskdns/voskDHCPServerSecurity.h"
#include "voskdns/voskDHCPServerType.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPServerSetupThread : public xwRequestThread
{
public:
	static constexpr un16 kCannotConnect = 5376;
	static constexpr un16 kCannotConnectOther = 5377;
	static constexpr un16 kProxyUnreachable = 515;
	static constexpr un16 kProxyUnreachableOther = 518;
	static constexpr const char* kLocalProxy = "127.0.0.1";

	xwDHCPServerSetupThread(const std::string& inServerName, const std::string& inProxyName, const qvIPv6& inAddress,
	                        voskDHCPServerType inServerType, const std::string& inUserName,
	                        const std::string& inPassword, const std::string& inEnablePassword,
	                        voskDHCPServerSecurity inSecurity, const std::vector<vuzCustomFieldValue>& inValues);
	~xwDHCPServerSetupThread() override;

	void run() override;

	// The exception a failed add is reported with: the connection failures in words that name the
	// server (and the proxy when one was used), anything else as the server sent it.
	static qvException mapAddFailure(const qvErrorMessage& inError, const std::string& inServerName,
	                                 const std::string& inProxyName);

private:
	void addServer();

	std::string itsServerName;
	std::string itsProxyName;
	qvIPv6 itsAddress;
	voskDHCPServerType itsServerType;
	std::string itsUserName;
	std::string itsPassword;
	std::string itsEnablePassword;
	voskDHCPServerSecurity itsSecurity;
	std::vector<vuzCustomFieldValue> itsCustomFieldValues;
};
