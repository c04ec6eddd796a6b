// Creates one slave, stub or forward zone in several views and adds the new zones to the cache.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvZoneType.h"
#include "threads/xwRequestThread.h"
#include "util/qvIPv6.h"
#include "voskdns/voskZoneTypes.h"

class xwView;

class xwAddSlaveZoneThread : public xwRequestThread
{
public:
	// A name without a final dot gets one.
	xwAddSlaveZoneThread(const std::string& inZoneName, qvZoneType inZoneType, bool inADIntegrated,
	                     zxZoneReplication inReplication, const std::string& inPartitionName, bool inFlagC,
	                     bool inFlagD, const std::vector<xwView*>& inViews, const std::vector<qvIPv6>& inMasters,
	                     const std::string& inSaveComment);
	~xwAddSlaveZoneThread() override;

	void run() override;

	std::string itsZoneName;
	qvZoneType itsZoneType;
	bool itsADIntegrated;
	zxZoneReplication itsReplication;
	std::string itsPartitionName;
	bool itsFlagC;
	bool itsFlagD;
	std::vector<xwView*> itsViews;
	std::vector<qvIPv6> itsMasters;
	std::string itsSaveComment;
};
