// The central server's system settings: named values with their default, type, visibility and
// description. Code that depends on a setting reads it by name and interprets the text itself.
#pragma once

#include <map>
#include <string>

#include "qvTypes.h"

// Stands for an unchanged password value.
inline const std::string kEncryptedSettingString = "**********";

class vuzSystemSettings
{
public:
	enum settingType : un32
	{
		type_string = 0,
		type_password = 1,
		type_number = 2,
		type_boolean = 3,
		type_tristate = 4
	};

	struct settingInfo
	{
		settingType itsType = type_string;
		std::string itsDescription;
		bool itsShowInAdvanced = false;
		bool itsIsSensitive = false;
	};

	// Defines the settings with their defaults.
	vuzSystemSettings();

	void define(const std::string& inName, const std::string& inDefault, settingType inType, bool inShowInAdvanced,
	            const std::string& inDescription, bool inIsSensitive = false);

	// The stored value text; an unknown name throws 2049.
	const std::string& get(const std::string& inName) const;
	// "1" or "0"; an unknown name throws 2049.
	void set(const std::string& inName, bool inValue);
	// The decimal text; an unknown name throws 2049.
	void set(const std::string& inName, unsigned inValue);

	std::map<std::string, std::string> itsSettings;
	std::map<std::string, settingInfo> itsSettingInfo;

private:
	std::string& valueOf(const std::string& inName);
};
