// What the three cloud lists share: finding the bucket that shows one object's contents, the
// selection as object IDs, the mirrored command entries and the removal of objects through
// RemoveObjects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "controllers/xwTree.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "qvTypes.h"

class xwManagerList;

class xwCloudListRules
{
public:
	// The first sub-bucket of the top-level base bucket of the type whose filter is of the class and
	// designates the object (the filter's getID); null without a base bucket or such a sub-bucket.
	template <class Filter>
	static xwManagerBucket* findObjectBucket(const xwManagerWindow& inWindow, objectType inBaseType, un32 inID)
	{
		return findBucketUnder(inWindow, inWindow.getBaseBucket(inBaseType), [inID](xwTree::filter* inFilter) {
			const Filter* const theFilter = dynamic_cast<const Filter*>(inFilter);
			return theFilter && theFilter->getID() == inID;
		});
	}
	// The first sub-bucket of the parent whose filter passes the test; null for none or no parent.
	static xwManagerBucket* findBucketUnder(const xwManagerWindow& inWindow, const xwManagerBucket* inParent,
	                                        const std::function<bool(xwTree::filter*)>& inTest);

	// From the bucket tree with a filter: the object the filter designates (through the mapping),
	// or none. Otherwise the IDs of the selected rows in the tree's order. True when not empty.
	static bool getSelectedObjects(xwManagerList& inList, bool inIsInLeftHandList, xwTree::filter* inFilter,
	                               const std::function<bool(xwTree::filter*, un32&)>& inMapping,
	                               std::vector<un32>& outIDs);

	// The entry becomes the source's value; an absent source reads as disabled.
	static void mirror(xwManagerWindow::commandMap& ioMap, xwManagerWindow::commandType inTarget,
	                   xwManagerWindow::commandType inSource);

	// Asks the question, takes the save comment of the cloud dialog and starts RemoveObjects for the
	// IDs on a command thread that reloads the configuration afterwards. Nothing without IDs, after
	// "No" or without a comment.
	static void removeObjects(xwManagerWindow* inWindow, objectType inType, const std::vector<un32>& inIDs,
	                          const std::string& inQuestion);

	// A history window for each ID, in order, under the window and without a name.
	static void openHistoryWindows(xwManagerWindow* inWindow, objectType inType, const std::vector<un32>& inIDs);
};
