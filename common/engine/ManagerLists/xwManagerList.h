// The base of the manager window's object lists. Each list shows the objects of one kind as the
// rows of one tree, with the columns of a static table followed by one column per custom-field
// definition of the kind; a row's user-data word holds its object's ID. The base keeps the
// rebuild sequence, the status line, the warning marks and the base command rules; a list
// overrides only what it does differently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "controllers/xwTree.h"
#include "datastruct/qvObjReference.h"
#include "qvTypes.h"

class xwCustomFilter;
class xwFolderFilter;
class xwManagerBucket;
class TiXmlElement;
struct vuzCustomFieldValuesObjectID;
struct vuzCustomFieldValue;

class xwManagerList
{
public:
	typedef xwManagerWindow::commandType commandType;
	typedef xwManagerWindow::commandMap commandMap;
	typedef xwManagerWindow::bucketfilterType bucketfilterType;

	// The icon of a row whose object carries a warning, and no overlay.
	static constexpr int kWarningOverlayIcon = 18;
	static constexpr int kNoOverlayIcon = -1;
	// The flags every list's tree is built with.
	static constexpr unsigned kTreeFlags = 0x2F;
	// The width of a custom-field column.
	static constexpr unsigned kCustomFieldColumnWidth = 100;

	xwManagerList(xwManagerWindow* inWindow, const std::string& inTitle, objectType inType,
	              const xwTree::columnInfo* inColumns, const std::string& inSingularName,
	              const std::string& inPluralName, const std::string& inTreeKey);
	virtual ~xwManagerList();
	xwManagerList(const xwManagerList&) = delete;
	xwManagerList& operator=(const xwManagerList&) = delete;

	// ---- what the lists override
	virtual bool matches(bucketfilterType inType);
	virtual bool supportsHierMode() { return false; }
	virtual void setHierMode(bool inOn) {}
	virtual bool getHierMode() { return false; }
	virtual bool supportsTrailingGap() { return false; }
	virtual bool supportsAddressUtilization() { return false; }
	virtual bool supportsCommandInToolbar(commandType inCommand);
	virtual void setShowTrailingGaps(bool inOn) {}
	virtual bool getShowTrailingGaps() { return false; }
	virtual void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter);
	virtual void getEnabledCommandsOnFolder(commandMap& ioMap, xwFolderFilter* inFolderFilter) {}
	virtual void getEnabledCommandsOnFilter(commandMap& ioMap, xwCustomFilter* inCustomFilter);
	virtual bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter);
	virtual bool doCommandOnFolder(commandType inCommand, xwFolderFilter* inFolderFilter);
	virtual bool doCommandOnFilter(commandType inCommand, xwCustomFilter* inCustomFilter);
	virtual bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs);
	virtual bool isAllowedToDrag() { return false; }
	virtual void asXML(TiXmlElement* ioElement) {}
	virtual void bucketSelected(xwManagerBucket* inBucket);
	virtual void bucketDeleted(xwManagerBucket* inBucket);
	virtual xwManagerWindow* getManagerWindow() { return itsManagerWindow; }
	virtual int compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn);
	virtual std::string getStatusString();
	virtual void setStatusSingularName(const std::string& inText) { itsSingularName = inText; }
	virtual void setStatusPluralName(const std::string& inText) { itsPluralName = inText; }
	virtual void updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues) {}
	virtual un32 getObjID(xwTree::node* inNode);
	virtual int getOverlayIcon(xwTree::node* inNode);
	virtual un64 getTotalCountInList();
	virtual bool getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues) { return false; }
	virtual void preUpdate();
	virtual void update() {}
	virtual void postUpdate() {}

	// ---- the shared operations
	// Rebuilds the rows: preUpdate, update and postUpdate inside the tree's rebuild.
	void doUpdate();
	unsigned getDefaultColCount() const;
	// The filter of the selected bucket; null when none.
	xwTree::filter* getBucketFilter() const;
	// False when the IDs are those already held, in the same order; otherwise stores them and
	// has the window reload the list.
	bool setWarningIDs(const std::vector<un32>& inIDs);
	bool hasWarnings(un32 inID) const;
	const std::vector<un32>& getWarningIDs() const { return itsWarningIDs; }
	// A command that some rule disabled stays disabled; otherwise it takes the value.
	static void setCommandEnable(commandMap& ioMap, commandType inCommand, bool inEnable);

	const std::string& getTitle() const { return itsTitle; }
	objectType getObjectType() const { return itsObjectType; }
	objectType getCustomFieldObjectType() const { return itsCustomFieldObjectType; }
	xwTree* getTree() const { return itsTree; }
	xwManagerBucket* getSelectedBucket() const { return itsSelectedBucket; }
	const std::string& getSingularName() const { return itsSingularName; }
	const std::string& getPluralName() const { return itsPluralName; }
	const xwTree::columnInfo* getColumnTable() const { return itsColumnTable; }

	// The user data that holds an object ID, and back.
	static void* idAsUserData(un32 inID) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(inID)); }
	static un32 userDataAsID(const void* inData)
	{
		return static_cast<un32>(reinterpret_cast<std::uintptr_t>(inData));
	}

protected:
	// Replaces the tree by one of the list's own class; the list owns it.
	void replaceTree(xwTree* inTree);

	std::string itsTitle;
	objectType itsObjectType;
	objectType itsCustomFieldObjectType;
	xwManagerWindow* itsManagerWindow;
	xwTree* itsTree;
	xwManagerBucket* itsSelectedBucket = nullptr;
	std::string itsSingularName;
	std::string itsPluralName;
	std::vector<un32> itsWarningIDs;
	const xwTree::columnInfo* itsColumnTable;
};
