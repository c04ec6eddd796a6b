/*
 * Sends two numbers, a text, a flag byte and a second text, and keeps the single u32 of the reply
 * in itsResult.
 */
#include "netrequests/qdNReqDeleteFilteredScopeOption.h"

#include "netrequests/qdNetRequest.h"

qdNReqDeleteFilteredScopeOption::qdNReqDeleteFilteredScopeOption(un32 inValue1, un32 inValue2,
                                                                 const std::string& inText1, un8 inFlag,
                                                                 const std::string& inText2)
{
	itsWriter.putUn32(inValue1);
	itsWriter.putUn32(inValue2);
	itsWriter.putString(inText1);
	itsWriter.putUn8(inFlag);
	itsWriter.putString(inText2);
}

un16 qdNReqDeleteFilteredScopeOption::doResponse(qvNetReader& inReader)
{
	itsResult = inReader.getUn32();
	// The reply must end after that one number.
	qdAssertEndOfReply(inReader);
	return 0;
}
