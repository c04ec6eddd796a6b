// The command line's view of a field-list editor: it mirrors the editor's elements in a tree,
// prints them as a two-column table (label column, then the value) and finds, sets and clears the
// top-level fields by the words a command gives. The view never owns the elements.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "controllers/xwFieldListView.h"
#include "datastruct/qvTree.h"
#include "qvTypes.h"

class xwFieldListTableView : public xwFieldListView
{
public:
	// The root node holds null; the editor's top-level elements are its children.
	typedef qvTree<xwFieldListControllerElement*> elementTree;

	// The width of the plain label column.
	static constexpr size_t kLabelWidth = 40;

	xwFieldListTableView();

	void setup() override {}
	void appendElement(xwFieldListControllerElement* inElement) override;
	void removeElement(xwFieldListControllerElement* inElement) override;
	void finalize() override {}

	// False when no top-level field has that name; a bad value throws qvException 2049.
	virtual bool setElement(const std::string& inName, const std::string& inValue);
	// Checks the text of every top-level field that shows one value; the first refusal throws.
	virtual void validateElements();
	// Clears every top-level field of that name; false when there is none.
	virtual bool clearElement(const std::string& inName);
	virtual bool isLabelEqual(const xwFieldListControllerElement* inElement, const std::string& inName) const;
	virtual void printElementLabel(std::ostream& ioStream, const xwFieldListControllerElement* inElement) const;

	// One line per top-level field; empty ones only with inPrintEmpty.
	void printElements(std::ostream& ioStream, bool inPrintEmpty);
	void printElement(std::ostream& ioStream, const elementTree::iterator& inElement, bool inPrintEmpty, un16 inDepth);
	// The first top-level field of that name; invalid when there is none.
	elementTree::iterator findTopLevelElement(const std::string& inName);
	// The items of a property line until its end: "sc" is the save comment, every other name is
	// set on this view, else on the custom-field view (when not null). False (reported) at the first
	// bad item; a refused value throws qvException 2049.
	bool setPropertyItems(std::istream& inArguments, xwFieldListTableView* inCustomView, std::string& outComment);
	// One option item, after a save comment when one comes first: the option takes the rest of the
	// line. False (reported) without an option item or when no field has its name; a refused value
	// throws qvException 2049.
	bool setOptionItem(std::istream& inArguments, std::string& outComment);
	// Sets a field from a command's text: arrays and structures take comma-separated items (double
	// quotes group an item holding commas); the items of an array replace its members.
	void setElement(xwFieldListControllerElement* inElement, const std::string& inValue);

	// The text, then spaces up to the width (none when it is as long or longer).
	static void leftAlignString(std::ostream& ioStream, const std::string& inText, size_t inWidth);
	// The items of a text as setElement splits it; false for a text that cannot be split.
	static bool splitValues(const std::string& inText, std::vector<std::string>& outItems);

	elementTree& getTree() { return itsTree; }

private:
	// The node of the element, searching in pre-order; invalid when it is not in the tree.
	elementTree::iterator find(const xwFieldListControllerElement* inElement);
	void printValue(std::ostream& ioStream, const xwFieldListControllerElement* inElement) const;
	void printChildren(std::ostream& ioStream, const elementTree::iterator& inElement, bool inPrintEmpty,
	                   un16 inDepth);

	elementTree itsTree;
};
