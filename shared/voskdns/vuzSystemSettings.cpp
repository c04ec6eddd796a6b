#include "voskdns/vuzSystemSettings.h"

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "util/qvStringUtils.h"

namespace
{
[[noreturn]] void throwUnknown(const std::string& inName)
{
	throw qvException(2049, "System setting \"$s\" does not exist.", 's', inName);
}
}

vuzSystemSettings::vuzSystemSettings()
{
	define("adSitesAndSubnetsEnabled", "1", type_boolean, false, "");
	define("adSitesAndSubnetsAvailable", "0", type_boolean, false, "");
	define("enableLDAP", "0", type_boolean, true, "Enable LDAP integration");
}

void vuzSystemSettings::define(const std::string& inName, const std::string& inDefault, settingType inType,
                               bool inShowInAdvanced, const std::string& inDescription, bool inIsSensitive)
{
	qvAssert((itsSettings.find(inName) == itsSettings.end()) && (itsSettingInfo.find(inName) == itsSettingInfo.end()));
	itsSettings[inName] = inDefault;
	settingInfo& theInfo = itsSettingInfo[inName];
	theInfo.itsType = inType;
	theInfo.itsDescription = inDescription;
	theInfo.itsShowInAdvanced = inShowInAdvanced;
	theInfo.itsIsSensitive = inIsSensitive;
}

const std::string& vuzSystemSettings::get(const std::string& inName) const
{
	auto theIt = itsSettings.find(inName);
	if (theIt == itsSettings.end())
		throwUnknown(inName);
	return theIt->second;
}

std::string& vuzSystemSettings::valueOf(const std::string& inName)
{
	auto theIt = itsSettings.find(inName);
	if (theIt == itsSettings.end())
		throwUnknown(inName);
	return theIt->second;
}

void vuzSystemSettings::set(const std::string& inName, bool inValue)
{
	valueOf(inName).assign(1, inValue ? '1' : '0');
}

void vuzSystemSettings::set(const std::string& inName, unsigned inValue)
{
	valueOf(inName) = qvStringUtils::un32ToStr(inValue);
}
