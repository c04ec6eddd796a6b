/*
 * Asks for the groups of one object and passes each row on as soon as it is decoded. doResponse
 * reports the leading bool first, then reads rows through vuzReadToEnd instead of by a count. The
 * request itself stores no rows.
 */
#include "netrequests/qdNReqGetGroupList.h"

#include "netrequests/qdNetRequest.h"

qdNReqGetGroupList::qdNReqGetGroupList(objectType inObjectType, un32 inID, responseDelegate* inDelegate)
    : itsDelegate(inDelegate)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter.putUn32(inID);
}

un16 qdNReqGetGroupList::doResponse(qvNetReader& inReader)
{
	const bool theFirst = inReader.getBool();
	// Without a delegate the rows are still decoded and checked; only the calls are left out.
	if (itsDelegate)
		itsDelegate->beginGroups(theFirst);
	vuzReadToEnd(inReader, [&] {
		const un32 theID = inReader.getUn32();
		const std::string theName = inReader.getConstStrPtr();
		const un32 theValue = inReader.getUn32();
		const bool theFlag1 = inReader.getBool();
		const bool canReadOptions = inReader.getBool();
		const bool canWriteOptions = inReader.getBool();
		const bool theFlag2 = inReader.getBool();
		std::vector<vuzReservationInfo> theReservations;
		vuzReadList(inReader, theReservations);
		// Checked before the row is handed on.
		qdCheck(!canWriteOptions || canReadOptions, "!canWriteOptions || canReadOptions");
		if (itsDelegate)
			itsDelegate->addGroup(theID, theName, theValue, theFlag1, canReadOptions, canWriteOptions, theFlag2,
			                      theReservations);
	});
	qdAssertEndOfReply(inReader);
	return 0;
}
