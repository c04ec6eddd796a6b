// The user logged on to the central server: whether anybody is logged on, the central connection
// that carries every request, what a silent re-login needs (host, port, password, client type,
// single sign-on), the session record the server returned and the user's privileges.
//
// The connection is shared by every worker thread. Its guard is taken shared by a thread for as
// long as it uses the connection, and exclusively by the one thread that checks and replaces it
// (the silent re-login), closes it after a refusal or closes it at log-off, so that no thread goes
// on using a connection that another is deleting.
#pragma once

#include <array>
#include <atomic>
#include <shared_mutex>
#include <string>

#include "netrequests/vuzNReqLogin.h"
#include "qvPlatform.h"
#include "voskdns/vuzNetTypes.h"

class qvNetObjectHandler;
class xwRequestThread;

class xwUserInfo
{
public:
	// The port of the central server unless the server text names another.
	static constexpr un16 kDefaultPort = 1231;

	xwUserInfo() = default;
	xwUserInfo(const xwUserInfo&) = delete;
	xwUserInfo& operator=(const xwUserInfo&) = delete;
	// Leaves a connection that is still open alone: its thread may be past the point of joining.
	~xwUserInfo();

	bool isLoggedIn() const { return itsLoggedIn.load(); }
	// After a successful login: stores everything a re-login needs and the connection, and marks
	// the user logged on. The password stays in memory only.
	void userHasLoggedIn(qvPlatform inPlatform, const std::string& inHost, un16 inPort, const std::string& inPassword,
	                     vuzClientType inClientType, bool inSingleSignOn, qvNetObjectHandler* inConnection);

	const vuzSessionInfo& getSessionInfo() const { return itsSessionInfo; }
	vuzSessionInfo& getSessionInfo() { return itsSessionInfo; }
	void setSessionInfo(const vuzSessionInfo& inInfo) { itsSessionInfo = inInfo; }
	const std::string& getCurrentUserName() const { return itsSessionInfo.userName; }

	// The privileges reply: admin flags arrive combined with the access flag of their part.
	void setUserPriv(bool inFlag1, bool inFlag2, bool inFlag3, bool inFlag4, bool inDNSAccess, bool inIPAMAccess,
	                 bool inDHCPAccess, bool inDNSAdmin, bool inDHCPAdmin, bool inIPAMAdmin, bool inAdmin,
	                 bool inApplianceAdmin, bool inFurther1, bool inFurther2, bool inFurther3, bool inFurther4,
	                 bool inFurther5);
	// On the worker thread: the session record (into this object) and the privileges. Request
	// errors are thrown.
	void requestSessionInfo(xwRequestThread* inThread, bool inRefresh);

	bool canAccessDNS() const { return hasPrivilege(kDNSAccess); }
	bool canAccessIPAM() const { return hasPrivilege(kIPAMAccess); }
	bool canAccessDHCP() const { return hasPrivilege(kDHCPAccess); }
	bool canAdminDNS() const { return hasPrivilege(kDNSAdmin); }
	bool canAdminIPAM() const { return hasPrivilege(kIPAMAdmin); }
	bool canAdminDHCP() const { return hasPrivilege(kDHCPAdmin); }
	bool isAdmin() const { return hasPrivilege(kAdmin); }
	bool canAdminAppliances() const { return hasPrivilege(kApplianceAdmin); }
	// The five further privileges, in the order received.
	std::array<bool, 5> getFurtherPrivileges() const;
	// The right to add and manage cloud services: the first of the further privileges.
	bool canAdminCloud() const { return hasPrivilege(kFurther); }
	// The history privileges: every object's history may be viewed (the second further
	// privilege), or none unless the first says so (the third).
	bool canViewAllHistory() const { return hasPrivilege(kFurther << 1); }
	bool hasNoHistory() const { return hasPrivilege(kFurther << 2); }
	// Logged on with every admin privilege: central, DNS, IPAM, DHCP and appliances.
	bool canAdminAll() const;
	// DNS admins may; others only when the system setting "OnlyDNSAdminCanAnalyzeZones" is 0.
	bool canAnalyzeZones() const;
	// Throws 1032 when nobody is logged on.
	void throwIfNotLoggedIn() const;

	// ---- the central connection
	qvNetObjectHandler* getWexholdConnection() const { return itsWexholdHandler.load(); }
	bool isWexholdConnectionActive() const;
	// Stops, joins and deletes the connection (the given one, or the stored one with null) and
	// marks the user logged off. What a re-login needs is kept. A caller that closes the stored
	// connection while other threads may use it holds the guard exclusively.
	void closeWexholdConnection(qvNetObjectHandler* inConnection);
	std::shared_mutex& getConnectionGuard() { return itsConnectionGuard; }

	// ---- what a silent re-login uses
	const std::string& getHost() const { return itsHost; }
	un16 getPort() const { return itsPort; }
	const std::string& getPassword() const { return itsPassword; }
	vuzClientType getClientType() const { return itsClientType; }
	bool getSingleSignOn() const { return itsSingleSignOn; }
	qvPlatform getPlatform() const { return itsPlatform; }

private:
	std::atomic<bool> itsLoggedIn{false};
	qvPlatform itsPlatform = platform_unknown;
	std::atomic<qvNetObjectHandler*> itsWexholdHandler{nullptr};
	std::string itsHost;
	un16 itsPort = kDefaultPort;
	std::string itsPassword;
	bool itsSingleSignOn = false;
	vuzClientType itsClientType = vuzClientType_commandLine;
	vuzSessionInfo itsSessionInfo;
	// The privileges, one bit each (k... below). The privileges reply is read on the connection's
	// thread, perhaps while another thread decides what the user may do: the flags of one reply are
	// published together in one store, so that a reader sees all of one reply or all of the one
	// before, never a mix and never a torn value.
	static constexpr un32 kDNSAccess = 1u << 4;
	static constexpr un32 kIPAMAccess = 1u << 5;
	static constexpr un32 kDHCPAccess = 1u << 6;
	static constexpr un32 kDNSAdmin = 1u << 7;
	static constexpr un32 kIPAMAdmin = 1u << 8;
	static constexpr un32 kDHCPAdmin = 1u << 9;
	static constexpr un32 kAdmin = 1u << 10;
	static constexpr un32 kApplianceAdmin = 1u << 11;
	// The first of the five further privileges; the others follow it bit by bit.
	static constexpr un32 kFurther = 1u << 12;
	bool hasPrivilege(un32 inBit) const { return (itsPrivileges.load(std::memory_order_acquire) & inBit) != 0; }
	std::atomic<un32> itsPrivileges{0};
	std::shared_mutex itsConnectionGuard;
};

extern xwUserInfo gUser;
