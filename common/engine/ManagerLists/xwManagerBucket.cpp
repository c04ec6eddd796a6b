/*
 * Ends the filter a bucket holds and works out from the parent links whether the bucket shows and
 * which folder it belongs to. The parent and the list are plain pointers that are not deleted
 * here, so ancestors must still exist when those questions are asked. Each filter change after
 * construction, including the last one at destruction, goes through setFilter.
 */
#include "engine/ManagerLists/xwManagerBucket.h"

#include "controllers/xwFolderFilter.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerList.h"

xwManagerBucket::xwManagerBucket(objectType inListObjType, un32 inObjID, objectType inObjType,
                                 const std::string& inName, const xwManagerBucket* inParent, xwManagerList* inList,
                                 bool inVisible, bool inEditable, type inType, xwTree::filter* inFilter,
                                 bool inHasWarnings)
    : itsListObjType(inListObjType),
      itsObjID(inObjID),
      itsObjType(inObjType),
      itsName(inName),
      itsParent(inParent),
      itsList(inList),
      itsVisible(inVisible),
      itsEditable(inEditable),
      itsType(inType),
      itsFilter(inFilter),
      itsHasWarnings(inHasWarnings)
{
}

xwManagerBucket::~xwManagerBucket()
{
	// The list is told first, while the filter is still in place.
	if (itsList)
		itsList->bucketDeleted(this);
	setFilter(nullptr);
}

bool xwManagerBucket::isVisible() const
{
	for (const xwManagerBucket* theBucket = this; theBucket; theBucket = theBucket->itsParent)
		if (!theBucket->itsVisible)
			return false;
	return true;
}

namespace
{
un32 folderIDOfFolderBucket(const xwManagerBucket* inBucket)
{
	const xwFolderFilter* const theFolder = dynamic_cast<const xwFolderFilter*>(inBucket->getFilter());
	qvAssertAs(theFolder, "theFolder");
	return theFolder ? theFolder->getFolderID() : xwManagerBucket::kNoObject;
}
}

un32 xwManagerBucket::getFolderID(bool inIncludeFolderOfFilter) const
{
	if (itsType == type_folder)
		return folderIDOfFolderBucket(this);
	// A saved filter directly under a category has a parent of type_list, so it gives kNoObject
	// even with the flag set.
	if (itsType == type_filter && inIncludeFolderOfFilter && itsParent && itsParent->itsType == type_folder)
		return folderIDOfFolderBucket(itsParent);
	return kNoObject;
}

bool xwManagerBucket::canAddSavedFilter() const
{
	return itsType != type_filter && itsListObjType != objectType_adSite;
}

void xwManagerBucket::setFilter(xwTree::filter* inFilter)
{
	// Null over null is allowed, because the destructor passes null for a bucket that may hold no
	// filter.
	qvAssertAs((inFilter != itsFilter) || !inFilter, "(inFilter != itsFilter) || !inFilter");
	// Handed the filter it holds, the bucket keeps it: deleting it would leave the bucket and the
	// tree it is attached to with a freed filter.
	if (inFilter == itsFilter)
		return;
	// The flag is set only while a filter is held, so this explicit destructor call does not meet
	// null; the plain delete may.
	if (itsFilterPlaced)
		itsFilter->~filter();
	else
		delete itsFilter;
	itsFilter = inFilter;
	itsFilterPlaced = false;
}
