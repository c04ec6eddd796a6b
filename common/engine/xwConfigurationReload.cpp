// The reload of the configuration cache from the central server, step by step on the calling
// request thread, in one batch that ends with one change of everything.
#include <tinyxml.h>

#include <algorithm>
#include <set>

#include "controllers/qvController.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwReloadXML.h"
#include "messages/qvException.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/qdNReqGetDHCPData.h"
#include "netrequests/vuzNReqGetADSitesAndSubnets.h"
#include "netrequests/vuzNReqGetCustomFields.h"
#include "netrequests/vuzNReqGetDNSData.h"
#include "netrequests/vuzNReqGetFiltersAndFolders.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqGetIPAMZoneNames.h"
#include "netrequests/vuzNReqGetSystemSettings.h"
#include "threads/qvStMutex.h"
#include "threads/xwRequestThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"

namespace
{
// The controller notification that a reload has finished.
constexpr unsigned kReloadFinishedNotification = 11;

// Gives the calling thread as a request thread, on which the steps of a reload run their requests.
// A thread of another kind makes the cast null and ends in exception 261. The check against the
// main thread only writes a failed assertion to the log, and does so only while checks are
// enabled.
xwRequestThread* reloadingThread()
{
	xwRequestThread* const theThread = dynamic_cast<xwRequestThread*>(qvThread::getCurrentThread());
	if (qvInfoLog::checksEnabled() && (!theThread || qvThread::getCurrentThread() == qvThread::getMainThread()))
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "curThread && (curThread != qvThread::getMainThread())");
	if (!theThread)
		throw qvException(261, "The configuration can only be reloaded on a request thread.");
	return theThread;
}

// The codes of a DHCP failure that end the reload: cancelled, out of memory or resources, internal
// and system errors.
bool endsTheReload(un16 inCode)
{
	return inCode == 257 || inCode == 259 || inCode == 260 || inCode == 261 || inCode == 263;
}

}

// An exception that leaves one of the steps leaves this function too: what the earlier steps have
// put in place stays, and the later parts are not read. The order of the steps matters, because
// several of them look things up in what an earlier one has loaded.
void xwConfiguration::reloadFromWexhold()
{
	// Comes before the batch is opened, so a call on the wrong thread throws before anything in
	// the cache has been touched.
	xwRequestThread* const theThread = reloadingThread();
	// Lives until the function is left, by its end or by an exception, so the notification and the
	// discovery step at the bottom still run inside the batch.
	qvStBatchModifyMode theBatch(change_everything);

	loadAddressSpaces(theThread);
	// The cloud readers convert custom properties against these definitions.
	loadCustomFieldDef(objectType_cloudAccountSubscription, theThread);
	loadCustomFieldDef(objectType_cloudNetwork, theThread);
	loadClouds(theThread);

	// The DNS request is built on these two sets, and a reload expects to start with both empty.
	// An ID still waiting in one of them would go into the request, so
	// clearMissingDNSServerAndZones has to have been called if any were recorded.
	qvAssert(itsMissingServerIDs.empty() && itsMissingZoneIDs.empty());
	{
		// Has to come before loadZoneReplicationGroups, which keeps only those group members that
		// getZoneByID finds.
		vuzNReqGetDNSData theDNS(itsMissingServerIDs, itsMissingZoneIDs);
		theThread->doRequest(theDNS, true, nullptr, true);
	}
	loadCustomFieldDef(objectType_range, theThread);
	loadCustomFieldDef(objectType_ipAddress, theThread);

	{
		// The request fills a local list, so the mutex is not held while the reply is awaited.
		std::vector<xwIPAMRange> theRanges;
		vuzNReqGetIPAMRanges theRequest(std::vector<un32>(), theRanges);
		theThread->doRequest(theRequest, true, nullptr, true);
		// The lookups and merges rely on address order, whatever order the reply has (stable, so a
		// reply in address order is kept as it is).
		std::stable_sort(theRanges.begin(), theRanges.end(), sortByAddress());
		qvStMutex theLock(itsMutex);
		// The auto-assign list and the index belong to the old ranges and are emptied under the
		// same lock, so a reader that takes the mutex does not find the new ranges beside an old
		// index. The old ranges move into theRanges, which is declared before the lock and is
		// therefore freed after the lock is released.
		itsIPAMRanges.swap(theRanges);
		itsAutoAssignRanges.clear();
		itsRangeIndex.clear();
	}

	// The request works on itsADForests directly, so the index over it is emptied first and built
	// again when the reply is in. If the request throws, the index stays empty.
	itsADSiteIndex.clear();
	{
		vuzNReqGetADSitesAndSubnets theAD(itsADForests);
		theThread->doRequest(theAD, true, nullptr, true);
	}
	rebuildADSiteIndex();

	{
		vuzNReqGetIPAMZoneNames theNames(itsIPAMZoneNames);
		theThread->doRequest(theNames, true, nullptr, true);
	}
	if (gUser.canAdminDNS())
		loadZoneReplicationGroups(theThread);
	{
		vuzNReqGetFiltersAndFolders theFolders;
		theThread->doRequest(theFolders, true, nullptr, true);
	}
	{
		// Read into a copy and put in place under the mutex, as the settings' readers lock it.
		vuzSystemSettings theRead;
		{
			qvStMutex theLock(itsMutex);
			theRead = itsSystemSettings;
		}
		// theRead starts as a copy of the current settings and not as a default object, so a
		// setting that the request does not write keeps its present value.
		vuzNReqGetSystemSettings theSettings(theRead);
		theThread->doRequest(theSettings, true, nullptr, true);
		qvStMutex theLock(itsMutex);
		itsSystemSettings = theRead;
	}
	loadUpdateStatusAndUmbrellaVersion(theThread);
	// The next two steps depend on this one: loadFailoverRelationships resolves scope references
	// with getScope, and eraseUnusedScopeRanges compares the ranges with itsScopes.
	loadDHCPData(theThread);
	loadFailoverRelationships(theThread);
	eraseUnusedScopeRanges();
	loadAppliances(theThread);
	loadCustomFieldDef(objectType_device, theThread);
	loadCustomFieldDef(objectType_interface, theThread);
	// Runs after the ranges have been replaced and the unused scope ranges erased, so it works
	// from the final range list of this reload.
	updateIPAMRangesWithAutoAssign();
	// Goes out before the discovery step, so at this moment itsSubnetDiscoveryEnabled still has
	// its value from before the reload.
	qvController::sendNotification(kReloadFinishedNotification, nullptr);
	loadSubnetDiscoveryStatus(theThread);
}

// The definition is set only after the request has returned, so an exception from the request
// leaves the old definition of this object type in place. Of the three things the request is given
// to fill, only the fields are used; the texts and the flag are dropped.
void xwConfiguration::loadCustomFieldDef(un32 inObjectType, xwRequestThread* inThread)
{
	std::vector<vuzCustomField> theFields;
	std::set<std::string> theTexts;
	bool theFlag = false;
	vuzNReqGetCustomFields theRequest(inObjectType, theFields, theTexts, theFlag);
	inThread->doRequest(theRequest, true, nullptr, true);
	setCustomFieldDefinition(inObjectType, theFields);
}

// On a failure both lists are emptied first, and then the code decides: 257, for example, is
// passed on and ends the reload, while 1028 is reported as a message and the reload goes on
// without DHCP data.
void xwConfiguration::loadDHCPData(xwRequestThread* inThread)
{
	// Read into lists of this thread's own: the mutex is not held while the reply is awaited, so
	// that readers of the DHCP part (and the connection's reply readers) never wait for it; they
	// see the old lists or the new ones.
	std::vector<xwDHCPServer> theServers;
	std::vector<xwScope> theScopes;
	try
	{
		qdNReqGetDHCPData theRequest(theServers, theScopes);
		inThread->doRequest(theRequest, true, nullptr, true);
	}
	catch (const qvException& theException)
	{
		{
			qvStMutex theLock(itsMutex);
			itsDHCPServers.clear();
			itsScopes.clear();
		}
		if (endsTheReload(theException.code()))
			throw;
		qvMessageReporter::reportMessage(qvMessageReporter::level_error, theException.message());
		// The failure has been dealt with here, so it is taken off the thread before the next step
		// makes its own request on it.
		inThread->clearThreadError();
		return;
	}
	// Both lists change under one lock, so servers and scopes fit together for a reader that holds
	// it. The locals take over the old contents and are destroyed after the lock, which was
	// declared last.
	qvStMutex theLock(itsMutex);
	itsDHCPServers.swap(theServers);
	itsScopes.swap(theScopes);
}

// Works in two requests: the first reads the list of spaces, the second only the reference of the
// current one, which is then looked up in that list. When the second fails, the new list is
// already in place.
void xwConfiguration::loadAddressSpaces(xwRequestThread* inThread)
{
	// Read into locals and put in place under the mutex: the main thread reads them at any time.
	std::vector<xwAddressSpace> theSpaces;
	// The elements read below belong to this document, as TinyXML nodes do, so it must outlive
	// each pointer into it.
	TiXmlDocument theAnswer;
	{
		qvNetRequestXMLCommand theRequest(theAnswer);
		xwReloadXML::begin(theRequest, "GetAddressSpaces");
		theRequest.writeElementString("sortBy", "name");
		const TiXmlElement* const theResponse = xwReloadXML::run(inThread, theRequest, theAnswer, "GetAddressSpaces");
		const TiXmlElement* const theList = theResponse ? theResponse->FirstChildElement("addressSpaces") : nullptr;
		// An answer without the list element is a failure, while a list element with no entries is
		// accepted and gives an empty list.
		if (!theList)
		{
			qvStMutex theLock(itsMutex);
			itsAddressSpaces.clear();
			throw qvException(2049, "No address spaces found.");
		}
		for (const TiXmlElement* theSpace = theList->FirstChildElement("addressSpace"); theSpace;
		     theSpace = theSpace->NextSiblingElement("addressSpace"))
			theSpaces.push_back({xwReloadXML::text(theSpace, "ref"), xwReloadXML::text(theSpace, "name"),
			                     xwReloadXML::text(theSpace, "description")});
	}
	{
		qvStMutex theLock(itsMutex);
		// Copied and not swapped, because theSpaces is searched again below for the current space.
		itsAddressSpaces = theSpaces;
	}

	TiXmlDocument theCurrentAnswer;
	qvNetRequestXMLCommand theCurrent(theCurrentAnswer);
	xwReloadXML::begin(theCurrent, "GetCurrentAddressSpace");
	const TiXmlElement* const theResponse =
	    xwReloadXML::run(inThread, theCurrent, theCurrentAnswer, "GetCurrentAddressSpace");
	const std::string theReference = xwReloadXML::text(theResponse, "addressSpaceRef");
	if (theReference.empty())
		throw qvException(2049, "No current address space found.");
	// The search runs over the local list and needs no lock; the mutex is taken only for the
	// assignment. A reference that matches none of the spaces leaves itsCurrentAddressSpace as it
	// was.
	for (const xwAddressSpace& theSpace : theSpaces)
		if (theSpace.itsReference == theReference)
		{
			qvStMutex theLock(itsMutex);
			itsCurrentAddressSpace = theSpace;
			break;
		}
}

// Fills two structures side by side: the groups themselves, and the registry from group name to
// zone IDs that getZoneReplicationGroupMembers reads. Both are emptied before the request, so a
// failed request or an answer without a list leaves no groups.
void xwConfiguration::loadZoneReplicationGroups(xwRequestThread* inThread)
{
	itsZoneReplicationGroups.clear();
	itsZoneReplicationGroupMembers.clear();
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "GetZoneReplicationGroups");
	const TiXmlElement* const theResponse = xwReloadXML::run(inThread, theRequest, theAnswer, "GetZoneReplicationGroups");
	const TiXmlElement* const theList = theResponse ? theResponse->FirstChildElement("zoneReplicationGroups") : nullptr;
	if (!theList)
		return;
	for (const TiXmlElement* theGroup = theList->FirstChildElement("zoneReplicationGroup"); theGroup;
	     theGroup = theGroup->NextSiblingElement("zoneReplicationGroup"))
	{
		const qvObjReference theReference = xwReloadXML::reference(theGroup, "ref");
		const std::string theName = xwReloadXML::text(theGroup, "name");
		// This only leaves a trace in the log; such a group is still read and added like the
		// others.
		if (!xwReloadXML::isValid(theReference) || theName.empty())
			qvInfoLog::slog(7, "A zone redundancy group with reference \"%s\" and name \"%s\".",
			                theReference.asString().c_str(), theName.c_str());
		const TiXmlElement* const theMembers = theGroup->FirstChildElement("members");
		// A group without members is left out; the groups after it are still read.
		if (!theMembers)
			continue;
		std::vector<xwZoneReplicationGroupMember> theZones;
		for (const TiXmlElement* theMember = theMembers->FirstChildElement("member"); theMember;
		     theMember = theMember->NextSiblingElement("member"))
		{
			const qvObjReference theZone = xwReloadXML::reference(theMember, "zoneRef");
			const bool theInSync = xwReloadXML::flag(theMember, "isInSync", true);
			const bool theAccept = xwReloadXML::flag(theMember, "acceptExternalChanges", true);
			// A member whose zone is not in the cache is left out of both the group and the
			// registry. getZoneByID may return the instance of any server here, as only its
			// existence counts.
			if (!xwReloadXML::isValid(theZone) || !getZoneByID(theZone.getID()))
				continue;
			theZones.push_back({theZone.getID(), theInSync, theAccept});
			addToZoneReplicationGroupMemberRegistry(theName, theZone.getID());
		}
		// A group whose members were all skipped is still added, with an empty zone list.
		xwZoneReplicationGroup theNew(theName, theReference);
		theNew.addZones(theZones);
		itsZoneReplicationGroups.push_back(theNew);
	}
}

void xwConfiguration::loadUpdateStatusAndUmbrellaVersion(xwRequestThread* inThread)
{
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "GetUpdateStatus", false);
	// Declared outside the try block so that a failed request reaches the line after it as a null
	// response, which turns the version into "Unknown" instead of keeping an old one.
	const TiXmlElement* theResponse = nullptr;
	try
	{
		theResponse = xwReloadXML::run(inThread, theRequest, theAnswer, "GetUpdateStatus");
	}
	catch (const qvException&)
	{
		// The version is only shown: the reload goes on without it, whatever the failure (a thread
		// that is being stopped fails again at the next step's request).
		theResponse = nullptr;
		inThread->clearThreadError();
	}
	itsUmbrellaVersion = xwReloadXML::text(theResponse, "currentVersion", "Unknown");
}

// Discovery counts as enabled as soon as one profile collects networks, and the loop stops there:
// with profiles set to no, yes and no, the third is not looked at. An answer without profiles
// gives false; only a failure gives true.
void xwConfiguration::loadSubnetDiscoveryStatus(xwRequestThread* inThread)
{
	try
	{
		TiXmlDocument theAnswer;
		qvNetRequestXMLCommand theRequest(theAnswer);
		xwReloadXML::begin(theRequest, "GetSNMPProfiles", false);
		const TiXmlElement* const theResponse = xwReloadXML::run(inThread, theRequest, theAnswer, "GetSNMPProfiles");
		const TiXmlElement* const theProfiles = theResponse ? theResponse->FirstChildElement("snmpProfiles") : nullptr;
		bool theEnabled = false;
		if (theProfiles)
			for (const TiXmlElement* theProfile = theProfiles->FirstChildElement("snmpProfile"); theProfile && !theEnabled;
			     theProfile = theProfile->NextSiblingElement("snmpProfile"))
				theEnabled = xwReloadXML::flag(theProfile, "collectNetworks", true);
		itsSubnetDiscoveryEnabled = theEnabled;
	}
	catch (const std::exception&)
	{
		// Without an answer the discovery is offered; nothing stays recorded as an error.
		itsSubnetDiscoveryEnabled = true;
		inThread->clearThreadError();
	}
}

void xwConfiguration::loadFailoverRelationships(xwRequestThread* inThread)
{
	// The old relationships go first, so that a failed request leaves none of them. The new ones are
	// read into maps of this thread's own, then swapped in under the mutex, as the DHCP data is; an
	// answer without a list leaves none.
	{
		qvStMutex theLock(itsMutex);
		itsFailoverRelationships.clear();
		itsScopeFailoverRelationshipNames.clear();
	}
	std::map<un32, std::vector<qdFailoverRelationship>> theByServer;
	std::map<un32, std::string> theNames;
	// Both ways out after an answer, with or without a list, go through this one swap under one
	// lock, so the relationships and the scope names change together. It captures the locals by
	// reference and empties them of the new data, so it is called once, as the last step.
	const auto install = [this, &theByServer, &theNames] {
		qvStMutex theLock(itsMutex);
		itsFailoverRelationships.swap(theByServer);
		itsScopeFailoverRelationshipNames.swap(theNames);
	};
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "GetDHCPFailoverRelationships");
	const TiXmlElement* const theResponse =
	    xwReloadXML::run(inThread, theRequest, theAnswer, "GetDHCPFailoverRelationships");
	const TiXmlElement* const theList = theResponse ? theResponse->FirstChildElement("dhcpFailoverRelationships") : nullptr;
	if (!theList)
	{
		install();
		return;
	}
	for (const TiXmlElement* theEntry = theList->FirstChildElement("dhcpFailoverRelationship"); theEntry;
	     theEntry = theEntry->NextSiblingElement("dhcpFailoverRelationship"))
	{
		const qvObjReference theServer = xwReloadXML::reference(theEntry, "dhcpServerRef");
		if (!xwReloadXML::isValid(theServer) && qvInfoLog::wants(7))
			qvInfoLog::slog(7, "A failover relationship names the DHCP server \"%s\".", theServer.asString().c_str());
		// Creates the server's list at its first relationship. An invalid server reference has
		// only been logged, and its relationship is filed under whatever ID that reference yields.
		std::vector<qdFailoverRelationship>& theRelationships = theByServer[theServer.getID()];

		qdFailoverRelationship theNew;
		theNew.name = xwReloadXML::text(theEntry, "name");
		theNew.primaryServer = xwReloadXML::text(theEntry, "primaryServer");
		theNew.secondaryServer = xwReloadXML::text(theEntry, "secondaryServer");
		theNew.secondaryServerID = xwReloadXML::reference(theEntry, "secondaryServerRef").getID();
		// The two texts are matched exactly and fall back in opposite directions: a mode other
		// than "HotStandby" gives 0, while a server type other than "PrimaryServer" gives 1. A
		// missing element therefore ends up as 0 here and as 1 below.
		theNew.failoverMode = xwReloadXML::text(theEntry, "failoverMode") == "HotStandby" ? 1 : 0;
		theNew.failoverServerType = xwReloadXML::text(theEntry, "failoverServerType") == "PrimaryServer" ? 0 : 1;
		theNew.mclt = xwReloadXML::number(theEntry, "mclt", 0);
		theNew.safePeriod = xwReloadXML::number(theEntry, "safePeriod", 0);
		theNew.percentage = static_cast<un8>(xwReloadXML::number(theEntry, "percentage", 0));
		// From the central server, kept in memory only.
		theNew.sharedSecret = xwReloadXML::text(theEntry, "sharedSecret");
		theNew.value1 = 0;
		if (const TiXmlElement* const theScopes = theEntry->FirstChildElement("dhcpScopeRefs"))
			for (const TiXmlElement* theRef = theScopes->FirstChildElement("ref"); theRef;
			     theRef = theRef->NextSiblingElement("ref"))
			{
				unsigned theInstance = 0;
				const char* const theText = theRef->GetText();
				// References without text, or that do not read as a DHCP scope, are passed over,
				// and so are scopes that getScope does not know. The relationship itself is kept
				// with the scopes that remain.
				if (!theText || !stringToObjectReference(objectType_dhcpScope, theText, theInstance))
					continue;
				xwScope theScope;
				if (!getScope(theInstance, theScope))
					continue;
				theNew.scopeAddresses.push_back(qvIPv6(theScope.fromAddress));
				// Keyed by scope, so if two relationships list the same scope, the name of the
				// later one stays.
				theNames[theInstance] = theNew.name;
			}
		// Added only now because the list takes a copy: scope addresses put into theNew after this
		// would be lost.
		theRelationships.push_back(theNew);
	}
	install();
}

// Drops the ranges of type 1 that no scope refers to any more. With an empty scope list, that is
// all ranges of type 1.
void xwConfiguration::eraseUnusedScopeRanges()
{
	qvStMutex theLock(itsMutex);
	std::set<un32> theUsed;
	for (const xwScope& theScope : itsScopes)
		theUsed.insert(theScope.ipRangeID);
	// Runs from the back, because an erase moves only the entries behind it, which have been
	// checked already: after erasing at 2, the next index is 1. The test comes before the
	// decrement takes effect, so an empty list is not entered and index 0 is still checked. The
	// address order of the rest is kept.
	for (size_t i = itsIPAMRanges.size(); i-- > 0;)
		if (itsIPAMRanges[i].rangeType == 1 && theUsed.count(itsIPAMRanges[i].rangeId) == 0)
			itsIPAMRanges.erase(itsIPAMRanges.begin() + static_cast<std::ptrdiff_t>(i));
}

void xwConfiguration::loadAppliances(xwRequestThread* inThread)
{
	// Set again at each load, so a refusal in an earlier reload does not keep the appliances
	// switched off.
	itsAppliancesEnabled = true;
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "qv_GetAppliances");
	const TiXmlElement* theResponse = nullptr;
	try
	{
		theResponse = xwReloadXML::run(inThread, theRequest, theAnswer, "qv_GetAppliances");
	}
	catch (const qvException& theException)
	{
		if (theException.code() == 1028)
		{
			// No access to appliances: the list stays as it was, and is not offered.
			itsAppliancesEnabled = false;
			inThread->clearThreadError();
			return;
		}
		// Other failures empty the list before they end the reload, unlike the refused access
		// above, which leaves it alone.
		updateAppliances(std::vector<xwAppliance>(), true);
		throw;
	}
	// Reading the answer is guarded apart from the request. If one appliance cannot be built,
	// updateAppliances is not reached, the earlier list stays, and the reload goes on.
	try
	{
		std::vector<xwAppliance> theAppliances;
		const TiXmlElement* const theList = theResponse ? theResponse->FirstChildElement("appliances") : nullptr;
		if (theList)
			for (const TiXmlElement* theAppliance = theList->FirstChildElement("appliance"); theAppliance;
			     theAppliance = theAppliance->NextSiblingElement("appliance"))
				theAppliances.push_back(xwAppliance(theAppliance));
		updateAppliances(theAppliances, true);
	}
	catch (const std::exception& theException)
	{
		if (qvInfoLog::wants(7))
			qvInfoLog::slog(7, "The appliances could not be read: %s", theException.what());
	}
}

// The map's keys are object references as text, and its values point to flags of the caller, which
// must be valid as they are written through. Keys need the form that asString gives, or the answer
// will not be matched. An object missing from the answer keeps the value its flag had, so the
// caller sets the default beforehand: asked about two objects and answered for one, only that one
// is written.
void xwConfiguration::checkObjectAccess(xwRequestThread* inThread, const std::string& inAccessName,
                                        std::map<std::string, bool*>& ioObjects)
{
	if (ioObjects.empty())
		return;
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "HasAccess");
	theRequest.writeElementString("accessName", inAccessName.c_str());
	theRequest.doWriteStartElement("objRefs");
	for (const auto& theEntry : ioObjects)
		theRequest.writeElementString("ref", theEntry.first.c_str());
	theRequest.doWriteEndElement();
	const TiXmlElement* const theResponse = xwReloadXML::run(inThread, theRequest, theAnswer, "HasAccess");
	const TiXmlElement* const theEntries = theResponse ? theResponse->FirstChildElement("hasAccessEntries") : nullptr;
	if (!theEntries)
		return;
	for (const TiXmlElement* theEntry = theEntries->FirstChildElement("hasAccessEntry"); theEntry;
	     theEntry = theEntry->NextSiblingElement("hasAccessEntry"))
	{
		// Both sides in the reference's own text form, whatever form the answer wrote.
		const std::string theText = xwReloadXML::reference(theEntry, "ref").asString();
		const auto theFound = ioObjects.find(theText);
		if (theFound == ioObjects.end())
		{
			qvInfoLog::slog(7, "HasAccess answered for \"%s\", which was not asked about.", theText.c_str());
			continue;
		}
		*theFound->second = xwReloadXML::flag(theEntry, "hasAccess", false);
	}
}
