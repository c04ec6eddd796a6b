/*
 * Fills two parallel vectors from a reply that holds the addresses first and then one value list
 * per address, in the same order.
 */
#include "netrequests/vuzNReqIPAMGetHostCustomFields.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMGetHostCustomFields::vuzNReqIPAMGetHostCustomFields(un32 inRangeID, std::vector<qvIPv6>& outAddresses,
                                                               std::vector<std::vector<vuzCustomFieldValue>>& outValues)
    : itsIPAddresses(outAddresses),
      itsCustomFields(outValues)
{
	itsWriter.putUn32(inRangeID);
}

un16 vuzNReqIPAMGetHostCustomFields::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsIPAddresses);
	itsCustomFields.reserve(itsCustomFields.size() + itsIPAddresses.size());
	// The loop covers the whole address vector, not just the addresses read now, which is why it
	// must start empty: 2 old addresses and 3 new ones would make it read 5 value lists where the
	// reply has 3.
	for (size_t i = 0; i < itsIPAddresses.size(); ++i)
	{
		std::vector<vuzCustomFieldValue> theValues;
		vuzReadList(inReader, theValues);
		itsCustomFields.push_back(std::move(theValues));
	}
	vuzCheck(itsCustomFields.size() == itsIPAddresses.size(), "itsCustomFields.size() == itsIPAddresses.size()",
	         kIPAMSourceName, __LINE__);
	vuzAssertEndOfIPAMReply(inReader);
	return 0;
}
