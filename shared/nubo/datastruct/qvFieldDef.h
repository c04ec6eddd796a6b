// The definition of one field of a run-time defined list of named values (custom fields, DHCP
// properties and options): identifier, type, label, default, limits, picklist and flags, with the
// check of a proposed value.
#pragma once

#include <list>
#include <string>

#include "qvTypes.h"

class qvNetWriter;
class qvNetReader;

class qvFieldDef
{
public:
	// Type bits; a definition has one of them, possibly plus type_array.
	enum fieldType : un32
	{
		type_str = 1,
		type_hexStr = 2,
		type_ipDomain = 4,
		type_ip = 8,
		type_int = 16,
		type_flag = 32,
		type_radio = 64,
		type_array = 128, // the value is a comma-separated list of elements
		type_struct = 256, // the members are the definitions that follow, named identifier '.' member
		type_ipv4 = 512,
		type_ipv6 = 1024,
		type_subnetMask = 2048,
		type_subnet = 4096,
		type_label = 0x8000 // display only, no value
	};

	struct cloudTag
	{
		un32 itsID = 0;
		std::string itsName;

		bool operator==(const cloudTag& inOther) const = default;
	};

	qvFieldDef() = default;

	// ---- Setup ----
	void setupAsStr(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
	                const std::string& inDefault, bool inAuxFlag, bool inMandatory, bool inTextOption,
	                bool inRequireFQDN, const std::list<std::string>* inPicklist = nullptr);
	void setupAsHexStr(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
	                   const std::string& inDefault, bool inAuxFlag, bool inMandatory);
	void setupAsFlag(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
	                 const std::string& inDefault, bool inAuxFlag, bool inMandatory);
	void setupAsIPDomain(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
	                     const std::string& inDefault, bool inAuxFlag, bool inMandatory);
	void setupAsIP(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
	               const std::string& inDefault, bool inAuxFlag, bool inMandatory);
	void setupAsInt(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
	                const std::string& inDefault, bool inAuxFlag, bool inMandatory, int64 inMin, int64 inMax);
	void setupAsRadio(const std::string& inID, const std::string& inLabel, const std::list<std::string>& inPicklist,
	                  const std::string& inAuxText1, const std::string& inDefault, bool inAuxFlag);
	void setupAsLabel(const std::string& inID, const std::string& inLabel);

	// ---- Fields ----
	const std::string& getID() const { return itsID; }
	un32 getType() const { return itsType; }
	const std::string& getLabel() const { return itsLabel; }
	const std::string& getAuxText1() const { return itsAuxText1; }
	bool getAuxFlag() const { return itsAuxFlag; }
	bool isMandatory() const { return itsMandatory; }
	const std::string& getDefaultValue() const { return itsDefault; }
	int64 getMin() const { return itsMin; }
	int64 getMax() const { return itsMax; }
	un32 getArrayMin() const { return itsArrayMin; }
	un32 getArrayMax() const { return itsArrayMax; }
	bool getTextOption() const { return itsTextOption; }
	bool requiresFQDN() const { return itsRequireFQDN; }
	const std::string& getAuxText2() const { return itsAuxText2; }
	const std::list<std::string>& getPicklist() const { return itsPicklist; }
	const std::list<cloudTag>& getCloudTags() const { return itsCloudTags; }

	bool isArray() const { return (itsType & type_array) != 0; }
	bool isStruct() const { return (itsType & type_struct) != 0; }
	bool isLabel() const { return (itsType & type_label) != 0; }

	void setID(const std::string& inID) { itsID = inID; }
	void setType(un32 inType) { itsType = inType; }
	void setMandatory(bool inMandatory) { itsMandatory = inMandatory; }
	void setAuxFlag(bool inAuxFlag) { itsAuxFlag = inAuxFlag; }
	void setArrayMin(un32 inMin) { itsArrayMin = inMin; }
	void setArrayMax(un32 inMax) { itsArrayMax = inMax; }
	void setCloudTags(const std::list<cloudTag>& inTags) { itsCloudTags = inTags; }
	// The setters below throw the internal error "Field type mismatch" for a type they do not fit.
	void setLabel(const std::string& inLabel);
	void setAuxText1(const std::string& inText);
	void setAuxText2(const std::string& inText);
	void setDefaultValue(const std::string& inDefault);
	void setTextOption(bool inTextOption);
	void setRequireFQDN(bool inRequireFQDN);
	void setMin(int64 inMin);
	void setMax(int64 inMax);
	void setPicklist(const std::list<std::string>& inPicklist);
	// The text split at the separator, empty pieces kept.
	void setPicklist(const char* inText, char inSeparator);

	// Throws the internal error "Field type mismatch" unless the type has a bit of the mask.
	void expect(un32 inMask) const;
	// Returns when the value is acceptable; throws qvException (2049 for a refused value) otherwise.
	void validate(const std::string& inValue, bool inCheckMandatory) const;
	static bool validateAddressOrSubnetWithMask(const std::string& inText);

	bool operator==(const qvFieldDef& inOther) const = default;

private:
	friend qvNetReader& operator>>(qvNetReader& ioReader, qvFieldDef& outDef);

	void setupCommon(un32 inType, const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
	                 const std::string& inDefault, bool inAuxFlag, bool inMandatory);

	std::string itsID;
	un32 itsType = 0;
	std::string itsLabel;
	std::string itsAuxText1;
	bool itsAuxFlag = false;
	bool itsMandatory = false;
	std::string itsDefault;
	int64 itsMin = 0;
	int64 itsMax = 4294967295LL;
	un32 itsArrayMin = 0;
	un32 itsArrayMax = 4294967295u;
	bool itsTextOption = false;
	bool itsRequireFQDN = false;
	std::string itsAuxText2;
	std::list<std::string> itsPicklist;
	std::list<cloudTag> itsCloudTags;
};

// Type, identifier, label, aux text 1, aux flag, mandatory, default, minimum, maximum, array minimum,
// array maximum, text option, require FQDN, aux text 2, picklist count and entries (no cloud tags).
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvFieldDef& inDef);
qvNetReader& operator>>(qvNetReader& ioReader, qvFieldDef& outDef);
