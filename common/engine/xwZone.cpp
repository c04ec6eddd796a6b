/*
 * Gives each zone instance its identity, its place in sorted sets, its capabilities and its
 * display texts. The constructor interns the names and derives the reverse kind from them; update
 * leaves name, type and view alone and replaces state such as the category, the signing keys and
 * the scope. The capability tests combine that state with what the server, reached through the
 * view, can do. Some also read the access flags, which are all true until setAccessFlags runs.
 * compare defines the order behind both sorts by name and type.
 */
#include "engine/xwZone.h"

#include <cstring>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "util/qvStringUtils.h"
#include "util/xwStringHashMap.h"
#include "voskdns/voskDNSServiceCapabilities.h"

namespace
{
const qvStringUtils::enumStrMapEntry kZoneTypeNameMap[] = {
    {zt_master, "Master"},         {zt_slave, "Slave"},
    {zt_hint, "Hint"},             {zt_stub, "Stub"},
    {zt_forward, "Forward"},       {zt_delegationOnly, "Delegation only"},
    {zt_staticStub, "Static stub"}, {zt_include, "Include"},
    {0, nullptr}};

// The place of each zone type in the zone order: masters first, slaves last.
const int kZoneTypeRank[] = {0, 7, 4, 5, 2, 1, 6, 3};

// The table is indexed by the type's number, so a new type needs its own entry; numbers past
// zt_include rank 8, behind every listed type.
int rank(qvZoneType inType)
{
	return inType <= zt_include ? kZoneTypeRank[inType] : 8;
}

bool endsWith(const char* inText, const char* inSuffix)
{
	const size_t theLength = std::strlen(inText);
	const size_t theSuffix = std::strlen(inSuffix);
	// The length test must come first: with a shorter text the subtraction would wrap and the
	// comparison would read outside it.
	return theLength >= theSuffix && std::memcmp(inText + theLength - theSuffix, inSuffix, theSuffix) == 0;
}

// strcmp promises only the sign of its result, so this brings it to -1, 0 or 1.
int sign(int inValue)
{
	return inValue < 0 ? -1 : (inValue > 0 ? 1 : 0);
}
}

xwStringHashMap& xwZone::sStringHashMap()
{
	// Never freed: interned names live until the end of the process.
	static xwStringHashMap* const theMap = new xwStringHashMap();
	return *theMap;
}

xwZone::xwZone(const std::string& inName, un32 inZoneID, xwView* inView, qvZoneType inType, bool inEnabled,
               voskZoneCategory inCategory, bool inADIntegrated, bool inSigned, const std::string& inKSK,
               const std::string& inZSK, const std::string& inZoneScope, const std::string& inReplicationGroupName,
               bool inExistsOnServer)
    : itsZoneID(inZoneID), itsView(inView), itsType(inType), itsCategory(inCategory), itsADIntegrated(inADIntegrated),
      itsEnabled(inEnabled), itsSigned(inSigned), itsKSK(inKSK), itsZSK(inZSK),
      itsReplicationGroupName(inReplicationGroupName), itsExistsOnServer(inExistsOnServer), itsZoneScope(inZoneScope)
{
	itsName = sStringHashMap().put(inName);
	// Equal names get the same stored pointer, which lets xwZoneFilterInstancesOfZone compare
	// lower-case names by address.
	itsLowerCaseName = sStringHashMap().put(qvStringUtils::lowercase(inName));
	// The suffix starts with a dot: 2.0.192.in-addr.arpa. is an IPv4 reverse zone, but
	// in-addr.arpa. itself counts as forward, and so does a name without the final dot.
	if (endsWith(itsLowerCaseName, ".in-addr.arpa."))
		itsReverseKind = reverse_ipv4;
	else if (endsWith(itsLowerCaseName, ".ip6.arpa."))
		itsReverseKind = reverse_ipv6;
	else
		itsReverseKind = reverse_forward;
	// The configuration-wide flag is only switched on, here and in update; a zone that loses its
	// scope does not clear it.
	if (!inZoneScope.empty())
		gConfig.setHasZoneScopes(true);
}

void xwZone::update(bool inExistsOnServer, bool inEnabled, voskZoneCategory inCategory, bool inADIntegrated,
                    bool inSigned, const std::string& inKSK, const std::string& inZSK,
                    const std::string& inZoneScope, const std::string& inReplicationGroupName)
{
	// Copied first: the caller may pass this zone's own texts.
	std::string theKSK = inKSK;
	std::string theZSK = inZSK;
	std::string theScope = inZoneScope;
	std::string theGroup = inReplicationGroupName;
	itsExistsOnServer = inExistsOnServer;
	itsEnabled = inEnabled;
	itsCategory = inCategory;
	itsADIntegrated = inADIntegrated;
	itsSigned = inSigned;
	itsKSK = std::move(theKSK);
	itsZSK = std::move(theZSK);
	itsZoneScope = std::move(theScope);
	itsReplicationGroupName = std::move(theGroup);
	if (!itsZoneScope.empty())
		gConfig.setHasZoneScopes(true);
}

void xwZone::setAccessFlags(bool in1, bool in2, bool in3, bool in4, bool in5, bool in6)
{
	const xwServer* const theServer = getServer();
	// A zone scope, or a zone without a server, loses flag 4 whatever the caller passes. The
	// result is fixed at this moment, so a later change of scope takes effect on it only with
	// another call.
	const bool theEditable =
	    !isZoneScope() && theServer &&
	    voskDNSServiceCapabilities::supportsEditingZoneOptions(itsType, theServer->getNameServerSubType());
	const bool theFlags[6] = {in1, in2, in3, in4 && theEditable, in5, in6};
	for (int i = 0; i < 6; ++i)
		itsAccessFlags[i] = theFlags[i];
}

void xwZone::setReplication(zxZoneReplication inReplication, const std::string& inPartitionName)
{
	itsReplication = inReplication;
	itsPartitionName = inPartitionName;
}

xwServer* xwZone::getServer()
{
	return itsView ? itsView->getServer() : nullptr;
}

const xwServer* xwZone::getServer() const
{
	return itsView ? itsView->getServer() : nullptr;
}

const char* xwZone::getZoneTypeString(qvZoneType inType)
{
	return qvStringUtils::mapEnumToStr(inType, kZoneTypeNameMap);
}

void xwZone::getAsZoneInfo(vuzZoneInfo& outInfo) const
{
	qvAssert(itsView);
	outInfo.value1 = itsZoneID;
	outInfo.value2 = getServer() ? getServer()->getID() : kNoObjectID;
	outInfo.text1 = itsView ? itsView->getName(false) : std::string();
	outInfo.text2 = itsName;
	outInfo.value3 = itsType;
}

bool xwZone::hasNonMasterInstance() const
{
	// The walk only goes forward along the links, so the answer covers all instances of the name
	// only when asked of the first one.
	for (const xwZone* theZone = this; theZone; theZone = theZone->itsNextInstance)
		if (theZone->itsType != zt_master)
			return true;
	return false;
}

bool xwZone::isRepresentativeZoneWithScopes() const
{
	if (isZoneScope())
		return false;
	for (const xwZone* theZone = itsNextInstance; theZone; theZone = theZone->itsNextInstance)
		if (theZone->isZoneScope())
			return true;
	return false;
}

bool xwZone::isCloudZone() const
{
	const xwServer* const theServer = getServer();
	return theServer && theServer->isCloudService();
}

bool xwZone::supportsDNSSEC() const
{
	const xwServer* const theServer = getServer();
	return theServer && theServer->supportsDNSSEC();
}

bool xwZone::supportsDNSSECSigning() const
{
	const xwServer* const theServer = getServer();
	return theServer && theServer->supportsDNSSECSigning();
}

bool xwZone::supportsAutoCreatingApexRecords() const
{
	const xwServer* const theServer = getServer();
	return theServer && theServer->supportsAutoCreatingApexRecords();
}

bool xwZone::supportsDNSPolicies() const
{
	const xwServer* const theServer = getServer();
	// Index 3 is flag 4, which setAccessFlags clears for scopes and for servers whose zone options
	// cannot be edited.
	return theServer && theServer->supportsDNSPolicies() && itsExistsOnServer && itsAccessFlags[3];
}

bool xwZone::supportsZoneScopes() const
{
	return supportsDNSPolicies() && itsReverseKind == reverse_forward &&
	       (itsType == zt_master || itsType == zt_slave);
}

bool xwZone::supportsComments() const
{
	return itsCategory == voskZoneCategory_static && !itsSigned && !isCloudZone();
}

bool xwZone::supportsEditingSerial() const
{
	// A zone without a server is not a cloud zone, so this is true for it, unlike the tests that
	// ask the server.
	return !isCloudZone();
}

bool xwZone::supportsEditingMaster() const
{
	return !isCloudZone();
}

bool xwZone::supportsHavingSlaveInstances() const
{
	const xwServer* const theServer = getServer();
	return !isZoneScope() && theServer &&
	       voskDNSServiceCapabilities::supportsHavingSlaveInstances(theServer->getNameServerSubType());
}

bool xwZone::supportsZoneReplication() const
{
	return itsType == zt_master && !isZoneScope() && !itsSigned && itsExistsOnServer;
}

bool xwZone::supportsEnableDisableZone() const
{
	const xwServer* const theServer = getServer();
	// Index 2 is flag 3. The null test for the server belongs to this list because the last line
	// reads the server without one.
	if (!itsAccessFlags[2] || itsType != zt_master || !itsExistsOnServer || itsCategory != voskZoneCategory_static ||
	    itsSigned || isCloudZone() || !theServer)
		return false;
	for (const xwZone* theZone = itsNextInstance; theZone; theZone = theZone->itsNextInstance)
		if (theZone->itsType != zt_master)
			return false;
	return theServer->getNameServerSubType() == voskNameServerSubType_bind9;
}

// Active Directory comes before redundancy: a zone with both shows [AD Integrated - corp], while a
// redundant zone alone shows [Redundant G1 - ns1].
std::string xwZone::getAuthority() const
{
	const xwServer* const theServer = getServer();
	const std::string theServerName = theServer ? theServer->getName() : std::string();
	if (itsADIntegrated)
	{
		const std::string theDirectory = theServer ? theServer->getDirectoryText() : std::string();
		return theDirectory.empty() ? "[AD Integrated]" : "[AD Integrated - " + theDirectory + "]";
	}
	if (!itsReplicationGroupName.empty())
		return "[Redundant " + itsReplicationGroupName + " - " + theServerName + "]";
	return theServerName;
}

std::string xwZone::getFullName() const
{
	std::string theText = itsName;
	const xwServer* const theServer = getServer();
	const std::string theServerName = theServer ? theServer->getName() : std::string();
	// A named view ends the text here, as in example.com. in internal on ns1; a scope without one
	// gives example.com. [east] on ns1.
	if (itsView && !itsView->getName(false).empty())
		return theText + " in " + itsView->getFullName();
	if (isZoneScope())
		theText += " [" + itsZoneScope + "]";
	if (!itsADIntegrated)
		theText += " on " + theServerName;
	return theText;
}

// Without the type the text begins with a space, so it can be put right after a name: view
// internal, scope east and server ns1 give " in internal [east] on ns1". The view part is left out
// when the configuration has no views.
std::string xwZone::getFullNameSuffix(bool inWithType) const
{
	std::string theText;
	if (inWithType)
		theText = std::string(getZoneTypeString(itsType)) + " ";
	if (itsView && !itsView->getName(false).empty() && gConfig.hasViews())
		theText += " in " + itsView->getName(false);
	if (isZoneScope())
		theText += " [" + itsZoneScope + "]";
	const xwServer* const theServer = getServer();
	if (itsADIntegrated)
	{
		const std::string theDirectory = theServer ? theServer->getDirectoryText() : std::string();
		theText += theDirectory.empty() ? std::string(" in Active Directory") : " in " + theDirectory;
	}
	else
		theText += " on " + (theServer ? theServer->getName() : std::string());
	return theText;
}

int xwZone::compareTypes(const xwZone* inZone1, const xwZone* inZone2)
{
	if (inZone1->itsType != inZone2->itsType)
	{
		qvAssert((inZone1->getType() <= zt_include) && (inZone2->getType() <= zt_include));
		// The difference is not reduced to one step: a master against a slave gives 0 - 7 = -7, so
		// callers may use only the sign.
		return rank(inZone1->itsType) - rank(inZone2->itsType);
	}
	if (inZone1->itsReverseKind != inZone2->itsReverseKind)
		return inZone1->itsReverseKind < inZone2->itsReverseKind ? -1 : 1;
	return 0;
}

// An ordered set treats a result of 0 as the same zone, so every field that tells two instances
// apart has to be compared before the end.
int xwZone::compare(const xwZone* inZone1, const xwZone* inZone2, bool inNameFirst)
{
	qvAssert(inZone1->getView() || inZone2->getView());
	const int theNames = sign(std::strcmp(inZone1->itsLowerCaseName, inZone2->itsLowerCaseName));
	if (theNames != 0 && inNameFirst)
		return theNames;
	if (const int theTypes = compareTypes(inZone1, inZone2))
		return theTypes;
	if (theNames != 0)
		return theNames;
	// A zone without a view sorts before every zone of equal type, reverse kind and name that has
	// one, so it can serve as a lower bound in a search.
	if (!inZone1->itsView || !inZone2->itsView)
	{
		if (inZone1->itsView == inZone2->itsView)
			return 0;
		return inZone1->itsView ? 1 : -1;
	}
	const xwServer* const theServer1 = inZone1->getServer();
	const xwServer* const theServer2 = inZone2->getServer();
	const un32 theID1 = theServer1 ? theServer1->getID() : kNoObjectID;
	const un32 theID2 = theServer2 ? theServer2->getID() : kNoObjectID;
	if (theID1 != theID2)
		return theID1 < theID2 ? -1 : 1;
	const std::string& theScope1 = inZone1->itsZoneScope;
	const std::string& theScope2 = inZone2->itsZoneScope;
	if (theScope1 != theScope2)
	{
		const int theScopes = sign(qvStringUtils::stringCompare(theScope1.c_str(), theScope2.c_str(), false));
		if (theScopes != 0)
			return theScopes;
		// Scopes that differ only in letter case are still two instances.
		return sign(std::strcmp(theScope1.c_str(), theScope2.c_str()));
	}
	return sign(qvStringUtils::stringCompare(inZone1->itsView->getName(false).c_str(),
	                                         inZone2->itsView->getName(false).c_str(), false));
}
