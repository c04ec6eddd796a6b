/*
 * Serialises the whole vector at construction, so later changes to it are not sent.
 */
#include "netrequests/vuzNReqSetSchedules.h"

vuzNReqSetSchedules::vuzNReqSetSchedules(const std::vector<yixSchedule>& inSchedules)
{
	vuzWriteList(itsWriter, inSchedules);
}
