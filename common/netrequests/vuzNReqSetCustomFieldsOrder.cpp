/*
 * Writes the list of order entries as the payload's only content.
 */
#include "netrequests/vuzNReqSetCustomFieldsOrder.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetCustomFieldsOrder::vuzNReqSetCustomFieldsOrder(const std::vector<vuzCustomFieldOrder>& inOrder)
{
	vuzWriteList(itsWriter, inOrder);
}
