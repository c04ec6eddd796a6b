/*
 * Asks for an object's options by type and ID, sent as two u32 values; doResponse fills the list
 * that getValues hands out.
 */
#include "netrequests/xwNReqGetAdvancedOptions.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

xwNReqGetAdvancedOptions::xwNReqGetAdvancedOptions(objectType inObjectType, un32 inObjectID)
    : itsObjectType(inObjectType), itsObjectID(inObjectID)
{
	itsWriter.putUn32(static_cast<un32>(itsObjectType));
	itsWriter.putUn32(itsObjectID);
}

un16 xwNReqGetAdvancedOptions::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsValues);
	// Nothing may follow the list.
	xwAssertServerEndOfReply(inReader);
	return 0;
}
