// Passes the rows whose objects are placed in one folder. The folder's members are read from the
// configuration cache when the filter is attached and kept until it is removed.
#pragma once

#include <set>

#include "controllers/xwTree.h"
#include "datastruct/qvObjReference.h"

class xwManagerList;

class xwFolderFilter : public xwTree::filter
{
public:
	xwFolderFilter() = default;
	xwFolderFilter(objectType inType, unsigned inFolderID) : itsObjectType(inType), itsFolderID(inFolderID) {}

	bool matches(xwTree::node* inNode) override;
	void wasAdded(xwTree* inTree) override;
	void wasRemoved(xwTree* inTree) override;

	objectType getObjectType() const { return itsObjectType; }
	un32 getFolderID() const { return itsFolderID; }
	const std::set<un32>& getObjectIDs() const { return itsObjectIDs; }
	const std::set<un32>& getSubFolderIDs() const { return itsSubFolderIDs; }
	xwManagerList* getList() const { return itsList; }

private:
	objectType itsObjectType = objectType_unknown;
	un32 itsFolderID = 0xFFFFFFFF;
	std::set<un32> itsObjectIDs;
	std::set<un32> itsSubFolderIDs;
	xwManagerList* itsList = nullptr;
};
