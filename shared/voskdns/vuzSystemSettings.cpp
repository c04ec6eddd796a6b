/*
 * Keeps the central server's settings in two maps keyed by the same names: one holds the value
 * text, the other the type, description and flags. The default constructor fills both through
 * define. Afterwards a value changes through set, which checks the text by its type, or through
 * operator>>, which stores the received text as it comes. get and getSettingInfo are the lookups
 * the other readers build on, and both throw 2049 for a missing name. A password is encrypted
 * inside set, so the maps and the wire carry the same encrypted form and
 * setting::asDecryptedString turns it back into plain text.
 */
#include "voskdns/vuzSystemSettings.h"

#include "cryptor/qvCryptor.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "qvBuildConfig.h"
#include "util/qvStringUtils.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
// Marked noreturn so that a lookup can dereference its iterator right after the check, without an
// else branch.
[[noreturn]] void throwUnknown(const std::string& inName)
{
	throw qvException(2049, "System setting \"$s\" does not exist.", 's', inName);
}
} // namespace

std::string vuzSystemSettings::setting::asDecryptedString() const
{
	// set stores an empty password as empty text without encoding it, so there is nothing to
	// decode here.
	if (itsValue.empty())
		return std::string();
	return qvCryptor::decode(itsValue);
}

// The arguments of each define are name, default, type, shown in advanced, description and, where
// needed, sensitive. The defaults go into the map as written, without the checks of set, so a new
// entry must already have the form its type asks for, such as "1" for a boolean. Entries that are
// shown in advanced also need a description.
vuzSystemSettings::vuzSystemSettings()
{
	// The SNMP trap community and the Veltry connector's host are build settings of the site.
	define("pingTime", "300", type_number, false, "");
	define("willPing", "1", type_boolean, false, "");
	define("singleSignonEnabled", "0", type_boolean, false, "");
	define("singleSignonEnabledViaWeb", "0", type_boolean, false, "");
	define("singleSignonAvailable", "0", type_boolean, false, "");
	define("alwaysShowDiscoveryInfo", "0", type_boolean, true, "Always show discovery info");
	define("openScopeSubrangesAsScopes", "1", type_boolean, false, "");
	define("checkLeaseNames", "1", type_boolean, false, "");
	define("checkPoolCollisions", "1", type_boolean, false, "");
	define("checkSplitScopeReservationNames", "1", type_boolean, false, "");
	define("checkSplitScopeReservationDesc", "1", type_boolean, false, "");
	define("allowSplitPoolsForISCReservations", "0", type_boolean, false, "");
	define("ignoreMissingReverseZones", "1", type_boolean, false, "");
	define("warnDNSNamingConflicts", "0", type_boolean, false, "");
	define("pollDHCPServerLeaseHistory", "0", type_boolean, false, "");
	define("backupDHCPServers", "1", type_boolean, true, "Perform backup of MS and ISC DHCP servers");
	define("daysToRetainOldLeaseHistory", "90", type_number, false, "");
	define("oldLeaseHistoryFileName", "", type_string, false, "");
	define("daysToRetainLogMessages", "0", type_number, false, "");
	define("extraLoggingForAddressCollection", "0", type_boolean, false, "");
	define("showSaveCommentDialog", "", type_string, false, "");
	define("adSitesAndSubnetsEnabled", "1", type_boolean, false, "");
	define("adSitesAndSubnetsAvailable", "0", type_boolean, false, "");
	define("adSitesSyncLocationCF", "", type_string, false, "");
	define("adSitesSyncDescriptionCF", "", type_string, false, "");
	define("enforceADSiteInheritance", "1", type_boolean, false, "");
	define("createDelegationRecords", "1", type_boolean, false, "");
	define("reportDynamicOverwrite", "0", type_boolean, false, "");
	define("revertDynamicOverwrite", "0", type_boolean, false, "");
	define("deleteRangeWhenScopeDisappears", "0", type_boolean, false, "");
	// A tristate takes "0", "1" or "2"; set refuses "3" for this setting and the next, but would
	// accept an empty text.
	define("placeSubrangesInFolder", "0", type_tristate, false, "");
	define("syncScopeAndRangeNames", "0", type_tristate, false, "");
	define("syncScopeAndRangeDescription", "0", type_boolean, false, "");
	define("allowAllocateWithinContainers", "1", type_boolean, false, "");
	define("checkUnderscoresInHostsNames", "0", type_boolean, true, "Check for underscores in host names");
	define("monitorDHCPScopes", "0", type_boolean, false, "");
	define("monitorDHCPScopesMailServer", "", type_string, false, "");
	define("monitorDHCPScopesMailFrom", "", type_string, false, "");
	define("monitorUsingSNMPWalk", "1", type_boolean, true, "Enable collection of IP information from routers");
	define("adjustZT", "1", type_boolean, false, "");
	define("adjustZTBIND", "1", type_boolean, true, "Automatically adjust local zone transfer settings for BIND");
	define("SNMPTrapEnabled", "0", type_boolean, false, "");
	define("SNMPTrapServer", "", type_string, false, "");
	// 162 is the standard UDP port for SNMP traps.
	define("SNMPTrapPort", "162", type_number, false, "");
	define("SNMPTrapCommunity", QV_SNMP_TRAP_COMMUNITY, type_string, false, "");
	define("addressInUseHost", "1", type_boolean, false, "");
	define("addressInUseClaimed", "1", type_boolean, false, "");
	define("addressInUseCustomFields", "All IP Address Custom Fields", type_string, false, "");
	define("addressInUseHostPingTime", "1", type_number, false, "");
	define("initialInheritAccess", "1", type_boolean, true, "IP ranges/scopes inherit access by default");
	define("cloudsEnabled", "1", type_boolean, false, "");
	define("SOARecordHostmaster", "", type_string, true, "Default hostmaster SOA field in new zones");
	// An empty default is legal for a number: set accepts empty text too. Code that reads such a
	// setting must handle the empty case before it converts the text.
	define("SOARecordRefresh", "", type_number, true, "Default refresh SOA field in new zones");
	define("SOARecordRetry", "", type_number, true, "Default retry SOA field in new zones");
	define("SOARecordExpire", "", type_number, true, "Default expiry SOA field in new zones");
	define("SOARecordTTLofSOA", "", type_number, true, "Default TTL of SOA record in new zones");
	define("SOARecordBINDNegCaching", "", type_number, true, "Default negative caching SOA field in new zones (BIND)");
	define("SOARecordMSDNSDefaultTTL", "", type_number, true, "Default TTL SOA field in new zones (MS)");
	define("centralInfoLogLevel", "", type_number, true, "Logging level for Corvane Central (1-7)");
	define("centralInfoLogFile", "", type_string, true, "Log file for Corvane Central");
	define("showDNSSECKeyTags", "1", type_boolean, true, "Show DNSSEC Key-Tags (Key-IDs) for DNSSEC zones");
	define("resyncSignedZonesOnEdit", "0", type_boolean, true, "Synchronize DNSSEC signed zones immediately after editing");
	define("includeDNSSECDerivedData", "0", type_boolean, false, "");
	define("SOAPLogPerformance", "0", type_boolean, true, "Log performance of SOAP queries");
	define("SOAPLoggingFrequency", "60", type_number, true, "Time in minutes between write-outs of SOAP performance log");
	define("allowActiveScopeMigrate", "0", type_boolean, true, "Allow Migrate Scope to create two enabled scopes");
	define("RunCommandsFromDirectory", "", type_string, true, "Directory for scripts that can be run from the SOAP interface");
	define("SSLCARootCertificate", "", type_string, true, "Path to an SSL Root certificate");
	define("SSLCertificatePolicy", "Permissive", type_string, true, "SSL Certificate policy");
	define("OnlyDNSAdminCanAnalyzeZones", "0", type_boolean, true, "Require DNS Admin rights for DNS Analysis");
	define("webProxyServer", "", type_string, true, "Web proxy to use");
	define("webProxyPort", "", type_string, true, "Web proxy port (defaults to port 80)");
	define("webProxyUsername", "", type_string, true, "Username for web proxy authentication");
	// Both marks are needed here. The type makes set encrypt the value, while the sensitive flag
	// makes displayValue mask it and getNonSensitive leave it out.
	define("webProxyPassword", "", type_password, true, "Password for web proxy authentication", true);
	define("useWebProxyAWS", "0", type_boolean, true, "Use web proxy settings when connecting to AWS");
	define("disableVrfScan", "0", type_boolean, true, "Disable scanning of VRF information");
	define("monitorServiceMinBetween", "1", type_number, false, "");
	define("monitorServiceDNS", "1", type_boolean, false, "");
	define("monitorServiceDHCP", "1", type_boolean, false, "");
	define("considerExtraneousPTRRecordsAsAssigned", "0", type_boolean, true, "Consider addresses with extraneous PTR records as assigned");
	define("disableHealthChecks", "0", type_boolean, true, "Disable all health checks");
	define("onlyUseLTSReleases", "0", type_boolean, true, "Use only LTS releases for automatic updates");
	define("disableStatCollection", "0", type_boolean, true, "Disable collection of statistical information");
	define("enableIncrementalAzureSync", "0", type_boolean, true, "Use Azure activity log to optimize DNS synchronization");
	define("enableIncrementalRoute53Sync", "0", type_boolean, true, "Use AWS CloudTrail events to optimize DNS synchronization");
	define("enableProtectedADRecords", "1", type_boolean, true, "Protect essential AD records in AD zones from modifications");
	define("webServerHost", "localhost", type_string, true, "Web app server host");
	define("webAppDefaultLandingPagePath", "/", type_string, true, "Web app default page URL path");
	define("enableLDAP", "0", type_boolean, true, "Enable LDAP integration");
	define("automaticallyCreatePTR", "1", type_boolean, true, "Automatically create reverse (PTR) records");
	define("named-CheckconfTimeout", "120", type_number, true, "Timeout in seconds for named-checkconf");
	define("minimumConfigBackups", "10", type_number, true, "Minimum amount of stored server group configuration backups");
	define("daysToRetainConfigBackups", "30", type_number, true, "Amount of days to keep stored server group configuration backups");
	define("useCaseSensitiveComparisonForCustomFieldValues", "1", type_boolean, true, "Use case sensitive comparison when matching custom field values");
	define("maxLimitForTempClaimedAddressBlocks", "10", type_number, true, "Maximum number of blocks that can be temporarily claimed at once");
	define("enableVeltry", "0", type_boolean, false, "Enable Veltry (experimental)");
	// The port is joined to the host by literal concatenation, so QV_VELTRY_HOST must expand to a
	// string literal and not to a variable.
	define("veltryEndpoint", QV_VELTRY_HOST ":80", type_string, false, "Endpoint used to connect to Veltry");
}

// The two maps are not compared with each other. A value without an info entry is masked by
// displayValue and treated as free text by set; an info entry without a value makes get throw
// 2049.
vuzSystemSettings::vuzSystemSettings(const valueMap& inSettings, const infoMap& inSettingInfo)
	: itsSettings(inSettings), itsSettingInfo(inSettingInfo)
{
}

// Adds one setting to both maps, which keeps their names in step. The default is stored
// unencrypted and unchecked, so a password setting should start out empty, as webProxyPassword
// does.
void vuzSystemSettings::define(const std::string& inName, const std::string& inDefault, settingType inType,
                               bool inShowInAdvanced, const std::string& inDescription, bool inIsSensitive)
{
	// A name may be defined once only. Without this check a second define would silently replace
	// the default and the type of the first.
	qvAssert((itsSettings.find(inName) == itsSettings.end()) && (itsSettingInfo.find(inName) == itsSettingInfo.end()));
	itsSettings[inName] = inDefault;
	// operator[] creates the entry, and the reference then fills it in place.
	settingInfo& theInfo = itsSettingInfo[inName];
	theInfo.itsType = inType;
	theInfo.itsDescription = inDescription;
	theInfo.itsShowInAdvanced = inShowInAdvanced;
	theInfo.itsIsSensitive = inIsSensitive;
}

// Returns a reference into the map, so it stays valid while the setting exists and shows later
// changes made by set.
const std::string& vuzSystemSettings::get(const std::string& inName) const
{
	// find is used because operator[] would add an empty setting for a mistyped name, and is not
	// available on a const map.
	auto theIt = itsSettings.find(inName);
	if (theIt == itsSettings.end())
		throwUnknown(inName);
	return theIt->second;
}

// The writable counterpart of get, used by the set overloads. It never creates an entry, so define
// remains the way to add a setting.
std::string& vuzSystemSettings::valueOf(const std::string& inName)
{
	auto theIt = itsSettings.find(inName);
	if (theIt == itsSettings.end())
		throwUnknown(inName);
	return theIt->second;
}

const vuzSystemSettings::settingInfo& vuzSystemSettings::getSettingInfo(const std::string& inName) const
{
	auto theIt = itsSettingInfo.find(inName);
	if (theIt == itsSettingInfo.end())
		throwUnknown(inName);
	return theIt->second;
}

// Common path of the four getters below. An unknown name meets the assertion first; where that
// lets execution go on, getSettingInfo still throws 2049.
const vuzSystemSettings::settingInfo& vuzSystemSettings::checkedInfo(const std::string& inName) const
{
	qvAssert(itsSettingInfo.find(inName) != itsSettingInfo.end());
	return getSettingInfo(inName);
}

vuzSystemSettings::settingType vuzSystemSettings::getType(const std::string& inName) const
{
	return checkedInfo(inName).itsType;
}

bool vuzSystemSettings::getShowInAdvanced(const std::string& inName) const
{
	return checkedInfo(inName).itsShowInAdvanced;
}

bool vuzSystemSettings::getIsSensitive(const std::string& inName) const
{
	return checkedInfo(inName).itsIsSensitive;
}

std::string vuzSystemSettings::getDescription(const std::string& inName) const
{
	return checkedInfo(inName).itsDescription;
}

// The name is looked up in the value map first, so an unknown one throws instead of being shown as
// masked. A sensitive setting gives the mask even when its value is empty, so a listing does not
// reveal whether a password is set. The returned reference points either into this object or to
// the shared constant.
const std::string& vuzSystemSettings::displayValue(const std::string& inName) const
{
	const std::string& theValue = get(inName);
	auto theInfo = itsSettingInfo.find(inName);
	// A value without its description may be a secret too.
	if (theInfo == itsSettingInfo.end() || theInfo->second.itsIsSensitive)
		return kEncryptedSettingString;
	return theValue;
}

// Replaces the whole text with one character, which is already the normal form of a boolean.
// Neither this overload nor the unsigned one passes through the type switch of the text overload.
void vuzSystemSettings::set(const std::string& inName, bool inValue)
{
	valueOf(inName).assign(1, inValue ? '1' : '0');
}

void vuzSystemSettings::set(const std::string& inName, unsigned inValue)
{
	valueOf(inName) = qvStringUtils::un32ToStr(inValue);
}

// Works on its own copy of the text, which the type switch may normalise before it is moved into
// the map at the end. The checks throw before that move, which is why a refused value leaves the
// old one in place.
void vuzSystemSettings::set(const std::string& inName, std::string inValue)
{
	// Fetched before any check, so an unknown name is reported as such whatever the value is.
	std::string& theStored = valueOf(inName);
	auto theInfo = itsSettingInfo.find(inName);
	// Without an info entry there is no rule to apply, so the text is stored unchanged.
	const settingType theType = theInfo == itsSettingInfo.end() ? type_string : theInfo->second.itsType;
	switch (theType)
	{
	case type_password:
		// A form filled from displayValue can hand the mask back unchanged. Encoding it would
		// replace the real password with ten asterisks.
		if (inValue == kEncryptedSettingString)
			return;
		// Empty text clears the password and stays empty, matching the test in asDecryptedString.
		theStored = inValue.empty() ? std::string() : qvCryptor::encode(inValue);
		// Must return and not break: the assignment after the switch would overwrite the encrypted
		// value with the plain text.
		return;
	case type_number:
	case type_tristate:
	{
		// Empty means no value and skips the parser; the break leads to the assignment below,
		// which stores the empty text.
		if (inValue.empty())
			break;
		un32 theNumber = 0;
		// The parsed number serves the checks only. The text itself is stored as it was given.
		if (!qvStringUtils::strToUn32(inValue.c_str(), theNumber))
			throw qvException(2049, "\"$v\" is not a legal $t.", 'v', inValue, 't',
			                  theType == type_number ? "number" : "tristate value");
		if (theType == type_tristate && theNumber > 2)
			throw qvException(2049, "\"$v\" is not a legal tristate value.", 'v', inValue);
		break;
	}
	case type_boolean:
	{
		bool theFlag = false;
		// Unlike a number, empty text gets no exception here and goes to the parser like any
		// other.
		if (!qvStringUtils::strToBool(inValue.c_str(), theFlag))
			throw qvException(2049, "\"$v\" is not a legal boolean value.", 'v', inValue);
		// Whatever spelling the parser accepted is reduced to "0" or "1", the form that readers of
		// the setting expect.
		inValue.assign(1, theFlag ? '1' : '0');
		break;
	}
	default:
		break;
	}
	theStored = std::move(inValue);
}

// Walks the info map, since that is where the flag is, and builds both maps anew so that they
// match. In the copy a sensitive name is unknown: get and displayValue throw 2049 for it, and
// operator>> skips it.
vuzSystemSettings vuzSystemSettings::getNonSensitive() const
{
	valueMap theValues;
	infoMap theInfos;
	for (const auto& [theName, theInfo] : itsSettingInfo)
	{
		if (theInfo.itsIsSensitive)
			continue;
		theValues[theName] = get(theName);
		theInfos[theName] = theInfo;
	}
	return vuzSystemSettings(theValues, theInfos);
}

// Writes every value, including the sensitive ones in their stored form. To leave those out, write
// the result of getNonSensitive instead.
qvNetWriter& operator<<(qvNetWriter& outWriter, const vuzSystemSettings& inSettings)
{
	outWriter.putUn32(static_cast<un32>(inSettings.itsSettings.size()));
	for (const auto& [theName, theValue] : inSettings.itsSettings)
	{
		outWriter.putString(theName);
		outWriter.putString(theValue);
	}
	return outWriter;
}

// Stores the text directly and not through set, because a received password is already encrypted
// and set would encrypt it a second time.
qvNetReader& operator>>(qvNetReader& inReader, vuzSystemSettings& outSettings)
{
	// A name and a value text each take their NUL at least.
	const un32 theCount = vuzReadListCount(inReader, 2);
	for (un32 theIndex = 0; theIndex < theCount; ++theIndex)
	{
		// Both texts are read before the name is looked up. Skipping an unknown entry without
		// reading its value would make the next round take that value for a name.
		const std::string theName = inReader.getConstStrPtr();
		const char* theValue = inReader.getConstStrPtr();
		auto theIt = outSettings.itsSettings.find(theName);
		if (theIt != outSettings.itsSettings.end())
			theIt->second = theValue;
	}
	return inReader;
}
