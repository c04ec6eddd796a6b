/*
 * The constructor writes the zone's options and binds references to the caller's two results,
 * which doResponse assigns. Both variables must therefore live until the reply has been read.
 */
#include "netrequests/xwNReqSaveZoneOptions.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

namespace
{
// A fixed number for the report, used in place of the current source line.
constexpr int kSaveOptionsEndCheckLine = 457;
}

xwNReqSaveZoneOptions::xwNReqSaveZoneOptions(un32 inZoneID, un32 inServerID, bool inFlag,
                                             const qvProperties* inProperties, bool inFlagE,
                                             const std::string& inSaveComment, bool& outReloadFailed,
                                             voskZoneCategory& outZoneCategory)
    : itsReloadFailed(outReloadFailed), itsZoneCategory(outZoneCategory)
{
	vuzCheck(inProperties != nullptr, "inProperties", kZoneRequestSource, 439);
	itsWriter.putUn32(inZoneID);
	itsWriter.putUn32(inServerID);
	itsWriter.putBool(inFlag);
	itsWriter.putBool(inFlagE);
	itsWriter.putString(inSaveComment);
	// A null set that gets past the check is sent as an empty one, so the body keeps its last
	// field.
	itsWriter.putProperties(inProperties ? *inProperties : qvProperties());
}

un16 xwNReqSaveZoneOptions::doResponse(qvNetReader& inReader)
{
	itsReloadFailed = inReader.getBool();
	itsZoneCategory = static_cast<voskZoneCategory>(inReader.getUn32());
	vuzCheckEndOfReply(inReader, kZoneRequestSource, kSaveOptionsEndCheckLine);
	return 0;
}
