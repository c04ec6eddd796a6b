/*
 * Converts the client's scope record to the wire scope and writes that, followed by the save
 * comment.
 */
#include "netrequests/qdNReqUpdateScope.h"

#include "dhcp/qvScope.h"
#include "netrequests/qdScopeConversion.h"

qdNReqUpdateScope::qdNReqUpdateScope(const xwScope& inScope, const std::string& inSaveComment)
{
	qvScope theScope;
	// The pool counts of inScope are not carried over; theScope keeps its initial ones.
	toqvScope(inScope, theScope);
	itsWriter << theScope;
	itsWriter.putString(inSaveComment);
}
