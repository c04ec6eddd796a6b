/*
 * Fetches IPAM ranges either into a caller's vector or, through the request's own vector, into the
 * configuration cache. The constructor chosen decides which.
 */
#include "netrequests/vuzNReqGetIPAMRanges.h"

#include "engine/xwConfiguration.h"
#include "netrequests/vuzNetRequest.h"

vuzNReqGetIPAMRanges::vuzNReqGetIPAMRanges(const std::vector<un32>& inRangeIDs, std::vector<xwIPAMRange>& outRanges)
    : itsRanges(outRanges)
{
	vuzWriteList(itsWriter, inRangeIDs);
}

vuzNReqGetIPAMRanges::vuzNReqGetIPAMRanges(std::vector<xwIPAMRange>& outRanges) : itsRanges(outRanges)
{
	// An empty list is still written, so the body has the same form as with IDs.
	vuzWriteList(itsWriter, std::vector<un32>());
}

// itsRanges refers to itsOwnRanges here, so doResponse fills it the same way.
vuzNReqGetIPAMRanges::vuzNReqGetIPAMRanges(const std::vector<un32>& inRangeIDs)
    : itsRanges(itsOwnRanges), itsIntoCache(true)
{
	vuzWriteList(itsWriter, inRangeIDs);
}

un16 vuzNReqGetIPAMRanges::doResponse(qvNetReader& inReader)
{
	itsRanges.clear();
	// The record, eight flags and a value list.
	const un32 theCount = vuzReadListCount(inReader, vuzMinWireSize<ipamRange>() + 8 + 4);
	itsRanges.reserve(theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		ipamRange theRange;
		inReader >> theRange;
		bool b[8];
		for (bool& theFlag : b)
			theFlag = inReader.getBool();
		std::vector<vuzCustomFieldValue> theValues;
		vuzReadList(inReader, theValues);
		// The flags are passed in the order they were read.
		itsRanges.emplace_back(theRange, theValues, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
	}
	vuzAssertEndOfReply(inReader);
	if (itsIntoCache)
		gConfig.updateIPAMRanges(itsRanges);
	return 0;
}
