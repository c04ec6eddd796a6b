/*
 * Writes the filter's ID, then its text, at construction.
 */
#include "netrequests/vuzNReqUpdateFilter.h"

vuzNReqUpdateFilter::vuzNReqUpdateFilter(un32 inFilterID, const std::string& inFilterText)
{
	itsWriter.putUn32(inFilterID);
	itsWriter.putString(inFilterText);
}
