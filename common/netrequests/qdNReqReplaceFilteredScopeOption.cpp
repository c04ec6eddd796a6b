/*
 * Writes two u32 values, two texts, a flag byte and a third text in that fixed order, then takes
 * one u32 from the reply as the result.
 */
#include "netrequests/qdNReqReplaceFilteredScopeOption.h"

#include "netrequests/qdNetRequest.h"

qdNReqReplaceFilteredScopeOption::qdNReqReplaceFilteredScopeOption(un32 inValue1, un32 inValue2,
                                                                   const std::string& inText1,
                                                                   const std::string& inText2, un8 inFlag,
                                                                   const std::string& inText3)
{
	itsWriter.putUn32(inValue1);
	itsWriter.putUn32(inValue2);
	itsWriter.putString(inText1);
	itsWriter.putString(inText2);
	itsWriter.putUn8(inFlag);
	itsWriter.putString(inText3);
}

un16 qdNReqReplaceFilteredScopeOption::doResponse(qvNetReader& inReader)
{
	itsResult = inReader.getUn32();
	// Must come after the u32 has been taken, since the reply may hold nothing beyond it.
	qdAssertEndOfReply(inReader);
	return 0;
}
