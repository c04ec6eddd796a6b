// What the configuration-loading requests hand out: custom-field definitions per object kind,
// saved filters, folders with their members, Active Directory forests with sites and subnets,
// the address-management zone names, the system settings and the repository's update
// information. Plain data, guarded with the rest of the data set.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "qvTypes.h"

// One value of one custom field of an object.
struct sxCustomFieldValue
{
	un32 itsField = 0;
	std::string itsValue;
};

// A number and a text: a cloud tag or a list item of a custom field.
struct sxNumberedText
{
	un32 itsNumber = 0;
	std::string itsText;
};

// One custom-field definition, its members in record order.
struct sxCustomField
{
	un32 itsId = 0;
	std::string itsName;
	un32 itsFieldType = 0;
	bool itsFlag = false;
	bool itsMandatory = false;
	un32 itsReadOnly = 0;
	std::string itsDefault;
	bool itsMultiLine = false;
	bool itsStrictList = false;
	un32 itsNumber = 0;
	std::string itsText;
	std::vector<sxNumberedText> itsCloudTags;
	std::vector<sxNumberedText> itsListItems;
};

// The definitions of one object kind with the texts and the flag that the custom-field request
// answers beside them.
struct sxCustomFields
{
	un32 itsObjectType = 0;
	std::vector<sxCustomField> itsFields;
	std::vector<std::string> itsTexts;
	bool itsFlag = false;
};

struct sxFilter
{
	un32 itsId = 0;
	bool itsFlag = false;
	std::string itsFilter;
};

struct sxFolder
{
	un32 itsId = 0;
	un32 itsParentId = 0xFFFFFFFFu;
	un32 itsObjectType = 0;
	std::string itsName;
	// The IDs of the objects in the folder, in fixture order.
	std::vector<un32> itsMembers;
};

struct sxADSubnet
{
	std::array<un32, 3> itsNumbers{0, 0, 0};
	std::array<std::string, 4> itsTexts;
};

struct sxADSite
{
	un32 itsId = 0;
	std::string itsName;
	std::string itsDescription;
	std::string itsLocation;
	std::vector<sxADSubnet> itsSubnets;
};

struct sxADForest
{
	un32 itsId = 0;
	std::array<std::string, 4> itsTexts;
	bool itsFlag = false;
	std::vector<sxADSite> itsSites;
};

// One entry of the address-management zone-name list.
struct sxZoneName
{
	un32 itsZoneId = 0;
	std::array<std::string, 2> itsTexts;
	bool itsFlag = false;
};

struct sxRepositoryInfo
{
	std::string itsVersion;
	std::vector<std::string> itsComponents;
};

struct sxLoadingData
{
	// In byte order of the names.
	std::vector<std::pair<std::string, std::string>> itsSettings;
	std::vector<sxCustomFields> itsCustomFields;
	std::vector<sxFilter> itsFilters;
	std::vector<sxFolder> itsFolders;
	std::vector<sxADForest> itsADForests;
	std::vector<sxZoneName> itsZoneNames;
	sxRepositoryInfo itsRepository;

	// The definitions of that object kind, or null.
	const sxCustomFields* findCustomFields(un32 inObjectType) const;
};
