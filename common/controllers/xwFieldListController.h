// The editor model behind the option and property dialogs: a list of typed fields, described by
// field definitions, edited for one object or for several at once. Each object is a list of
// name/value pairs owned by the caller. From the flat definitions it builds a tree of definitions
// (arrays and structures get children) and a tree of elements with dotted IDs; several objects
// show their common value or the state of values that differ. Edits mark the touched top-level
// field dirty; commit checks every dirty element and writes the dirty values back into every
// object, flagging each pair it writes. The view is told of every element added or removed. Main thread.
#pragma once

#include <list>
#include <set>
#include <string>
#include <vector>

#include "controllers/xwFieldListControllerElement.h"
#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"
#include "datastruct/qvTree.h"
#include "messages/qvException.h"

class xwFieldListView;

class xwFieldListController
{
public:
	typedef std::list<qvFieldValue> valueList;
	typedef qvTree<qvFieldDef> defTree;
	typedef qvTree<xwFieldListControllerElement> elementTree;

	// A refused value, naming the element at fault.
	class exception : public qvException
	{
	public:
		exception(const qvErrorMessage& inMessage, xwFieldListControllerElement* inElement)
		    : qvException(inMessage), itsElement(inElement)
		{
		}
		const char* what() const noexcept override { return "xwFieldListController::exception"; }

		xwFieldListControllerElement* itsElement;
	};

	// The caller's own check of each element during commit.
	class validator
	{
	public:
		virtual ~validator() = default;
		virtual void validate(xwFieldListControllerElement* inElement) = 0;
	};

	xwFieldListController();
	xwFieldListController(const xwFieldListController&) = delete;
	xwFieldListController& operator=(const xwFieldListController&) = delete;

	void setDefinition(const std::list<qvFieldDef>& inDefinitions);
	void addObject(valueList* inObject);
	void setup(xwFieldListView* inView);
	void setup(valueList* inObject, const std::list<qvFieldDef>& inDefinitions, xwFieldListView* inView,
	           bool inApplyDefaults);
	void applyDefaultValues();
	void clear();

	xwFieldListControllerElement* getElement(const std::string& inID);
	bool getChildren(const xwFieldListControllerElement* inElement, std::vector<xwFieldListControllerElement*>& outChildren);
	// The names, in the objects' lists, of the direct members of the ID; true when all objects agree.
	bool getSubElementIDs(const std::string& inParentID, std::set<std::string>& outIDs) const;
	xwFieldListControllerElement* appendArrayElement(xwFieldListControllerElement* inParent);
	void removeArrayElement(xwFieldListControllerElement* inElement);
	void clearArray(xwFieldListControllerElement* inArray);
	void clearValue(xwFieldListControllerElement* inElement);
	void propagateDirty(xwFieldListControllerElement* inElement);
	void setDirty();
	// What commit has written: a changed pair in the first object.
	bool isDirty() const;
	void commit(validator* inValidator);
	void clearElements();

	// ---- IDs
	static std::string getParentIDStr(const std::string& inID);
	static std::string getIDStr(const std::string& inParentID, un32 inNumber);
	static bool splitIDStr(const std::string& inID, std::string& outParentID, un32& outNumber);
	static bool isDirectSubIDStr(const std::string& inID, const std::string& inParentID);

	// ---- definitions
	const qvFieldDef& getArrayElemDef(const qvFieldDef& inArrayDef);
	const qvFieldDef* getFieldDef(const std::string& inName);
	std::string getAggregateValue(xwFieldListControllerElement* inElement);

	const std::vector<valueList*>& getObjects() const { return itsObjects; }
	defTree& getDefinitionTree() { return itsDef; }
	elementTree& getElementTree() { return itsElements; }
	xwFieldListView* getView() const { return itsView; }

private:
	elementTree::iterator addElement(const elementTree::iterator& inParent, const xwFieldListControllerElement& inElement);
	void removeElement(const elementTree::iterator& inElement);
	elementTree::iterator createElement(const defTree::iterator& inDef, const std::string& inID,
	                                    const elementTree::iterator& inParent);
	void calculateElementValue(const qvFieldDef& inDef, const std::string& inID,
	                           xwFieldListControllerElement::value& outValue, std::vector<std::string>& ioPicklist);
	static valueList::iterator findValue(valueList& inObject, const std::string& inID);
	void setElementValue(const std::string& inID, const std::string& inText);
	void setElementDirty(const xwFieldListControllerElement* inElement);
	// The ID of a member appended to the array: one past the highest member number among the first
	// object's pairs.
	std::string getNextFreeSubElementID(const std::string& inParentID) const;
	// Removes every member of the array at once, with the outcome of removing them one by one;
	// false, having changed nothing, where that outcome is not known at once.
	bool removeAllArrayElements(const elementTree::iterator& inArray);
	// The ID after removing member inRemoved of the array: a later member's ID (or one below it)
	// with its number one lower; false for IDs that keep theirs.
	static bool renumberedID(const std::string& inID, const std::string& inArrayID, un32 inRemoved, std::string& outID);
	// The tree positions of an element and a definition; invalid when they are not in the trees.
	elementTree::iterator find(const xwFieldListControllerElement* inElement);
	defTree::iterator find(const qvFieldDef* inDef);

	defTree itsDef;
	std::vector<valueList*> itsObjects;
	elementTree itsElements;
	xwFieldListView* itsView = nullptr;
};
