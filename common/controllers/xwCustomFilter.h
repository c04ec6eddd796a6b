// A saved filter of the user: a named quick filter for one kind of object, optionally inside a
// folder, kept on the central server as the properties text of a filter record.
#pragma once

#include <string>

#include "controllers/xwTreeQuickFilter.h"
#include "datastruct/qvObjReference.h"

struct vuzFilterInfo;

class xwCustomFilter : public xwTreeQuickFilter
{
public:
	// The folder of a filter that is in none, and the ID of a filter not saved yet.
	static constexpr un32 kNoFolder = 0xFFFFFFFF;
	static constexpr un32 kNotSaved = 0xFFFFFFFF;

	xwCustomFilter() = default;
	xwCustomFilter(const std::string& inName, const std::string& inFilter, objectType inType, unsigned inFolderID);
	// Reads a saved filter; throws qvException 1793 when its text is not a saved filter.
	explicit xwCustomFilter(const vuzFilterInfo& inInfo);
	// The filter read from the info's text before: its name, object type, filter text and folder,
	// with the info's ID and flag.
	xwCustomFilter(const xwCustomFilter& inRead, const vuzFilterInfo& inInfo);

	void setup(const std::string& inName, const std::string& inFilter, objectType inType, unsigned inFolderID);
	// Name, object type, filter text and folder of the other (not its ID, flag or extra filter).
	void clone(xwCustomFilter& inOther);
	// The filter then passes every row.
	void clear() { setFilterStr(""); }

	// The saved-filter text: "type", "name", "filter" and, for a filter in a folder, "folderID".
	static std::string asString(objectType inType, const std::string& inName, const std::string& inFilter,
	                            unsigned inFolderID);

	using xwTreeQuickFilter::matches;
	bool matches(xwTree::node* inNode) override;
	void wasAdded(xwTree* inTree) override;
	void wasRemoved(xwTree* inTree) override;

	objectType getObjectType() const { return itsObjectType; }
	un32 getID() const { return itsID; }
	void setID(un32 inID) { itsID = inID; }
	const std::string& getName() const { return itsName; }
	bool getInfoFlag() const { return itsInfoFlag; }
	un32 getFolderID() const { return itsFolderID; }
	void setFolderID(un32 inFolderID) { itsFolderID = inFolderID; }
	// Not owned; it must pass as well (the folder's filter of a saved filter in a folder).
	void setExtraFilter(xwTree::filter* inFilter) { itsExtraFilter = inFilter; }
	xwTree::filter* getExtraFilter() const { return itsExtraFilter; }

private:
	objectType itsObjectType = objectType_unknown;
	un32 itsID = kNotSaved;
	std::string itsName;
	bool itsInfoFlag = false;
	un32 itsFolderID = kNoFolder;
	xwTree::filter* itsExtraFilter = nullptr;
};
