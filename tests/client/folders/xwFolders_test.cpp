#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/xwConfiguration.h"
#include "support/qvAssertionCapture.h"

namespace
{
std::vector<un32> folderIDs()
{
	std::vector<xwFolder> theFolders;
	gConfig.getFolders(theFolders);
	std::vector<un32> theIDs;
	for (const xwFolder& theFolder : theFolders)
		theIDs.push_back(theFolder.itsID);
	return theIDs;
}
}

TEST(FolderTree, SetFoldersPutsParentsFirstAndDropsOrphansAndCycles)
{
	struct sortCase
	{
		const char* itsName;
		std::vector<xwFolder> itsFolders;
		std::vector<un32> itsExpected;
	};
	const std::vector<sortCase> theCases = {
	    {"child before its parent", {{2, 1, "B", 6}, {1, kNoObjectID, "A", 6}}, {1, 2}},
	    {"a chain listed backwards", {{4, 3, "D", 6}, {3, 2, "C", 6}, {2, 1, "B", 6}, {1, kNoObjectID, "A", 6}},
	     {1, 2, 3, 4}},
	    {"an orphan with its descendants", {{1, kNoObjectID, "A", 6}, {5, 99, "X", 6}, {6, 5, "Y", 6}}, {1}},
	    {"two folders naming each other", {{7, 8, "P", 6}, {8, 7, "Q", 6}, {1, kNoObjectID, "A", 6}}, {1}},
	    {"none", {}, {}},
	};
	for (const sortCase& theCase : theCases)
	{
		gConfig.setFolders(theCase.itsFolders, {});
		EXPECT_EQ(folderIDs(), theCase.itsExpected) << theCase.itsName;
	}
}
