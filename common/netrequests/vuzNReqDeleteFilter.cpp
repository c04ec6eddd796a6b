/*
 * Fills the request body with one value, the filter ID.
 */
#include "netrequests/vuzNReqDeleteFilter.h"

vuzNReqDeleteFilter::vuzNReqDeleteFilter(un32 inFilterID)
{
	itsWriter.putUn32(inFilterID);
}
