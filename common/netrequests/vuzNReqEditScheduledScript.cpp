/*
 * Writes the script's ID and fields to the body; note that n2 goes ahead of n1.
 */
#include "netrequests/vuzNReqEditScheduledScript.h"

vuzNReqEditScheduledScript::vuzNReqEditScheduledScript(const xwScheduledScript& inScript)
{
	itsWriter.putUn32(inScript.scriptID);
	itsWriter.putString(inScript.script);
	itsWriter.putBool(inScript.flag);
	itsWriter.putUn32(inScript.n2);
	itsWriter.putUn32(inScript.n1);
	itsWriter.putDateTime(inScript.t1);
}
