/*
 * Fetches up to four kinds of scope contents with one request. The constructor turns each vector
 * pointer into a byte that asks for its kind or not, and doResponse tests the same pointers to
 * know which lists to read. Both must therefore keep the kinds in the same order.
 */
#include "netrequests/qdNReqGetScopeContents.h"

#include "netrequests/qdNetRequest.h"

qdNReqGetScopeContents::qdNReqGetScopeContents(un32 inScopeInstanceID, bool inFlag,
                                               std::vector<vuzAddressPoolInfo>* outPools,
                                               std::vector<vuzExclusionInfo>* outExclusions,
                                               std::vector<vuzReservationInfo>* outReservations,
                                               std::vector<qvLease>* outLeases)
    : itsPools(outPools), itsExclusions(outExclusions), itsReservations(outReservations), itsLeases(outLeases)
{
	itsWriter.putUn32(inScopeInstanceID);
	// With only pools and leases given, these four bytes are 1, 0, 0, 1; inFlag follows as a
	// fifth.
	itsWriter.putUn8(itsPools ? 1 : 0);
	itsWriter.putUn8(itsExclusions ? 1 : 0);
	itsWriter.putUn8(itsReservations ? 1 : 0);
	itsWriter.putUn8(itsLeases ? 1 : 0);
	itsWriter.putUn8(inFlag ? 1 : 0);
}

un16 qdNReqGetScopeContents::doResponse(qvNetReader& inReader)
{
	// A null pointer skips the read itself, not just the storing, as no list was asked for.
	if (itsPools)
	{
		itsPools->clear();
		vuzReadList(inReader, *itsPools);
	}
	if (itsExclusions)
	{
		itsExclusions->clear();
		vuzReadList(inReader, *itsExclusions);
	}
	if (itsReservations)
	{
		itsReservations->clear();
		vuzReadList(inReader, *itsReservations);
	}
	if (itsLeases)
	{
		itsLeases->clear();
		vuzReadList(inReader, *itsLeases);
	}
	qdAssertEndOfReply(inReader);
	return 0;
}
