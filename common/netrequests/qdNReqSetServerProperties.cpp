/*
 * Sends the field definitions ahead of the two value maps and the save comment, and stores the
 * one-byte result of the reply.
 */
#include "netrequests/qdNReqSetServerProperties.h"

qdNReqSetServerProperties::qdNReqSetServerProperties(const qvFieldDefList& inDefs, const qdFieldValueMap& inValues,
                                                     const qdFieldValueMap& inSecondValues,
                                                     const std::string& inSaveComment)
{
	itsWriter << inDefs << inValues << inSecondValues;
	itsWriter.putString(inSaveComment);
}

un16 qdNReqSetServerProperties::doResponse(qvNetReader& inReader)
{
	// Does not affect the return value; callers get it through getResult.
	itsResult = inReader.getUn8();
	qdAssertEndOfReply(inReader);
	return 0;
}
