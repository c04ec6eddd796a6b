/*
 * Three constructors write one request in three forms, told apart by a leading number: 1 for a
 * range, 2 for address IDs, 3 for a query. doResponse reads the reply the same way for each form
 * and passes the rows to the receiver, which is not owned here and must outlive the request.
 */
#include "netrequests/vuzNReqIPAMGetDeviceList.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMGetDeviceList::vuzNReqIPAMGetDeviceList(xwIPAMRangeListInterface* inReceiver, un32 inRangeID)
    : itsReceiver(inReceiver)
{
	itsWriter.putUn32(1);
	itsWriter.putUn32(inRangeID);
}

vuzNReqIPAMGetDeviceList::vuzNReqIPAMGetDeviceList(xwIPAMRangeListInterface* inReceiver,
                                                   const std::vector<un32>& inAddressIDs)
    : itsReceiver(inReceiver)
{
	itsWriter.putUn32(2);
	vuzWriteList(itsWriter, inAddressIDs);
}

vuzNReqIPAMGetDeviceList::vuzNReqIPAMGetDeviceList(xwIPAMRangeListInterface* inReceiver,
                                                   const xwIPAMRangeListInterface::query& inQuery)
    : itsReceiver(inReceiver)
{
	itsWriter.putUn32(3);
	itsWriter.putString(inQuery.text);
	itsWriter.putUn32(inQuery.number);
	vuzWriteList(itsWriter, inQuery.ids);
	itsWriter.putUn8(inQuery.flag);
}

un16 vuzNReqIPAMGetDeviceList::doResponse(qvNetReader& inReader)
{
	const un32 theCount = vuzReadListCount(inReader, kDeviceRowMinBytes);
	for (un32 i = 0; i < theCount; ++i)
	{
		xwIPAMRangeListInterface::entry theEntry;
		vuzReadDeviceRow(inReader, theEntry);
		// Without a receiver the rows are still read, as the end check below needs them consumed.
		// If a later row fails to read, the earlier ones have already been delivered.
		if (itsReceiver)
			itsReceiver->addIPAMEntry(theEntry);
	}
	vuzAssertEndOfIPAMReply(inReader);
	return 0;
}
