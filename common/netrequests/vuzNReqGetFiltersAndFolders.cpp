/*
 * Decodes filters, folders and folder members into local containers, then hands them to gConfig
 * together at the end.
 */
#include "netrequests/vuzNReqGetFiltersAndFolders.h"

#include <map>
#include <vector>

#include "engine/xwConfiguration.h"
#include "engine/xwFolder.h"
#include "netrequests/vuzNetRequest.h"

un16 vuzNReqGetFiltersAndFolders::doResponse(qvNetReader& inReader)
{
	std::vector<vuzFilterInfo> theFilters;
	vuzReadList(inReader, theFilters);

	// Folder ID, parent ID, object kind, name.
	const un32 theFolderCount = vuzReadListCount(inReader, 4 + 4 + 4 + 1);
	std::vector<xwFolder> theFolders;
	theFolders.reserve(theFolderCount);
	for (un32 i = 0; i < theFolderCount; ++i)
	{
		const un32 theID = inReader.getUn32();
		const un32 theParentID = inReader.getUn32();
		const un32 theObjectType = inReader.getUn32();
		// The name is the only read within the call, so argument evaluation order cannot mix up
		// the fields.
		theFolders.emplace_back(theID, theParentID, inReader.getConstStrPtr(), theObjectType);
	}

	// Folder ID and object ID; a folder has as many entries as members.
	const un32 theMemberCount = vuzReadListCount(inReader, 4 + 4);
	// With pairs (5, 10) and (5, 11) both stay under folder 5; a plain map would keep one.
	std::multimap<un32, un32> theMembers;
	for (un32 i = 0; i < theMemberCount; ++i)
	{
		// Read ahead of the call for the same reason.
		const un32 theKey = inReader.getUn32();
		theMembers.emplace(theKey, inReader.getUn32());
	}
	vuzAssertEndOfReply(inReader);
	gConfig.setCustomFilters(theFilters);
	gConfig.setFolders(theFolders, theMembers);
	return 0;
}
