// One node of the manager window's bucket tree: a category, an object that narrows a list (a
// server, a view, a superscope, an AD forest or site, a cloud object), a folder or a saved
// filter. Selecting it chooses the list on display and, through its filter, which rows pass.
#pragma once

#include <string>

#include "controllers/xwTree.h"
#include "datastruct/qvObjReference.h"
#include "qvTypes.h"

class xwManagerList;

class xwManagerBucket
{
public:
	enum type : un32
	{
		type_list = 0,
		type_folder = 1,
		type_filter = 2
	};
	// The object ID of a bucket that stands for no single object.
	static constexpr un32 kNoObject = 0xFFFFFFFF;

	// Takes ownership of the filter.
	xwManagerBucket(objectType inListObjType, un32 inObjID, objectType inObjType, const std::string& inName,
	                const xwManagerBucket* inParent, xwManagerList* inList, bool inVisible, bool inEditable,
	                type inType, xwTree::filter* inFilter, bool inHasWarnings);
	// Tells its list that it goes, then deletes the filter.
	~xwManagerBucket();
	xwManagerBucket(const xwManagerBucket&) = delete;
	xwManagerBucket& operator=(const xwManagerBucket&) = delete;

	// Its own flag and that of every ancestor.
	bool isVisible() const;
	// The folder of a folder bucket, or with the flag of a saved filter's folder; else 0xFFFFFFFF.
	un32 getFolderID(bool inIncludeFolderOfFilter) const;
	// Every bucket but a saved filter and an AD-site bucket.
	bool canAddSavedFilter() const;
	// Deletes the filter held and takes the new one; the filter already held is left as it is.
	void setFilter(xwTree::filter* inFilter);
	// The filter held was made in memory that the bucket does not own (a bucket list's blocks,
	// which outlive their buckets): the bucket still ends it, by destroying it instead of
	// deleting it. A filter taken later through setFilter is deleted again.
	void setFilterPlaced() { itsFilterPlaced = itsFilter != nullptr; }

	objectType getObjType() const { return itsListObjType; }
	objectType getListObjType() const { return itsListObjType; }
	un32 getObjID() const { return itsObjID; }
	objectType getObjTypeForIcon() const { return itsObjType; }
	objectType getBucketObjType() const { return itsObjType; }
	const std::string& getName() const { return itsName; }
	const xwManagerBucket* getParent() const { return itsParent; }
	xwManagerList* getList() const { return itsList; }
	bool getVisibleFlag() const { return itsVisible; }
	void setVisible(bool inVisible) { itsVisible = inVisible; }
	bool isEditable() const { return itsEditable; }
	type getType() const { return itsType; }
	xwTree::filter* getFilter() const { return itsFilter; }
	bool hasWarnings() const { return itsHasWarnings; }
	void setHasWarnings(bool inHasWarnings) { itsHasWarnings = inHasWarnings; }

private:
	objectType itsListObjType;
	un32 itsObjID;
	objectType itsObjType;
	std::string itsName;
	const xwManagerBucket* itsParent;
	xwManagerList* itsList;
	bool itsVisible;
	bool itsEditable;
	type itsType;
	xwTree::filter* itsFilter;
	bool itsHasWarnings;
	bool itsFilterPlaced = false;
};
