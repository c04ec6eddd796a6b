/*
 * Turns one network element into an xwCloudNetwork and hands its reference text back beside it, so
 * that the caller can match the network with later answers about access rights.
 */
#include "engine/xwCloudNetwork.h"

#include <tinyxml.h>

#include "datastruct/qvObjReference.h"
#include "engine/xwCloudService.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLUtil.h"

xwCloudNetwork xwCloudNetwork::fromXML(const TiXmlElement* inElement, std::string& outReference)
{
	xwCloudNetwork theNetwork;
	const qvObjReference theReference(qvXMLUtil::strValueDef(inElement->FirstChildElement("ref"), ""));
	theNetwork.cloudNetworkID = theReference.getID();
	// The text is rebuilt from the parsed reference, not copied from the element, so it has the
	// one form that asString() gives.
	outReference = theReference.asString();
	theNetwork.itsSubscriptionID =
	    qvObjReference(qvXMLUtil::strValueDef(inElement->FirstChildElement("cloudRef"), "")).getID();
	theNetwork.itsName = qvXMLUtil::strValueDef(inElement->FirstChildElement("name"), "");
	theNetwork.itsRegion = qvXMLUtil::strValueDef(inElement->FirstChildElement("region"), "");
	// Without this child the text stays empty. Blocks "A" and "B" become "A,B".
	if (inElement->FirstChildElement("addressBlocks"))
	{
		std::vector<std::string> theBlocks;
		qvXMLUtil::childElementListToVector(inElement, "addressBlocks", "addressBlock", theBlocks);
		theNetwork.itsAddressBlocks = qvStringUtils::strVectorToStr(theBlocks, ",");
	}
	theNetwork.itsResourceGroup = qvXMLUtil::strValueDef(inElement->FirstChildElement("resourceGroup"), "");
	xwCloudService::readCustomProperties(inElement, objectType_cloudNetwork, theNetwork.itsCustomFields);
	return theNetwork;
}
