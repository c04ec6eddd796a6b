/*
 * Writes the number of entries, then each key directly before its monitor: 2, key, monitor, key,
 * monitor.
 */
#include "netrequests/vuzNReqSetScopeMonitors.h"

vuzNReqSetScopeMonitors::vuzNReqSetScopeMonitors(const std::map<un32, vuzScopeMonitor>& inMonitors)
{
	itsWriter.putUn32(static_cast<un32>(inMonitors.size()));
	for (const auto& [theKey, theMonitor] : inMonitors)
	{
		itsWriter.putUn32(theKey);
		itsWriter << theMonitor;
	}
}
