/*
 * Holds a reference to the caller's vector, which must therefore live until doResponse() has run.
 */
#include "netrequests/vuzNReqWho.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqWho::vuzNReqWho(std::vector<vuzSessionInfo>& outSessions) : itsSessions(outSessions) {}

un16 vuzNReqWho::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsSessions);
	return 0;
}
