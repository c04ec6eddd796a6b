/*
 * Saves a pool and then, if there is one, its failover partner's pool. The two saves are separate
 * requests, so the first stays stored when the second fails. The outcome is kept in itsPoolID,
 * itsPartnerPoolID and itsPoolSaved for the owner to read.
 */
#include "threads/xwDHCPSaveIPRangeThread.h"

#include "messages/qvException.h"
#include "netrequests/qdNReqSaveAddressPool.h"

xwDHCPSaveIPRangeThread::xwDHCPSaveIPRangeThread(const vuzAddressPoolInfo& inPool,
                                                 const vuzAddressPoolInfo* inPartnerPool,
                                                 const qdFailoverPeer& inFailoverPeer, const std::string& inSaveComment)
    : itsPool(inPool), itsFailoverPeer(inFailoverPeer), itsSaveComment(inSaveComment)
{
	// With a null partner the member keeps its default value, and run takes a scopeId of
	// kNoObjectID to mean that there is no partner.
	if (inPartnerPool)
		itsPartnerPool = *inPartnerPool;
}

xwDHCPSaveIPRangeThread::~xwDHCPSaveIPRangeThread()
{
	stopAndWait(stopReason_none);
}

void xwDHCPSaveIPRangeThread::run()
{
	const bool thePartner = itsPartnerPool.scopeId != kNoObjectID;
	setProgressValues(0, thePartner ? 3 : 2, 0);
	setSuccess(false);
	moveProgress(1);
	{
		qdNReqSaveAddressPool theRequest(itsPool, itsFailoverPeer, true, true, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
		itsPoolID = theRequest.getPoolID();
		// Set before the partner is tried, so that an owner can tell a failure of the partner from
		// one of the pool itself.
		itsPoolSaved = true;
	}
	if (thePartner)
	{
		moveProgress(1);
		// The partner's side of the relationship has the other role.
		itsFailoverPeer.role = !itsFailoverPeer.role;
		// The role is flipped in the member itself, so this must stay after the first save.
		// Passing false lets a failure come back as a result, so its error code can be looked at.
		qdNReqSaveAddressPool theRequest(itsPartnerPool, itsFailoverPeer, true, true, itsSaveComment);
		if (doRequest(theRequest, false, nullptr, true))
			itsPartnerPoolID = theRequest.getPoolID();
		else if (theRequest.getErrorMessage().itsErrorCode == kPeerRefused)
		{
			// The refusal is dropped before the second try, so it does not remain as the thread's
			// error.
			clearThreadError();
			qdNReqSaveAddressPool theRetry(itsPartnerPool, qdFailoverPeer(std::string()), true, true, itsSaveComment);
			doRequest(theRetry, true, nullptr, true);
			itsPartnerPoolID = theRetry.getPoolID();
		}
		else
			throw qvException(getThreadError());
	}
	completeProgress();
	setSuccess(true);
}
