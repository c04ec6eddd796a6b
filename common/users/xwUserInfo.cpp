#include "users/xwUserInfo.h"

xwUserInfo gUser;

void xwUserInfo::setUserPriv(bool inFlag1, bool inFlag2, bool inFlag3, bool inFlag4, bool inDNSAccess,
                             bool inIPAMAccess, bool inDHCPAccess, bool inDNSAdmin, bool inDHCPAdmin, bool inIPAMAdmin,
                             bool inAdmin, bool inApplianceAdmin, bool inFurther1, bool inFurther2, bool inFurther3,
                             bool inFurther4, bool inFurther5)
{
	itsUnusedFlags = {inFlag1, inFlag2, inFlag3, inFlag4};
	itsDNSAccess = inDNSAccess;
	itsIPAMAccess = inIPAMAccess;
	itsDHCPAccess = inDHCPAccess;
	itsDNSAdmin = inDNSAdmin;
	// The ninth flag is the DHCP one, the tenth the IPAM one, although the fields run DNS, IPAM, DHCP.
	itsDHCPAdmin = inDHCPAdmin;
	itsIPAMAdmin = inIPAMAdmin;
	itsAdmin = inAdmin;
	itsApplianceAdmin = inApplianceAdmin;
	itsFurtherPrivileges = {inFurther1, inFurther2, inFurther3, inFurther4, inFurther5};
}
