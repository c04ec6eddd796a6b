/*
 * Fills an account subscription from its XML element and answers questions about its kind, rights
 * and flags by asking the parent cloud service. The element supplies the IDs, name, regions,
 * resource groups, alias and custom fields. The parent is found through itsCloudServiceID in
 * gConfig at the time of each call, so a reload of the services shows up without touching the
 * subscription. The DNS server reference is checked before its ID is used.
 */
#include "engine/xwCloudAccountSubscription.h"

#include <tinyxml.h>

#include "datastruct/qvObjReference.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "util/qvXMLUtil.h"

namespace
{
bool isValidReference(const qvObjReference& inReference)
{
	// The test relies on the object types being numbered without a break in meaning from the suite
	// to the cloud account subscription, the last kind.
	return inReference.getType() >= objectType_suite && inReference.getType() <= objectType_cloudAccountSubscription &&
	       inReference.getID() != qvObjReference::kUndefinedID;
}

qvObjReference subscriptionReference(const TiXmlElement* inElement, const char* inName)
{
	return qvObjReference(qvXMLUtil::strValueDef(inElement->FirstChildElement(inName), ""));
}
}

xwCloudAccountSubscription::xwCloudAccountSubscription(const TiXmlElement* inElement)
{
	// Without an element the object keeps its defaults, with both IDs at kNoObjectID.
	if (!inElement)
	{
		qvInfoLog::log(7, "No cloudAccountSubscription element");
		return;
	}
	itsID = subscriptionReference(inElement, "ref").getID();
	itsCloudServiceID = subscriptionReference(inElement, "cloudServiceRef").getID();
	itsName = qvXMLUtil::strValueDef(inElement->FirstChildElement("name"), "");
	const qvObjReference theDNSServer = subscriptionReference(inElement, "dnsServerRef");
	// A missing or unusable reference becomes kNoObjectID, the mark for a subscription without a
	// DNS server.
	itsDNSServerID = isValidReference(theDNSServer) ? theDNSServer.getID() : kNoObjectID;
	if (const TiXmlElement* const theDetails = inElement->FirstChildElement("accountSubscriptionDetails"))
	{
		if (const TiXmlElement* const theAWS = theDetails->FirstChildElement("awsDetails"))
		{
			// The key is set even when the element has no alias, so a later search finds an empty
			// text rather than no entry.
			itsDetails["alias"] = qvXMLUtil::strValueDef(theAWS->FirstChildElement("alias"), "");
			itsRegions.clear();
			qvXMLUtil::childElementListToVector(theAWS, "regions", "string", itsRegions);
		}
		if (const TiXmlElement* const theAzure = theDetails->FirstChildElement("azureDetails"))
		{
			itsResourceGroups.clear();
			qvXMLUtil::childElementListToVector(theAzure, "resourceGroups", "string", itsResourceGroups);
			// The Azure block is read after the AWS one, so its regions replace those if an
			// element holds both.
			itsRegions.clear();
			qvXMLUtil::childElementListToVector(theAzure, "regions", "string", itsRegions);
		}
	}
	xwCloudService::readCustomProperties(inElement, objectType_cloudAccountSubscription, itsCustomFields);
}

xwCloudService xwCloudAccountSubscription::getParent() const
{
	// The result is not tested: without a cached parent the default service answers, whose rights
	// and flags are all false. Each call copies the whole service, so take the parent once when
	// several answers are needed.
	xwCloudService theParent;
	gConfig.getCloudService(itsCloudServiceID, theParent);
	return theParent;
}

std::string xwCloudAccountSubscription::getCloudTypeName() const
{
	return getParent().getCloudTypeName();
}

vuzCloudType xwCloudAccountSubscription::getCloudType() const
{
	return getParent().getCloudType();
}

bool xwCloudAccountSubscription::canEditProperties() const
{
	return getParent().canEditProperties();
}

bool xwCloudAccountSubscription::canViewHistory() const
{
	return getParent().canViewHistory();
}

bool xwCloudAccountSubscription::canCreateNetwork() const
{
	return getParent().canCreateNetwork();
}

bool xwCloudAccountSubscription::dnsEnabled() const
{
	return getParent().dnsEnabled();
}

bool xwCloudAccountSubscription::ipamEnabled() const
{
	return getParent().ipamEnabled();
}

std::string xwCloudAccountSubscription::getDetailField(const std::string& inKey) const
{
	if (inKey != "alias")
		qvInfoLog::log(7, "Cloud account subscription detail \"" + inKey + "\" asked for");
	const auto iter = itsDetails.find(inKey);
	if (iter != itsDetails.end())
		return iter->second;
	// This lookup serves the log alone and doesn't change the answer. It passes cloudType_unknown
	// as the fallback kind, where getCloudType() would throw for an unknown text.
	if (inKey == "alias")
	{
		xwCloudService theParent;
		if (gConfig.getCloudService(itsCloudServiceID, theParent) &&
		    qvStringUtils::mapStrToEnum(theParent.getCloudTypeName().c_str(), kCloudTypeMap, false, cloudType_unknown) ==
		        cloudType_aws)
			qvInfoLog::log(7, "AWS account subscription \"" + itsName + "\" has no alias");
	}
	return std::string();
}
