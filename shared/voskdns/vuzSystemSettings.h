// The central server's system settings: named values with their default, type, visibility and
// description. Code that depends on a setting reads it by name and interprets the text itself
// (booleans as "0"/"1", numbers as decimal text).
//
// Password settings hold their value encrypted by the qvCryptor of the empty passphrase. That is
// obfuscation only: the key material is built into every program, so anyone who has a build can
// read the value back. The central server expects this form on the wire, so it stays; what keeps
// the secret is that it never reaches a log or a printed listing (use displayValue there).
#pragma once

#include <map>
#include <string>

#include "qvTypes.h"

class qvNetWriter;
class qvNetReader;

// Stands for an unchanged password value.
inline const std::string kEncryptedSettingString = "**********";

class vuzSystemSettings
{
public:
	enum settingType : un32
	{
		type_string = 0,   // free text
		type_password = 1, // stored encrypted, sensitive
		type_number = 2,   // unsigned decimal text, may be empty
		type_boolean = 3,  // "0" or "1"
		type_tristate = 4  // 0, 1 or 2 as decimal text, may be empty
	};

	struct settingInfo
	{
		settingType itsType = type_string;
		std::string itsDescription;
		bool itsShowInAdvanced = false;
		bool itsIsSensitive = false;
	};

	// A view on one stored value; the value must outlive it.
	class setting
	{
	public:
		explicit setting(const std::string& inStoredValue) : itsValue(inStoredValue) {}
		// The plain text of a password value; empty for an empty stored value.
		std::string asDecryptedString() const;

	private:
		const std::string& itsValue;
	};

	typedef std::map<std::string, std::string> valueMap;
	typedef std::map<std::string, settingInfo> infoMap;

	// Defines every setting with its default.
	vuzSystemSettings();
	// Takes both maps as given.
	vuzSystemSettings(const valueMap& inSettings, const infoMap& inSettingInfo);

	void define(const std::string& inName, const std::string& inDefault, settingType inType, bool inShowInAdvanced,
	            const std::string& inDescription, bool inIsSensitive = false);

	// An unknown name throws 2049 from every lookup and setter below.
	// The stored value text (a password encrypted).
	const std::string& get(const std::string& inName) const;
	const settingInfo& getSettingInfo(const std::string& inName) const;
	settingType getType(const std::string& inName) const;
	bool getShowInAdvanced(const std::string& inName) const;
	bool getIsSensitive(const std::string& inName) const;
	std::string getDescription(const std::string& inName) const;

	// The text to show in a listing or a log line: kEncryptedSettingString for a sensitive
	// setting, the stored value otherwise.
	const std::string& displayValue(const std::string& inName) const;

	// "1" or "0".
	void set(const std::string& inName, bool inValue);
	// The decimal text.
	void set(const std::string& inName, unsigned inValue);
	// Checks and normalises the text by the setting's type; an illegal value throws 2049 and leaves
	// the stored value unchanged. A password is stored encrypted; kEncryptedSettingString keeps it.
	void set(const std::string& inName, std::string inValue);
	// A text literal is a text, not a bool.
	void set(const std::string& inName, const char* inValue) { set(inName, std::string(inValue)); }

	// A copy without the sensitive settings.
	vuzSystemSettings getNonSensitive() const;

	valueMap itsSettings;
	infoMap itsSettingInfo;

private:
	std::string& valueOf(const std::string& inName);
	const settingInfo& checkedInfo(const std::string& inName) const;
};

// The wire form: u32 count, then name and value texts in key order, the password encrypted.
qvNetWriter& operator<<(qvNetWriter& outWriter, const vuzSystemSettings& inSettings);
// Stores the values of the names it knows; unknown names are skipped, absent ones keep their value.
qvNetReader& operator>>(qvNetReader& inReader, vuzSystemSettings& outSettings);
