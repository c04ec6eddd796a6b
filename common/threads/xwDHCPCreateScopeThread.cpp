/*
 * Builds a scope in steps, each a request of its own on the worker thread. The first creates the
 * scope and puts the server's version into itsScope; the later ones take the scope and range IDs
 * from there, so none of them can move ahead of it. Next come the template's options and, for a
 * split scope, its reservations, then the lease time, the address pool and the folder, and at the
 * end the ranges are read back into the cache. A request that throws ends the run, but what
 * earlier steps made on the server remains.
 */
#include "threads/xwDHCPCreateScopeThread.h"

#include <map>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwDHCPServer.h"
#include "engine/xwIPAMRange.h"
#include "netrequests/qdNReqCreateReservation.h"
#include "netrequests/qdNReqCreateScope.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqGetScopeContents.h"
#include "netrequests/qdNReqGetSingleOption.h"
#include "netrequests/qdNReqSaveAddressPool.h"
#include "netrequests/qdNReqSetOptions.h"
#include "netrequests/qdNReqSetSingleOption.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqPlaceInFolder.h"
#include "voskdns/qdNetTypes.h"

namespace
{
// Takes the list by value, so the flags are set on a copy and the caller's values keep theirs.
qvFieldValueList flaggedValues(qvFieldValueList inValues)
{
	for (qvFieldValue& theValue : inValues)
		theValue.setFlag(true);
	return inValues;
}
}

xwDHCPCreateScopeThread::xwDHCPCreateScopeThread(const xwScope& inScope, un32 inADSiteID,
                                                 const std::vector<vuzCustomFieldValue>& inValues,
                                                 const xwScope& inTemplateScope, const qvFieldValue& inLeaseTime,
                                                 bool inFlag, const vuzAddressPoolInfo* inAddressPool,
                                                 un32 inFolderID, const std::string& inSaveComment)
    : itsScope(inScope), itsADSiteID(inADSiteID), itsFolderID(inFolderID), itsCustomFieldValues(inValues),
      itsTemplateScope(inTemplateScope), itsLeaseTime(inLeaseTime), itsFlag(inFlag), itsSaveComment(inSaveComment)
{
	if (inAddressPool)
		itsAddressPool = *inAddressPool;
}

xwDHCPCreateScopeThread::~xwDHCPCreateScopeThread()
{
	stopAndWait(stopReason_none);
}

// Reads option definitions and values from the template's server and writes them to the new scope.
// Option 81 is read and written by requests of its own. Needs the new scope's ID in itsScope, so
// run calls it after the creation.
void xwDHCPCreateScopeThread::copyTemplate()
{
	qvFieldDefList theDefinitions;
	{
		qdNReqGetOptionsInfo theRequest(itsTemplateScope.dhcpServerID, true, false, theDefinitions);
		doRequest(theRequest, true, nullptr, true);
	}
	qvFieldValueList theOptions;
	{
		qdNumberMap theNumbers;
		qdFieldValueMap theValues;
		qdNReqGetOptions theRequest(objectType_dhcpScope, {itsTemplateScope.scopeInstanceID}, false, theNumbers,
		                            theValues, std::string());
		doRequest(theRequest, true, nullptr, true);
		// Only one scope was asked for, so the first entry is its list; with no entry the options
		// stay empty.
		if (!theValues.empty())
			theOptions = theValues.begin()->second;
	}
	const un32 theNewID = itsScope.scopeInstanceID;
	{
		qdNReqSetOptions theRequest(objectType_dhcpScope, {{theNewID, kNoObjectID}}, theDefinitions,
		                            {{theNewID, flaggedValues(theOptions)}}, {{theNewID, qvFieldValueList()}},
		                            itsSaveComment, std::string());
		doRequest(theRequest, true, nullptr, true);
	}
	qvFieldValueList theFQDN;
	{
		// kNoObjectID stands where a reservation's ID would go, so this asks for the value of the
		// scope itself.
		qdNReqGetSingleOption theRequest(kClientFQDNOption, itsTemplateScope.dhcpServerID,
		                                 itsTemplateScope.scopeInstanceID, kNoObjectID, theFQDN);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	// Without a value in the template nothing is sent, and the new scope gets no empty option 81.
	if (!theFQDN.empty() && !theFQDN.front().getValue().empty())
	{
		qdNReqSetSingleOption theRequest(kClientFQDNOption, itsScope.dhcpServerID, theNewID, kNoObjectID,
		                                 theFQDN.front(), itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	// Equal scope addresses mean that both servers hold the same network, as in a split scope;
	// only then do the template's reservations fit the new scope.
	if (itsTemplateScope.fromAddress == itsScope.fromAddress)
		copyPartnerReservations(theDefinitions);
}

// Works in two passes: the first reads the options of every template reservation, the second
// creates the copies. A read that fails therefore ends the run before any reservation has been
// created. The address links the passes, because the copies get new IDs while their addresses stay
// the same.
void xwDHCPCreateScopeThread::copyPartnerReservations(const std::list<qvFieldDef>& inDefinitions)
{
	xwDHCPServer theServer;
	// A server that the cache does not know, or one of another type, gets no reservations, and the
	// run goes on without an error.
	if (!gConfig.getDHCPServerByID(itsScope.dhcpServerID, theServer) ||
	    theServer.getServerType() != voskDHCPServerType_microsoft)
		return;
	std::vector<vuzReservationInfo> theReservations;
	{
		qdNReqGetScopeContents theRequest(itsTemplateScope.scopeInstanceID, false, nullptr, nullptr, &theReservations,
		                                  nullptr);
		doRequest(theRequest, true, nullptr, true);
	}
	// The options of each template reservation, by its first address.
	std::map<un32, qvFieldValueList> theOptions;
	// Holds only reservations with a non-empty option 81, so the second pass looks entries up with
	// find and sends nothing for the others.
	std::map<un32, qvFieldValue> theFQDNs;
	for (const vuzReservationInfo& theReservation : theReservations)
	{
		qdNumberMap theNumbers;
		qdFieldValueMap theValues;
		qdNReqGetOptions theRequest(objectType_dhcpReservation, {theReservation.reservationId}, false, theNumbers,
		                            theValues, std::string());
		doRequest(theRequest, true, nullptr, true);
		qvAssert(theValues.size() == 1);
		qvAssert(theReservation.addresses.size() == 1);
		// The key must be formed in the same way in the second pass; a reservation without an
		// address goes under 0 in both.
		const un32 theAddress = theReservation.addresses.empty() ? 0 : theReservation.addresses.front().getAddress();
		theOptions[theAddress] = theValues.empty() ? qvFieldValueList() : theValues.begin()->second;

		qvFieldValueList theFQDN;
		qdNReqGetSingleOption theOption(kClientFQDNOption, itsTemplateScope.dhcpServerID,
		                                itsTemplateScope.scopeInstanceID, theReservation.reservationId, theFQDN);
		doRequest(theOption, true, nullptr, true);
		if (!theFQDN.empty() && !theFQDN.front().getValue().empty())
			theFQDNs[theAddress] = theFQDN.front();
	}
	moveProgress(1);

	// A copy of each entry, since the server, scope and reservation IDs are overwritten below.
	for (vuzReservationInfo theReservation : theReservations)
	{
		// Points the copy at the new server and scope before it is sent; the address is left as it
		// was.
		theReservation.scopeValue1 = itsScope.dhcpServerID;
		theReservation.scopeValue2 = itsScope.scopeInstanceID;
		std::vector<un32> theNewIDs;
		{
			qdNReqCreateReservation theRequest({theReservation}, itsSaveComment, theNewIDs);
			doRequest(theRequest, true, nullptr, true);
		}
		qvAssert(theReservation.addresses.size() == 1);
		qvAssert(theNewIDs.size() == 1);
		const un32 theNewID = theNewIDs.empty() ? kNoObjectID : theNewIDs.front();
		// The options below must go to the new reservation, not to the template's, whose ID the
		// copy still carried.
		theReservation.reservationId = theNewID;
		const un32 theAddress = theReservation.addresses.empty() ? 0 : theReservation.addresses.front().getAddress();
		{
			qdNReqSetOptions theRequest(objectType_dhcpReservation, {{theNewID, kNoObjectID}}, inDefinitions,
			                            {{theNewID, flaggedValues(theOptions[theAddress])}},
			                            {{theNewID, qvFieldValueList()}}, itsSaveComment, std::string());
			doRequest(theRequest, true, nullptr, true);
		}
		const auto theFQDN = theFQDNs.find(theAddress);
		if (theFQDN != theFQDNs.end())
		{
			qdNReqSetSingleOption theRequest(kClientFQDNOption, itsScope.dhcpServerID, itsScope.scopeInstanceID,
			                                 theNewID, theFQDN->second, itsSaveComment);
			doRequest(theRequest, true, nullptr, true);
		}
	}
}

void xwDHCPCreateScopeThread::run()
{
	const bool theSameAddress = itsTemplateScope.fromAddress == itsScope.fromAddress;
	// One step more for a split scope, because copyPartnerReservations moves the progress once
	// itself.
	setProgressValues(0, theSameAddress ? 9 : 8, 0);
	// Lives until run returns or throws, so the cache changes made below fall into one batch.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_scopesAndRanges);
	moveProgress(1);

	std::vector<un32> theFurtherRangeIDs;
	{
		qdNReqCreateScope theRequest(itsScope, itsADSiteID, itsCustomFieldValues, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
		// Replaces the caller's description with the server's version, including the IDs that the
		// later steps use.
		itsScope = theRequest.getScope();
		theFurtherRangeIDs = theRequest.getValues();
	}
	moveProgress(1);
	// The scope exists at the server from here on: the cache shows it even when a later step
	// fails, so that the user does not try to create it again.
	itsScope.poolSize = 0;
	itsScope.freePoolAddresses = 0;
	// The cached copy gets all nine access flags as true without asking the server for them.
	itsScope.accessFlag1 = itsScope.canReadOptions = itsScope.canWriteOptions = itsScope.accessFlag4 =
	    itsScope.accessFlag5 = itsScope.accessFlag6 = itsScope.accessFlag7 = itsScope.accessFlag8 =
	        itsScope.accessFlag9 = true;
	gConfig.addScopeInstance(itsScope);

	// Besides a non-zero scope address, the template needs a legal server address, since its
	// options are read from that server.
	if (itsTemplateScope.dhcpServerAddress.isLegal() && !itsTemplateScope.fromAddress.isZero())
		copyTemplate();

	moveProgress(1);
	// Comes after the template's options, so a lease time given by the caller is written over one
	// copied with them.
	if (!itsLeaseTime.getID().empty())
	{
		qdNReqSetSingleOption theRequest(kLeaseTimeOption, itsScope.dhcpServerID, itsScope.scopeInstanceID,
		                                 kNoObjectID, itsLeaseTime, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	// A zero start means that there is no pool to create.
	if (!itsAddressPool.start.isZero())
	{
		// The pool may carry the IDs of another pool and scope; kNoObjectID leaves it without an
		// ID of its own, and the scope's ID is known only since the creation.
		itsAddressPool.poolId = kNoObjectID;
		itsAddressPool.scopeId = itsScope.scopeInstanceID;
		qdNReqSaveAddressPool theRequest(itsAddressPool, qdFailoverPeer(std::string()), true, true, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
	}

	// The scope's own range comes first, then the further ones from the create reply: 7 with 8 and
	// 9 gives 7, 8, 9. All are refreshed below, but only the first is placed in the folder.
	std::vector<un32> theRangeIDs{itsScope.ipRangeID};
	theRangeIDs.insert(theRangeIDs.end(), theFurtherRangeIDs.begin(), theFurtherRangeIDs.end());
	if (itsFolderID != kNoObjectID)
	{
		vuzNReqPlaceInFolder theRequest(itsFolderID, {itsScope.ipRangeID});
		doRequest(theRequest, true, nullptr, true);
		// The cache follows the server: if the request throws, the folder in the cache stays
		// unchanged.
		gConfig.addToFolder(itsFolderID, {itsScope.ipRangeID});
	}
	std::vector<xwIPAMRange> theRanges;
	{
		// Read last, so the cache receives the ranges as they stand after all the steps above.
		vuzNReqGetIPAMRanges theRequest(theRangeIDs, theRanges);
		doRequest(theRequest, true, nullptr, true);
	}
	gConfig.updateIPAMRanges(theRanges);
	completeProgress();
	setSuccess(true);
}
