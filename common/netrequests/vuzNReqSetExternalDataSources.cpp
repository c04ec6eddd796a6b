/*
 * Clears the writer and fills it with the source list.
 */
#include "netrequests/vuzNReqSetExternalDataSources.h"

vuzNReqSetExternalDataSources::vuzNReqSetExternalDataSources(const std::vector<vuzExternalDataSource>& inSources)
{
	itsWriter.clear();
	vuzWriteList(itsWriter, inSources);
}
