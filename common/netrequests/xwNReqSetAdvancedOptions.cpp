/*
 * Writes the target, the save comment and the values at construction; doResponse keeps the one
 * flag that comes back, which getResult gives as false until then.
 */
#include "netrequests/xwNReqSetAdvancedOptions.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

xwNReqSetAdvancedOptions::xwNReqSetAdvancedOptions(objectType inObjectType, un32 inObjectID,
                                                   const std::vector<voskAdvancedValue>& inValues,
                                                   const std::string& inSaveComment)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter.putUn32(inObjectID);
	itsWriter.putString(inSaveComment);
	// The list goes last, behind the fields of the fixed order.
	vuzWriteList(itsWriter, inValues);
}

un16 xwNReqSetAdvancedOptions::doResponse(qvNetReader& inReader)
{
	itsResult = inReader.getBool();
	xwAssertServerEndOfReply(inReader);
	return 0;
}
