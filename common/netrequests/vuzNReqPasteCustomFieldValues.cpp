/*
 * Writes the object type, the objects, the values and the save comment, then replaces the caller's
 * target with the objects of the reply. A partial paste is reported to the user and does not
 * change the return value.
 */
#include "netrequests/vuzNReqPasteCustomFieldValues.h"

#include "messages/qvMessage.h"
#include "netrequests/vuzNetRequest.h"
#include "util/qvMessageReporter.h"

vuzNReqPasteCustomFieldValues::vuzNReqPasteCustomFieldValues(objectType inObjectType,
                                                             const std::vector<vuzCustomFieldValuesObjectID>& inObjects,
                                                             const std::vector<vuzCustomFieldValue>& inValues,
                                                             const std::string& inSaveComment,
                                                             std::vector<vuzCustomFieldValuesObjectID>& outObjects)
    : itsObjects(outObjects)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	vuzWriteList(itsWriter, inObjects);
	vuzWriteList(itsWriter, inValues);
	itsWriter.putString(inSaveComment);
}

un16 vuzNReqPasteCustomFieldValues::doResponse(qvNetReader& inReader)
{
	const bool theAllPasted = inReader.getBool();
	// Emptied only here, after the constructor has written the payload, so the caller may pass one
	// vector as both inObjects and outObjects.
	itsObjects.clear();
	vuzReadList(inReader, itsObjects);
	vuzAssertEndOfReply(inReader);
	if (!theAllPasted)
		qvMessageReporter::reportMessage(
		    qvMessageReporter::level_error,
		    qvMessage("Could not paste custom property value(s) to all of the selected items."));
	return 0;
}
