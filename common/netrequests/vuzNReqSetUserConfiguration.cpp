/*
 * Writes the user ID, the flag as one byte, then key and value texts in turn.
 */
#include "netrequests/vuzNReqSetUserConfiguration.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetUserConfiguration::vuzNReqSetUserConfiguration(un32 inUserId, bool inFlag,
                                                         const qvProperties& inProperties)
{
	itsWriter.putUn32(inUserId);
	itsWriter.putUn8(inFlag ? 1 : 0);
	std::string theKey;
	std::string theValue;
	// No count is sent, so nothing may be written after this loop: it would be taken for another
	// pair.
	for (unsigned int i = 0; inProperties.getItem(i, theKey, theValue); ++i)
	{
		itsWriter.putString(theKey);
		itsWriter.putString(theValue);
	}
}
