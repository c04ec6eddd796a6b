/*
 * Fills the request body with one value, the field ID.
 */
#include "netrequests/vuzNReqDeleteCustomField.h"

vuzNReqDeleteCustomField::vuzNReqDeleteCustomField(un32 inFieldID)
{
	itsWriter.putUn32(inFieldID);
}
