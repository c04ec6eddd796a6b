/*
 * Sends the filter text and keeps the ID from the reply, which getNewFilterID() returns
 * afterwards.
 */
#include "netrequests/vuzNReqCreateFilter.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqCreateFilter::vuzNReqCreateFilter(const std::string& inFilterText)
{
	itsWriter.putString(inFilterText);
}

un16 vuzNReqCreateFilter::doResponse(qvNetReader& inReader)
{
	itsNewFilterID = inReader.getUn32();
	vuzAssertEndOfReply(inReader);
	return 0;
}
