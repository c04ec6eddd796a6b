/*
 * Writes the script text, its flag, n2 ahead of n1, and t1 last as a date and time.
 */
#include "netrequests/vuzNReqAddScheduledScript.h"

vuzNReqAddScheduledScript::vuzNReqAddScheduledScript(const xwScheduledScript& inScript)
{
	itsWriter.putString(inScript.script);
	itsWriter.putBool(inScript.flag);
	itsWriter.putUn32(inScript.n2);
	itsWriter.putUn32(inScript.n1);
	itsWriter.putDateTime(inScript.t1);
}
