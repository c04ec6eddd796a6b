/*
 * Serialises the settings through their own stream operator, which decides the field order.
 */
#include "netrequests/vuzNReqSetSystemSettings.h"

vuzNReqSetSystemSettings::vuzNReqSetSystemSettings(const vuzSystemSettings& inSettings)
{
	itsWriter << inSettings;
}
