// The reload's cloud step: the cloud services, account subscriptions and networks of the central
// server, and the user's rights on the services and networks.
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <set>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwReloadXML.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "threads/qvStMutex.h"

namespace
{
// Room made ahead from a reply's count, which does not bound what is read.
constexpr un32 kMostReserved = 1024;

// Sends one list request and returns the element named inList from the response, or null when
// there is no response or it holds no such element. The result, like the one handed out through
// outResponse, belongs to ioAnswer, so the caller has to keep that document alive while it walks
// the list.
const TiXmlElement* cloudList(xwRequestThread* inThread, const char* inCommand, const char* inList, bool inSorted,
                              TiXmlDocument& ioAnswer, const TiXmlElement** outResponse = nullptr)
{
	qvNetRequestXMLCommand theRequest(ioAnswer);
	xwReloadXML::begin(theRequest, inCommand);
	if (inSorted)
		theRequest.writeElementString("sortBy", "name");
	const TiXmlElement* const theResponse = xwReloadXML::run(inThread, theRequest, ioAnswer, inCommand);
	// Written on failure too, so a caller that reuses one variable for several requests does not
	// go on with the response of an earlier one.
	if (outResponse)
		*outResponse = theResponse;
	return theResponse ? theResponse->FirstChildElement(inList) : nullptr;
}
}

// Reads services, then subscriptions, then networks, each reply into its own document, and asks
// for the user's rights last, when the vectors no longer grow. An early return still goes through
// the swap, so a list not read by then replaces the cached one with an empty list.
void xwConfiguration::loadClouds(xwRequestThread* inThread)
{
	// The lists are read into their own vectors and swapped in under the mutex when the function
	// ends, however it ends, so that the main thread never reads a list while it is being filled.
	std::vector<xwCloudService> theCloudServices;
	std::vector<xwCloudAccountSubscription> theCloudSubscriptions;
	std::vector<xwCloudNetwork> theCloudNetworks;
	// Declared after the three vectors and therefore destroyed before them: the swap finds them
	// alive, and the old lists they receive are freed only once the destructor's lock is released.
	struct swapIn
	{
		xwConfiguration& itsConfig;
		std::vector<xwCloudService>& itsServices;
		std::vector<xwCloudAccountSubscription>& itsSubscriptions;
		std::vector<xwCloudNetwork>& itsNetworks;
		~swapIn()
		{
			qvStMutex theLock(itsConfig.itsMutex);
			itsConfig.itsCloudServices.swap(itsServices);
			itsConfig.itsCloudAccountSubscriptions.swap(itsSubscriptions);
			itsConfig.itsCloudNetworks.swap(itsNetworks);
		}
	} theSwap{*this, theCloudServices, theCloudSubscriptions, theCloudNetworks};

	TiXmlDocument theServiceAnswer;
	const TiXmlElement* theResponse = nullptr;
	const TiXmlElement* const theServices =
	    cloudList(inThread, "GetCloudServices", "cloudServices", true, theServiceAnswer, &theResponse);
	if (!theServices)
		return;
	// theResponse cannot be null here, since theServices was found in it. A totalResults of 5000
	// reserves 1024 places, and push_back grows the vector if more follow.
	theCloudServices.reserve(std::min(xwReloadXML::number(theResponse, "totalResults", 1), kMostReserved));
	std::set<un32> theServiceIDs;
	for (const TiXmlElement* theService = theServices->FirstChildElement("cloudService"); theService;
	     theService = theService->NextSiblingElement("cloudService"))
	{
		theCloudServices.push_back(xwCloudService(theService));
		// insert gives false in second for an ID already seen. The record stays in the list all
		// the same; the repetition is only logged.
		if (!theServiceIDs.insert(theCloudServices.back().cloudServiceID).second && qvInfoLog::wants(7))
			qvInfoLog::slog(7, "The cloud service %u is listed twice.", theCloudServices.back().cloudServiceID);
	}

	TiXmlDocument theSubscriptionAnswer;
	const TiXmlElement* const theSubscriptions = cloudList(inThread, "GetCloudAccountSubscriptions",
	                                                       "cloudAccountSubscriptions", true, theSubscriptionAnswer,
	                                                       &theResponse);
	// A response can arrive without the list element, so the response and the list are tested
	// separately.
	if (theResponse)
		theCloudSubscriptions.reserve(
		    std::min(xwReloadXML::number(theResponse, "totalResults", 1), kMostReserved));
	if (theSubscriptions)
		for (const TiXmlElement* theSubscription = theSubscriptions->FirstChildElement("cloudAccountSubscription");
		     theSubscription; theSubscription = theSubscription->NextSiblingElement("cloudAccountSubscription"))
			theCloudSubscriptions.push_back(xwCloudAccountSubscription(theSubscription));

	// Without a service the networks are not requested: the subscriptions read above are still
	// swapped in, together with an empty network list.
	if (theCloudServices.empty())
		return;
	TiXmlDocument theNetworkAnswer;
	const TiXmlElement* const theNetworks =
	    cloudList(inThread, "GetCloudNetworks", "cloudNetworks", false, theNetworkAnswer);
	std::vector<std::string> theNetworkReferences;
	std::set<un32> theNetworkIDs;
	if (theNetworks)
		for (const TiXmlElement* theNetwork = theNetworks->FirstChildElement("cloudNetwork"); theNetwork;
		     theNetwork = theNetwork->NextSiblingElement("cloudNetwork"))
		{
			std::string theReference;
			theCloudNetworks.push_back(xwCloudNetwork::fromXML(theNetwork, theReference));
			// One reference is kept per network, so index i means the same network in both vectors
			// when the tables are built.
			theNetworkReferences.push_back(theReference);
			if (!theNetworkIDs.insert(theCloudNetworks.back().cloudNetworkID).second && qvInfoLog::wants(7))
				qvInfoLog::slog(7, "The cloud network %u is listed twice.", theCloudNetworks.back().cloudNetworkID);
		}

	// The lists are complete: the tables point into them. Of two records with one reference the
	// later is the one designated.
	std::map<std::string, bool*> theEdit, theHistory, theCreate;
	// The loop variable has to be a reference: with a copy, the tables would keep pointers to
	// flags that are gone after each turn.
	for (xwCloudService& theService : theCloudServices)
	{
		const std::string theReference = qvObjReference(objectType_cloudService, theService.cloudServiceID).asString();
		theEdit[theReference] = &theService.itsCanEditProperties;
		theHistory[theReference] = &theService.itsCanViewHistory;
		theCreate[theReference] = &theService.itsCanCreateNetwork;
	}
	std::map<std::string, bool*> theNetworkEdit, theNetworkHistory, theNetworkDelete;
	for (size_t i = 0; i < theCloudNetworks.size(); ++i)
	{
		theNetworkEdit[theNetworkReferences[i]] = &theCloudNetworks[i].itsCanEditProperties;
		theNetworkHistory[theNetworkReferences[i]] = &theCloudNetworks[i].itsCanViewHistory;
		theNetworkDelete[theNetworkReferences[i]] = &theCloudNetworks[i].itsCanDelete;
	}
	// These checks come before the swap, so readers do not see the new lists while the rights are
	// still being asked for.
	checkObjectAccess(inThread, "Edit cloud properties", theEdit);
	checkObjectAccess(inThread, "View cloud history", theHistory);
	checkObjectAccess(inThread, "Create cloud network", theCreate);
	checkObjectAccess(inThread, "Edit cloud network properties", theNetworkEdit);
	checkObjectAccess(inThread, "View cloud network history", theNetworkHistory);
	checkObjectAccess(inThread, "Delete cloud network", theNetworkDelete);
}
