/*
 * Decodes the counted script records one by one and moves each into the caller's vector, if there
 * is one.
 */
#include "netrequests/vuzNReqGetScheduledScripts.h"

#include "netrequests/vuzNetRequest.h"

namespace
{
// ID, an empty script, the flag, three numbers and two times.
constexpr un32 kMinScriptBytes = 4 + 1 + 1 + 4 + 4 + 4 + 4 + 4;
}

vuzNReqGetScheduledScripts::vuzNReqGetScheduledScripts(std::vector<xwScheduledScript>* outScripts)
    : itsScripts(outScripts)
{
}

un16 vuzNReqGetScheduledScripts::doResponse(qvNetReader& inReader)
{
	// The smallest record takes 26 bytes: 4 + 1 + 1 + 5 * 4.
	const un32 theCount = vuzReadListCount(inReader, kMinScriptBytes);
	if (itsScripts)
		itsScripts->reserve(itsScripts->size() + theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		xwScheduledScript theScript;
		theScript.scriptID = inReader.getUn32();
		theScript.script = inReader.getConstStrPtr();
		theScript.flag = inReader.getBool();
		// The wire carries n2 before n1 and t2 before t1; reordering these reads would swap values
		// without any error.
		theScript.n2 = inReader.getUn32();
		theScript.n1 = inReader.getUn32();
		theScript.t2 = inReader.getDateTime();
		theScript.t1 = inReader.getDateTime();
		theScript.n3 = inReader.getUn32();
		// With a null target the record is decoded and dropped, so the reader still reaches the
		// end of the reply.
		if (itsScripts)
			itsScripts->push_back(std::move(theScript));
	}
	vuzAssertEndOfReply(inReader);
	return 0;
}
