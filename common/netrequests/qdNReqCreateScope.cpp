/*
 * Sends a scope in its wire form with the server ID, custom-field values and save comment, then
 * turns the scope in the reply back into the kept copy.
 */
#include "netrequests/qdNReqCreateScope.h"

#include "dhcp/qvScope.h"
#include "netrequests/qdNetRequest.h"
#include "netrequests/qdScopeConversion.h"

qdNReqCreateScope::qdNReqCreateScope(const xwScope& inScope, un32 inServerID,
                                     const std::vector<vuzCustomFieldValue>& inValues,
                                     const std::string& inSaveComment)
    : itsScope(inScope)
{
	qvScope theScope;
	toqvScope(inScope, theScope);
	itsWriter << theScope;
	itsWriter.putUn32(inServerID);
	vuzWriteList(itsWriter, inValues);
	itsWriter.putString(inSaveComment);
}

// Read without the end-of-reply check.
un16 qdNReqCreateScope::doResponse(qvNetReader& inReader)
{
	qvScope theCreated;
	inReader >> theCreated;
	// Converts over the copy made in the constructor, so whatever the conversion leaves alone
	// keeps the given scope's value.
	toXwScope(theCreated, itsScope);
	vuzReadList(inReader, itsValues);
	return 0;
}
