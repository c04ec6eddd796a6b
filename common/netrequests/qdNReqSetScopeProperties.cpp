/*
 * Sends two value maps and the save comment, then keeps the single result byte of the reply.
 */
#include "netrequests/qdNReqSetScopeProperties.h"

qdNReqSetScopeProperties::qdNReqSetScopeProperties(const qdFieldValueMap& inValues,
                                                   const qdFieldValueMap& inSecondValues,
                                                   const std::string& inSaveComment)
{
	itsWriter << inValues << inSecondValues;
	itsWriter.putString(inSaveComment);
}

un16 qdNReqSetScopeProperties::doResponse(qvNetReader& inReader)
{
	// doResponse returns 0 whatever this byte says.
	itsResult = inReader.getUn8();
	qdAssertEndOfReply(inReader);
	return 0;
}
