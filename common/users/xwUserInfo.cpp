#include "users/xwUserInfo.h"

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netrequests/vuzNReqGetSessionInfo.h"
#include "netrequests/vuzNReqGetUserPrivileges.h"
#include "threads/xwRequestThread.h"
#include "util/qvStringUtils.h"

xwUserInfo gUser;

xwUserInfo::~xwUserInfo() = default;

void xwUserInfo::userHasLoggedIn(qvPlatform inPlatform, const std::string& inHost, un16 inPort,
                                 const std::string& inPassword, vuzClientType inClientType, bool inSingleSignOn,
                                 qvNetObjectHandler* inConnection)
{
	itsPlatform = inPlatform;
	itsHost = inHost;
	itsPort = inPort;
	itsPassword = inPassword;
	itsClientType = inClientType;
	itsSingleSignOn = inSingleSignOn;
	itsWexholdHandler.store(inConnection);
	itsLoggedIn.store(true);
}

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

void xwUserInfo::requestSessionInfo(xwRequestThread* inThread, bool inRefresh)
{
	qvAssert(inThread);
	un32 theFirst = 0;
	un32 theSecond = 0;
	vuzNReqGetSessionInfo theSession(inRefresh, itsSessionInfo, theFirst, theSecond);
	inThread->doRequest(theSession, true, nullptr, true);
	vuzNReqGetUserPrivileges thePrivileges;
	inThread->doRequest(thePrivileges, true, nullptr, true);
}

bool xwUserInfo::canAdminAll() const
{
	return isLoggedIn() && itsAdmin && itsDNSAdmin && itsIPAMAdmin && itsDHCPAdmin && itsApplianceAdmin;
}

bool xwUserInfo::canAnalyzeZones() const
{
	if (itsDNSAdmin)
		return true;
	// A copy: the settings may be replaced by a reload meanwhile.
	const vuzSystemSettings theSettings = gConfig.itsSystemSettings;
	const std::string theValue = theSettings.get("OnlyDNSAdminCanAnalyzeZones");
	un32 theNumber = 0;
	return !theValue.empty() && qvStringUtils::strToUn32(theValue.c_str(), theNumber) && theNumber == 0;
}

void xwUserInfo::throwIfNotLoggedIn() const
{
	if (!isLoggedIn())
		throw qvException(1032, "Unable to perform operation because you are not logged in.");
}

bool xwUserInfo::isWexholdConnectionActive() const
{
	const qvNetObjectHandler* const theConnection = itsWexholdHandler.load();
	return theConnection && theConnection->isConnectionActive();
}

void xwUserInfo::closeWexholdConnection(qvNetObjectHandler* inConnection)
{
	qvNetObjectHandler* const theStored = itsWexholdHandler.load();
	qvAssert(! inConnection || ! theStored || (inConnection == theStored));
	qvNetObjectHandler* const theConnection = inConnection ? inConnection : theStored;
	if (theConnection)
	{
		if (theConnection->getState() != qvThread::stopped)
			theConnection->stop(qvThread::stopReason_none, false);
		// Joins a thread that has stopped by itself too, so that deleting it is safe.
		theConnection->stopAndWait(qvThread::stopReason_none);
		delete theConnection;
	}
	// A connection that is not the stored one leaves the stored one in place.
	if (theConnection != theStored && theStored)
		return;
	itsWexholdHandler.store(nullptr);
	itsLoggedIn.store(false);
}
