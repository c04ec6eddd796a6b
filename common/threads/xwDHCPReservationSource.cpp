/*
 * Copies the options of one reservation onto others in two phases. read must run first, as it
 * fills the definitions, option values and option 81 that copyTo sends; copyTo may then be called
 * for many targets without reading the source again. Both borrow the caller's thread for their
 * requests, and the source is held by pointer, so it must stay alive throughout.
 */
#include "threads/xwDHCPReservationSource.h"

#include "debug/qvInfoLog.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqGetSingleOption.h"
#include "netrequests/qdNReqSetOptions.h"
#include "netrequests/qdNReqSetSingleOption.h"
#include "threads/xwRequestThread.h"

namespace
{
constexpr un32 kSourceFQDNOption = 81;
}

void xwDHCPReservationSource::read(xwRequestThread& inThread, bool inWithOption81)
{
	qvAssert(itsSource->reservationId != kNoObjectID);
	{
		qdNReqGetOptionsInfo theRequest(itsSource->scopeValue1, true, false, itsDefinitions);
		inThread.doRequest(theRequest, true, nullptr, true);
	}
	{
		qdNumberMap theNumbers;
		qdFieldValueMap theOptionsMap;
		qdNReqGetOptions theRequest(objectType_dhcpReservation, {itsSource->reservationId}, false, theNumbers,
		                            theOptionsMap, std::string());
		inThread.doRequest(theRequest, true, nullptr, true);
		qvAssert(theOptionsMap.size() == 1);
		// An empty reply leaves itsOptions as it was, which keeps begin() from being used on an
		// empty map.
		if (!theOptionsMap.empty())
			itsOptions = theOptionsMap.begin()->second;
	}
	// Without this read itsOption81 stays empty, and copyTo then leaves the target's option 81
	// alone.
	if (inWithOption81)
	{
		qdNReqGetSingleOption theRequest(kSourceFQDNOption, itsSource->scopeValue1, itsSource->scopeValue2,
		                                 itsSource->reservationId, itsOption81);
		inThread.doRequest(theRequest, true, nullptr, true);
	}
}

void xwDHCPReservationSource::copyTo(xwRequestThread& inThread, const vuzReservationInfo& inReservation,
                                     const std::string& inSaveComment)
{
	const vuzReservationInfo& theReservation = inReservation;
	qvAssert(theReservation.addresses.size() == 1);
	// Compares first addresses only, and a side without addresses never counts as the same. The
	// same address under another scopeValue1 is still a target, so a partner server's reservation
	// does get the options.
	const bool theSameAddress = !theReservation.addresses.empty() && !itsSource->addresses.empty() &&
	                            theReservation.addresses.front() == itsSource->addresses.front();
	if (theReservation.scopeValue1 == itsSource->scopeValue1 && theSameAddress)
		return;
	const un32 theID = theReservation.reservationId;
	{
		// The values are keyed by the target's ID, not the source's, so the target must already
		// have its ID at this point.
		qdNReqSetOptions theRequest(objectType_dhcpReservation, {{theID, kNoObjectID}}, itsDefinitions,
		                            {{theID, itsOptions}}, {{theID, qvFieldValueList()}}, inSaveComment, std::string());
		inThread.doRequest(theRequest, true, nullptr, true);
	}
	if (!itsOption81.empty())
	{
		qdNReqSetSingleOption theRequest(kSourceFQDNOption, theReservation.scopeValue1, theReservation.scopeValue2, theID,
		                                 itsOption81.front(), inSaveComment);
		inThread.doRequest(theRequest, true, nullptr, true);
	}
}
