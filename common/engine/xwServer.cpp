/*
 * Keeps the data of one DNS server and answers what can be done with it. Construction and later
 * refreshes both go through update, so they fill the same fields. Most capability questions
 * combine the server's current state with a lookup by subtype in voskDNSServiceCapabilities. Views
 * are created on demand, found by name, ID or position, and handed out as pointers into the
 * server's own list. The configuration cache knows the object from the end of its constructor
 * until its destructor.
 */
#include "engine/xwServer.h"

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "voskdns/voskDNSServiceCapabilities.h"

// The row with the null text ends the table, because a lookup is given no length; new entries go
// before it.
const qvStringUtils::enumStrMapEntry xwServer::kDNSServerTypes[] = {
    {voskNameServerType_unknown, "Unknown"},
    {voskNameServerType_bind, "BIND 9"},
    {voskNameServerType_win, "Windows"},
    {voskNameServerType_unbound, "Unbound"},
    {voskNameServerType_generic, "Generic"},
    {voskNameServerType_azure, "Azure DNS"},
    {voskNameServerType_route53, "Amazon Route 53"},
    {voskNameServerType_ns1, "NS1"},
    {voskNameServerType_dyn, "Dyn DNS"},
    {voskNameServerType_akamai, "Akamai Fast DNS"},
    {0, nullptr}};

// Two Azure subtypes share one text, so a text cannot be turned back into a single subtype.
const qvStringUtils::enumStrMapEntry xwServer::kDNSServerSubtypes[] = {
    {voskNameServerSubType_win2003, "Windows 2003"},
    {voskNameServerSubType_win2008, "Windows 2008"},
    {voskNameServerSubType_win2012, "Windows 2012"},
    {voskNameServerSubType_win2016, "Windows 2016"},
    {voskNameServerSubType_win2019, "Windows 2019"},
    {voskNameServerSubType_win2022, "Windows 2022"},
    {voskNameServerSubType_bind9, "BIND 9"},
    {voskNameServerSubType_unbound, "Unbound"},
    {voskNameServerSubType_azure, "Azure DNS"},
    {voskNameServerSubType_azure2, "Azure DNS"},
    {voskNameServerSubType_route53, "Amazon Route 53"},
    {voskNameServerSubType_ns1, "NS1"},
    {voskNameServerSubType_dyn, "Dyn DNS"},
    {voskNameServerSubType_akamai, "Akamai Fast DNS"},
    {0, nullptr}};

xwServer::xwServer(un32 inID, const std::string& inName, const std::string& inProxyName, const qvIPv6& inAddress,
                   const qvIPv6& inSecondAddress, qvPlatform inPlatform, vuzServerState inState,
                   const std::string& inStatusText, un16 inPort, voskNameServerType inType,
                   voskNameServerSubType inSubType, const std::string& inServerTypeText,
                   const std::string& inDirectoryText, const std::string& inExtraText, bool in1, bool in2, bool in3,
                   bool in4, bool in5, bool in6, bool in7, bool in8, bool in9, bool inUsable)
    : itsID(inID)
{
	// Fills the members that have no initialiser, such as the state and the port. It must run
	// before addServer, which makes the object known to the cache.
	update(inName, inProxyName, inAddress, inSecondAddress, inPlatform, inState, inStatusText, inPort, inType,
	       inSubType, inServerTypeText, inDirectoryText, inExtraText, in1, in2, in3, in4, in5, in6, in7, in8, in9,
	       inUsable);
	gConfig.addServer(this);
}

// The three windows have to be detached, by passing null to their setters, before the server is
// deleted; otherwise a window could go on using a server that is gone.
xwServer::~xwServer()
{
	qvAssert(itsOptionsWindow == 0);
	qvAssert(itsLogWindow == 0);
	qvAssert(itsStatsWindow == 0);
	gConfig.removeServer(this);
}

void xwServer::update(const std::string& inName, const std::string& inProxyName, const qvIPv6& inAddress,
                      const qvIPv6& inSecondAddress, qvPlatform inPlatform, vuzServerState inState,
                      const std::string& inStatusText, un16 inPort, voskNameServerType inType,
                      voskNameServerSubType inSubType, const std::string& inServerTypeText,
                      const std::string& inDirectoryText, const std::string& inExtraText, bool in1, bool in2,
                      bool in3, bool in4, bool in5, bool in6, bool in7, bool in8, bool in9, bool inUsable)
{
	itsName = inName;
	itsProxyName = inProxyName;
	itsAddress = inAddress;
	itsSecondAddress = inSecondAddress;
	itsPlatform = inPlatform;
	itsState = inState;
	itsStatusText = inStatusText;
	itsPort = inPort;
	itsType = inType;
	itsSubType = inSubType;
	itsServerTypeText = inServerTypeText;
	itsDirectoryText = inDirectoryText;
	itsExtraText = inExtraText;
	// Stored from index 0: in1 lands in itsAccessFlags[0], which getAccessFlag(1) reads.
	const bool theFlags[9] = {in1, in2, in3, in4, in5, in6, in7, in8, in9};
	for (int i = 0; i < 9; ++i)
		itsAccessFlags[i] = theFlags[i];
	itsUsable = inUsable;
}

std::string xwServer::getNameServerSubTypeString() const
{
	// A subtype without a table row gives an empty text.
	return qvStringUtils::mapEnumToStr(itsSubType, kDNSServerSubtypes, "");
}

bool xwServer::isAccessible() const
{
	return itsUsable && (itsState == serverState_ok || itsState == serverState_usable5 ||
	                     itsState == serverState_warning);
}

// Not the opposite of isAccessible: a usable server in serverState_warning answers true to both,
// while one that is not usable is inaccessible and has a warning.
bool xwServer::hasWarning() const
{
	return !(itsUsable && (itsState == serverState_ok || itsState == serverState_usable5));
}

bool xwServer::isWinServer() const
{
	return voskDNSServiceCapabilities::isWinServerType(itsSubType);
}

bool xwServer::isAgentFree() const
{
	return isWinServer() && !itsProxyName.empty();
}

// Describes the kind of server, so the answer does not depend on whether the server can be
// reached.
bool xwServer::isCloudService() const
{
	return voskDNSServiceCapabilities::isCloudService(itsSubType);
}

bool xwServer::supportsAutoCreatingApexRecords() const
{
	return voskDNSServiceCapabilities::supportsAutoCreatingApexRecords(itsSubType);
}

// Here and in the questions below about the cache, policies, DNSSEC and zone creation,
// accessibility is asked first: a server that is down answers false even if its subtype has the
// ability.
bool xwServer::canClearCacheEntries() const
{
	return isAccessible() && voskDNSServiceCapabilities::supportsClearingDNSCache(itsSubType);
}

bool xwServer::canViewCacheEntries() const
{
	return isAccessible() && voskDNSServiceCapabilities::supportsViewingDNSCache(itsSubType);
}

bool xwServer::supportsDNSPolicies() const
{
	return isAccessible() && voskDNSServiceCapabilities::supportsDNSPolicies(itsSubType);
}

bool xwServer::supportsDNSSEC() const
{
	return isAccessible() && voskDNSServiceCapabilities::supportsDNSSEC(itsSubType);
}

bool xwServer::supportsDNSSECSigning() const
{
	return isAccessible() && voskDNSServiceCapabilities::supportsDNSSECSigning(itsSubType);
}

// Beside the zone type and subtype, the lookup is told whether the directory text is non-empty, so
// an update that fills or empties this text can change the answer.
bool xwServer::canCreateZone(qvZoneType inType, bool inADIntegrated) const
{
	return isAccessible() &&
	       voskDNSServiceCapabilities::supportsZoneType(inType, itsSubType, inADIntegrated, !itsDirectoryText.empty());
}

// Stops at the first view that has one; a server without views answers false.
bool xwServer::hasMasterZone() const
{
	for (const xwView& theView : itsViews)
		if (theView.hasMasterZone())
			return true;
	return false;
}

void xwServer::setOptionsWindow(xwWindow* inWindow)
{
	// A window may only fill an empty slot, so changing from one window to another needs a null in
	// between. Null is accepted at any time, even when the slot is already empty.
	qvAssert(itsOptionsWindow == 0 || inWindow == 0);
	itsOptionsWindow = inWindow;
}

void xwServer::setLogWindow(xwWindow* inWindow)
{
	qvAssert(itsLogWindow == 0 || inWindow == 0);
	itsLogWindow = inWindow;
}

void xwServer::setStatsWindow(xwWindow* inWindow)
{
	qvAssert(itsStatsWindow == 0 || inWindow == 0);
	itsStatsWindow = inWindow;
}

xwView* xwServer::getView(const std::string& inName)
{
	for (xwView& theView : itsViews)
	{
		const std::string theName = theView.getName(false);
		// The lengths are compared as well because stringCompare receives C strings, which end at
		// the first zero byte.
		if (theName.size() == inName.size() &&
		    qvStringUtils::stringCompare(theName.c_str(), inName.c_str(), false) == 0)
			return &theView;
	}
	return nullptr;
}

xwView* xwServer::getViewByID(un32 inID)
{
	for (xwView& theView : itsViews)
		if (theView.getID() == inID)
			return &theView;
	return nullptr;
}

xwView* xwServer::getNthView(un32 inIndex)
{
	for (xwView& theView : itsViews)
		if (inIndex-- == 0)
			return &theView;
	return nullptr;
}

void xwServer::getViews(std::vector<xwView*>& outViews, bool inAppend)
{
	// With inAppend set, the views of several servers can be gathered in one vector.
	if (!inAppend)
		outViews.clear();
	for (xwView& theView : itsViews)
		outViews.push_back(&theView);
}

xwView* xwServer::getOrCreateView(const std::string& inName, un32 inID)
{
	// An existing view is returned unchanged: inID is used only for a new view, so the result may
	// carry another ID than the one asked for.
	if (xwView* const theView = getView(inName))
		return theView;
	itsViews.emplace_back(inName, inID, this);
	return &itsViews.back();
}
