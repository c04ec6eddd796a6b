/*
 * Asks for the option values of several objects of one type and replaces both of the caller's maps
 * with those of the reply.
 */
#include "netrequests/qdNReqGetOptions.h"

qdNReqGetOptions::qdNReqGetOptions(objectType inObjectType, const std::vector<un32>& inObjectIDs, bool inFlag,
                                   qdNumberMap& outNumbers, qdFieldValueMap& outValues,
                                   const std::string& inPolicyName)
    : itsNumbers(outNumbers), itsValues(outValues)
{
	// At least one object ID is required; this is checked before anything is written.
	qdCheck(!inObjectIDs.empty(), "!inObjectIDs.empty()");
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter << inObjectIDs;
	itsWriter.putUn8(inFlag ? 1 : 0);
	itsWriter.putString(inPolicyName);
}

un16 qdNReqGetOptions::doResponse(qvNetReader& inReader)
{
	itsNumbers.clear();
	itsValues.clear();
	// The number map precedes the values on the wire.
	inReader >> itsNumbers >> itsValues;
	qdAssertEndOfReply(inReader);
	return 0;
}
