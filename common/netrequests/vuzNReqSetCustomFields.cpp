/*
 * Writes the field definitions as a list, then the flag as one byte.
 */
#include "netrequests/vuzNReqSetCustomFields.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetCustomFields::vuzNReqSetCustomFields(const std::vector<vuzCustomField>& inFields, bool inFlag)
{
	vuzWriteList(itsWriter, inFields);
	itsWriter.putUn8(inFlag ? 1 : 0);
}
