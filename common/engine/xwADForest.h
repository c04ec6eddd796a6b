// An Active Directory forest as the central server reports it: the forest record with its sites.
// The sites are kept in a list, so that the cache's site index can point into it.
#pragma once

#include <list>
#include <string>

#include "engine/xwADSite.h"
#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwADForest
{
public:
	xwADForest() = default;
	xwADForest(const vuzADForestInfo& inInfo, const std::list<xwADSite>& inSites) : itsInfo(inInfo), itsSites(inSites)
	{
	}

	un32 getID() const { return itsInfo.forestId; }
	// The first of the forest's four texts.
	const std::string& getName() const { return itsInfo.text1; }
	bool isReadOnly() const { return itsInfo.flag1; }

	vuzADForestInfo itsInfo;
	std::list<xwADSite> itsSites;
};
