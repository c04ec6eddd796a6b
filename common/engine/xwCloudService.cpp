/*
 * Reads a cloud service from XML, maps its provider text to a kind, and gives out login details by
 * key. The provider text is kept as received and mapped only when getCloudType() is called, so an
 * unknown provider can still be loaded and shown. The custom-property reader is static because
 * subscriptions and networks use it for their own records.
 */
#include "engine/xwCloudService.h"

#include <list>

#include <tinyxml.h>

#include "controllers/xwCustomFieldUtil.h"
#include "datastruct/qvFieldValue.h"
#include "datastruct/qvObjReference.h"
#include "debug/qvInfoLog.h"
#include "util/qvXMLUtil.h"

// The texts must match what the server sends, apart from letter case. The row with the null text
// ends the search and has to stay last.
const qvStringUtils::enumStrMapEntry kCloudTypeMap[] = {
    {cloudType_unknown, "Unknown"}, {cloudType_openStack, "OpenStack"}, {cloudType_cloudStack, "CloudStack"},
    {cloudType_azure, "Azure"},     {cloudType_aws, "AWS"},             {cloudType_ns1, "NS1"},
    {cloudType_dyn, "Dyn"},         {cloudType_akamai, "Akamai"},       {0, nullptr}};

xwCloudService::xwCloudService(const TiXmlElement* inElement)
{
	cloudServiceID = qvObjReference(qvXMLUtil::strValueDef(inElement->FirstChildElement("ref"), "")).getID();
	itsName = qvXMLUtil::strValueDef(inElement->FirstChildElement("name"), "");
	itsCloudTypeName = qvXMLUtil::strValueDef(inElement->FirstChildElement("type"), "");
	itsDNSEnabled = qvXMLUtil::boolValueDef(inElement->FirstChildElement("enableDNS"), false);
	itsIPAMEnabled = qvXMLUtil::boolValueDef(inElement->FirstChildElement("enableIPAM"), false);
	// Only an AWS login is read; for other providers the map stays empty. Both keys are stored
	// even if their elements are missing, so they are then found with an empty text.
	if (const TiXmlElement* const theLogin = inElement->FirstChildElement("loginInformation"))
		if (const TiXmlElement* const theAWS = theLogin->FirstChildElement("awsLogin"))
		{
			itsLoginDetails["accessKeyID"] = qvXMLUtil::strValueDef(theAWS->FirstChildElement("accessKeyID"), "");
			itsLoginDetails["secretAccessKey"] =
			    qvXMLUtil::strValueDef(theAWS->FirstChildElement("secretAccessKey"), "");
		}
	readCustomProperties(inElement, objectType_cloudService, itsCustomFields);
}

vuzCloudType xwCloudService::getCloudType() const
{
	// No fallback is passed, so a service whose type element was missing throws here as well.
	return static_cast<vuzCloudType>(qvStringUtils::mapStrToEnum(itsCloudTypeName, kCloudTypeMap, false));
}

std::string xwCloudService::getDetailField(const std::string& inKey) const
{
	const auto iter = itsLoginDetails.find(inKey);
	if (iter != itsLoginDetails.end())
		return iter->second;
	// The key only: the values are login secrets.
	if (qvInfoLog::wants(7))
		qvInfoLog::log(7, "Cloud service \"" + itsName + "\" has no login detail \"" + inKey + "\"");
	return std::string();
}

void xwCloudService::readCustomProperties(const TiXmlElement* inRecord, un32 inObjectType,
                                          std::vector<vuzCustomFieldValue>& ioValues)
{
	std::list<qvFieldValue> theValues;
	// The child may be null here. The object type selects the definitions that the properties are
	// matched with.
	xwCustomFieldUtil::xmlToFieldValueList(inRecord->FirstChildElement("customProperties"), inObjectType, theValues,
	                                       false, false, "");
	for (const qvFieldValue& theValue : theValues)
	{
		un32 theFieldID = 0;
		// A value whose field ID is not a number is skipped. The rest are appended, so entries
		// already in the vector stay.
		if (qvStringUtils::strToUn32(theValue.getID().c_str(), theFieldID))
			ioValues.push_back({theFieldID, theValue.getValue()});
	}
}
