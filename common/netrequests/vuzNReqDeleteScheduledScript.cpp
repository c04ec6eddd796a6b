/*
 * Writes the script IDs as a list; the one-ID constructor delegates, so ID 7 is sent as {7}.
 */
#include "netrequests/vuzNReqDeleteScheduledScript.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqDeleteScheduledScript::vuzNReqDeleteScheduledScript(un32 inScriptID)
    : vuzNReqDeleteScheduledScript(std::vector<un32>{inScriptID})
{
}

vuzNReqDeleteScheduledScript::vuzNReqDeleteScheduledScript(const std::vector<un32>& inScriptIDs)
{
	vuzWriteList(itsWriter, inScriptIDs);
}
