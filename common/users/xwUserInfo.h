// The user logged on to the central server: the session record the server returned and the user's
// privileges.
#pragma once

#include <array>
#include <string>

#include "voskdns/vuzNetTypes.h"

class xwUserInfo
{
public:
	const vuzSessionInfo& getSessionInfo() const { return itsSessionInfo; }
	vuzSessionInfo& getSessionInfo() { return itsSessionInfo; }
	void setSessionInfo(const vuzSessionInfo& inInfo) { itsSessionInfo = inInfo; }
	const std::string& getCurrentUserName() const { return itsSessionInfo.userName; }

	void setUserPriv(bool inFlag1, bool inFlag2, bool inFlag3, bool inFlag4, bool inDNSAccess, bool inIPAMAccess,
	                 bool inDHCPAccess, bool inDNSAdmin, bool inDHCPAdmin, bool inIPAMAdmin, bool inAdmin,
	                 bool inApplianceAdmin, bool inFurther1, bool inFurther2, bool inFurther3, bool inFurther4,
	                 bool inFurther5);

	bool canAccessDNS() const { return itsDNSAccess; }
	bool canAccessIPAM() const { return itsIPAMAccess; }
	bool canAccessDHCP() const { return itsDHCPAccess; }
	bool canAdminDNS() const { return itsDNSAdmin; }
	bool canAdminIPAM() const { return itsIPAMAdmin; }
	bool canAdminDHCP() const { return itsDHCPAdmin; }
	bool isAdmin() const { return itsAdmin; }
	bool canAdminAppliances() const { return itsApplianceAdmin; }
	const std::array<bool, 5>& getFurtherPrivileges() const { return itsFurtherPrivileges; }

private:
	vuzSessionInfo itsSessionInfo;
	std::array<bool, 4> itsUnusedFlags{};
	bool itsDNSAccess = false;
	bool itsIPAMAccess = false;
	bool itsDHCPAccess = false;
	bool itsDNSAdmin = false;
	bool itsIPAMAdmin = false;
	bool itsDHCPAdmin = false;
	bool itsAdmin = false;
	bool itsApplianceAdmin = false;
	std::array<bool, 5> itsFurtherPrivileges{};
};

extern xwUserInfo gUser;
