// Searches records across zones; the hits are appended to the caller's list.
#pragma once

#include <vector>

#include "netrequests/xwNReqRecordQuery.h"
#include "threads/xwRequestThread.h"

class xwZone;

class xwRecordQueryThread : public xwRequestThread
{
public:
	// The query and the list are the caller's and must outlive the thread.
	xwRecordQueryThread(const vuzRecordQuery* inQuery, const std::vector<xwZone*>& inZones,
	                    std::vector<vuzRecordQueryResultElem>* outResults);
	~xwRecordQueryThread() override;

	void run() override;

	std::vector<xwZone*> itsZones;
	const vuzRecordQuery* itsQuery;
	std::vector<vuzRecordQueryResultElem>* itsResults;
};
