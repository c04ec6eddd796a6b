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
	// Bits 0 to 3 keep the four flags that nothing reads.
	const bool theFlags[] = {inFlag1,  inFlag2,   inFlag3,    inFlag4,    inDNSAccess,      inIPAMAccess,
	                         inDHCPAccess, inDNSAdmin, inIPAMAdmin, inDHCPAdmin, inAdmin, inApplianceAdmin,
	                         inFurther1, inFurther2, inFurther3, inFurther4, inFurther5};
	// The ninth parameter is the DHCP admin flag and the tenth the IPAM one, while the bits run DNS,
	// IPAM, DHCP: the list puts each into its own bit.
	un32 theBits = 0;
	for (size_t i = 0; i < std::size(theFlags); ++i)
		if (theFlags[i])
			theBits |= 1u << i;
	itsPrivileges.store(theBits, std::memory_order_release);
}

std::array<bool, 5> xwUserInfo::getFurtherPrivileges() const
{
	const un32 theBits = itsPrivileges.load(std::memory_order_acquire);
	std::array<bool, 5> theFurther{};
	for (size_t i = 0; i < theFurther.size(); ++i)
		theFurther[i] = (theBits & (kFurther << i)) != 0;
	return theFurther;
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
	constexpr un32 theAll = kAdmin | kDNSAdmin | kIPAMAdmin | kDHCPAdmin | kApplianceAdmin;
	return isLoggedIn() && (itsPrivileges.load(std::memory_order_acquire) & theAll) == theAll;
}

bool xwUserInfo::canAnalyzeZones() const
{
	if (canAdminDNS())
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
